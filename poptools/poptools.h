#pragma once
// The desk-tools pop-up: Ctrl+P in any entry field. A menu over the screen offers the
// adding machine, the calendar with its notes, the notepad, the typewriter, the command
// shell and the menu's own colours; leaving it gives the host screen, colours and the
// interrupted field back exactly.
#include "common/context.h"

namespace fd {

void pop_up_tools(Context& ctx);

}  // namespace fd
