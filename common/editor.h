#pragma once
// The fixed-width overtype field editor. In: edit_row, edit_col and edit_text (its
// length is the field width). Out: the edited edit_text, edit_result and edit_key.
//   99 Enter (also other extended keys, End at the first position)   1 Esc or "^"
//    3 "@"   4 Left at the first position   5 Up   6 Right at the last position
//    7 Down  8 Page Up   9 Page Down   98 "?"   11-41 control keys (code + 10)
#include "common/context.h"

namespace fd {

namespace edit {
inline constexpr int enter = 99;
inline constexpr int esc = 1;
inline constexpr int at_sign = 3;
inline constexpr int left_out = 4;
inline constexpr int up = 5;
inline constexpr int right_out = 6;
inline constexpr int down = 7;
inline constexpr int page_up = 8;
inline constexpr int page_down = 9;
inline constexpr int question = 98;
inline constexpr int ctrl(char letter) {
  return (letter & 0x1F) + 10;
}
}  // namespace edit

void edit_field(Context& ctx);

// Sets the calling variables and edits: the common way to ask for one field.
void edit_at(Context& ctx, int row, int col, std::string default_text);

}  // namespace fd
