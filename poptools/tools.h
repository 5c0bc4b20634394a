#pragma once
// The tools behind the desk-tools menu. Each draws over the screen in the menu colours
// and returns to the menu, which gives the screen back.
#include <array>
#include <string>

#include "common/context.h"
#include "poptools/tool_file.h"

namespace fd::poptools {

// The adding machine. Its tape is kept while the program runs (the program holds it).
class AddingMachine {
 public:
  void run(Context& ctx, const ToolTexts& texts);

 private:
  struct TapeLine {
    char symbol = ' ';
    double value = 0;
  };
  void clear_entry();
  void digit(Context& ctx, int d);
  void operate(Context& ctx, char key);
  void add_tape_line(Context& ctx, char symbol, double value);
  void show(Context& ctx, double value, const char* tail);
  void overflow(Context& ctx);

  double total_ = 0, entry_ = 0, memory_ = 0;
  int pending_ = 0;  // 0 none, 1 x, 2 /, 3 -, 4 =, 5 T, 6 S, 7 M
  char symbol_ = '+';
  std::array<TapeLine, 7> tape_{};
  bool decimal_ = false;
  double divisor_ = 10;
  std::string picture_ = "##,###,###.##";
};

void calendar(Context& ctx, const ToolTexts& texts);
void notepad(Context& ctx, const ToolTexts& texts);

// The name typed for the notepad as a plain name of the current directory: what follows
// the last path or drive separator, eight characters, a point and three; characters a
// file name cannot hold are dropped. Empty when nothing usable is left.
std::string notepad_file_name(std::string typed);

// The weekday of the 1st of a month, Monday 1 ... Sunday 7, and the month's length.
int first_weekday(int month, int year);
int days_in_month(int month, int year);

}  // namespace fd::poptools
