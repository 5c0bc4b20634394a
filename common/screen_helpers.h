#pragma once
// Boxes, the message box, centring, cent rounding and record bytes as shown. (Screen saves are ScreenSave,
// common/screen_save.h; the help viewer is common/help.h.)
#include <string>
#include <string_view>

#include "common/context.h"

namespace fd {

// The message box holds this many characters from row 23, column 3; its inside is two
// columns wider (columns 2-78), which a longer prompt of the system's own may use.
inline constexpr std::size_t message_width = 75;
inline constexpr std::size_t message_box_inner_width = 77;

// n x "═", the rule of every double-line box.
std::string double_rule(int n);
// A box by its top-left corner and the size of its inside (columns, rows).
struct Rect {
  int row = 1, col = 1, width = 1, height = 1;
};
void draw_box(Context& ctx, Rect box);
void message_box(Context& ctx);  // rows 22-24; cursor at row 23, column 3
// message_box, then the prompt at row 23, column 3 (from column 2 when it is wider than
// 75; cut to the box's inside).
void message_box(Context& ctx, std::string_view prompt);
void show_message(Context& ctx, std::string_view text);  // at row 23, column 2
// A note at a program's start (an item file nearly full): in the message box until a key
// is typed (the key stays for the program) or a few seconds pass. Nothing when empty.
void show_start_note(Context& ctx, std::string_view text);
int centre_col(std::string_view text);
// To whole cents, a half away from zero; the ten-thousands are kept apart so large
// amounts stay exact. Below 1e15 truncation is the floor (the common case, inline: the
// month-end runs round every item); beyond that, NaN and infinities take the floors.
double round_cents_by_floors(double amount);
inline double round_cents(double amount) {
  const bool negative = amount < 0;
  const double a = negative ? -amount : amount;
  if (!(a < 1e15)) return negative ? -round_cents_by_floors(a) : round_cents_by_floors(a);
  const double h = static_cast<double>(static_cast<long long>(a / 10000));
  const double c = static_cast<double>(static_cast<long long>((a - h * 10000) * 100 + 0.5));
  const double r = h * 10000 + c / 100;
  return negative ? -r : r;
}
// A typed number as a whole one: rounded to the nearest (a half to even), held to
// -32768..32767.
int whole_number(std::string_view text);
// A record's bytes past the end of its file read as NUL; they show as blanks.
std::string blank_nuls(std::string text);
// A stored text as a printed line takes it: bytes a printer or screen must not get as
// such (below the space, above "~") as spaces.
std::string printable(std::string text);

}  // namespace fd
