#pragma once
#include "common/context.h"

namespace fd {

// The desk-tools pop-up over the current screen (Ctrl+P); gives the screen back.
void pop_up_tools(Context& ctx);

}  // namespace fd
