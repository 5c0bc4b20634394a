#pragma once
// The desk-tools pop-up: Ctrl+P in any entry field. A menu over the screen offers the
// adding machine, the calendar with its notes, the notepad, the typewriter, the command
// shell and the menu's own colours; leaving it gives the host screen, colours and the
// interrupted field back exactly.
#include "common/context.h"
#include "common/pop_ups.h"

namespace fd {

namespace poptools {
class AddingMachine;
}

// `tape`: the adding machine's, kept from one opening to the next while the program runs.
void pop_up_tools(Context& ctx, poptools::AddingMachine& tape);

// The pop-ups of an entry program: these tools with a tape of their own, and the
// delivery order (schedule/orderrtn.h).
PopUps desk_pop_ups();

}  // namespace fd
