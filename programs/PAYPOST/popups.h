#pragma once
// The two pop-ups the entry fields open: Ctrl+O the delivery orders, Ctrl+P the desk
// tools.
#include "common/context.h"

namespace fd::paypost {

void open_orders(Context& ctx);
void open_tools(Context& ctx);

}  // namespace fd::paypost
