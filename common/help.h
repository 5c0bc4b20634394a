#pragma once
// The help viewer: pages through the program's help file (own_program + ".HLP", in the
// current directory) in a framed box over rows 2-19, and gives the screen back exactly.
#include <string>
#include <string_view>

#include "common/context.h"

namespace fd {

// The width of a help file's line inside the viewer's frame; a longer line is cut.
inline constexpr std::size_t help_line_width = 60;

// A missing help file shows "NO HELP" on row 25 and returns at once.
void show_help(Context& ctx);

// The viewer's page, for other lists shown the same way: row 2 blanked and the frame's
// top on row 3 (60 columns inside, from column 10); the text rows are 4-17.
void framed_page_top(Context& ctx);
// One text row of the frame: the line cut or padded to 60 characters.
std::string framed_line(std::string_view line);
// A full page's end: the frame's bottom on row 18, then a key; false for Esc.
bool framed_page_next(Context& ctx);
// The last page's end: the rows from `row` to 17 blanked, the bottom, then Enter.
void framed_page_last(Context& ctx, int row);

}  // namespace fd
