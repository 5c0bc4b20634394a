#pragma once
// The state a running program shares among its routines, under its documented names:
// the settings of the control record (a value read once at start), the field editor's
// state (a value of its own: ctx.editor), the current customer and the month table in
// force. One per running program.
// What a routine needs and gives back beyond these goes as its arguments and result
// (a box's rectangle, a date check's refusal, a lookup's record, a link's key).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "common/output.h"
#include "common/pop_ups.h"
#include "platform/platform.h"
#include "records/calendar.h"

namespace fd {

// The field editor's calling variables as one value: a pop-up keeps a copy and puts it
// back in one statement, so the interrupted field opens again as it was.
struct EditorState {
  int edit_row = 1;
  int edit_col = 1;
  std::string edit_text;  // its length is the field width
  int edit_result = 0;    // how the last edit ended (codes in common/editor.h)
  std::string edit_key;   // the last key read
};

// The settings of the control record. The colours are those in force: a pop-up with
// colours of its own changes them while it runs and gives them back (PopUpState).
struct Settings {
  int fg_colour = 7;
  int bg_colour = 0;
  std::string data_drive;  // "B:" or empty (the current directory)
  std::array<std::string, 4> letterhead;
  int letterhead_col = 40;
};

struct Context {
  explicit Context(Platform& platform);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Platform& p;
  ScreenChannel screen_out;
  PrinterChannel printer_out;

  Settings settings;
  const std::string blank50 = std::string(50, ' ');
  std::string own_program;

  // The field editor's calling variables (common/editor.h); a field call also returns
  // how it ended and what it read.
  EditorState editor;

  // The customer record the program is on; a date check's month refusal names it.
  int current_record = 0;

  // Month lengths in force; statement and ageing runs set February to 29 in leap years.
  // Indexed 1-12.
  std::array<int, 13> month_days = [] {
    std::array<int, 13> d{};
    for (int m = 1; m <= 12; ++m) d[m] = month_lengths[m - 1];
    return d;
  }();

  // The data lock as a program that locks per posting holds it (common/data_lock.h):
  // taken by the outermost PostingLock, given back when it ends.
  struct DataLockHold {
    bool per_posting = false;
    int depth = 0;
    std::unique_ptr<FileLock> held;
  } data_lock;

  // What the hot keys Ctrl+O and Ctrl+P open.
  PopUps pop_ups;

  // Extra work of the program's close_all (closing the files it holds); set through a
  // CloseAllWork, so it goes with the dialogue it belongs to.
  std::function<void()> on_close_all;

  Screen& screen() { return p.screen; }
  Keyboard& keyboard() { return p.keyboard; }
  FileSystem& files() { return p.files; }

  // Colours.
  void normal_colours() { p.screen.set_colour(settings.fg_colour, settings.bg_colour); }
  void colour(int fg, int bg) { p.screen.set_colour(fg, bg); }

  // Cursor positioning and output on the screen channel.
  void locate(int row, int col) { screen_out.locate(row, col); }
  // Prints a text at (row, col) with no line end.
  void at(int row, int col, std::string_view text) {
    locate(row, col);
    screen_out.write_text(text);
  }
  void print(std::initializer_list<PrintItem> items) { print_items(screen_out, items); }
  void print(std::span<const PrintItem> items) { print_items(screen_out, items); }
  void print_using(std::string_view picture, std::initializer_list<PrintItem> items) {
    fd::print_using(screen_out, picture, items);
  }
  void print_using(std::string_view picture, std::span<const PrintItem> items) {
    fd::print_using(screen_out, picture, items);
  }
  void beep() { p.screen.beep(); }

  // Closes every open file (syncs them to disk).
  void close_all();
};

// The extra work of ctx.close_all while the holder lives: a dialogue closing the files it
// holds. Gone with the dialogue, so close_all never reaches one that has ended or failed
// to start.
class CloseAllWork {
 public:
  CloseAllWork(Context& ctx, std::function<void()> work) : ctx_(ctx) { ctx_.on_close_all = std::move(work); }
  ~CloseAllWork() { ctx_.on_close_all = nullptr; }
  CloseAllWork(const CloseAllWork&) = delete;
  CloseAllWork& operator=(const CloseAllWork&) = delete;

 private:
  Context& ctx_;
};

}  // namespace fd
