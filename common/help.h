#pragma once
// The help viewer: pages through the program's help file (own_program + ".HLP", in the
// current directory) in a framed box over rows 2-19, and gives the screen back exactly.
#include "common/context.h"

namespace fd {

// A missing help file shows "NO HELP" on row 25 and returns at once.
void show_help(Context& ctx);

}  // namespace fd
