#pragma once
// Boxes, the message box, the wait indicator with screen save/restore, the help viewer,
// centring and cent rounding.
#include <string_view>

#include "common/context.h"

namespace fd {

void draw_box(Context& ctx);     // from box_row, box_col, box_width, box_height
void message_box(Context& ctx);  // rows 22-24; cursor at row 23, column 3
// message_box, then the prompt at row 23, column 3.
void message_box(Context& ctx, std::string_view prompt);
void show_message(Context& ctx);      // message_text at row 23, column 2; date_error = 1
void save_screen_wait(Context& ctx);  // " WAIT.. " and the save rectangle
void restore_screen(Context& ctx);
void show_help(Context& ctx);
int centre_col(std::string_view text);
double round_cents(double amount);

}  // namespace fd
