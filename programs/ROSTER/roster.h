#pragma once
#include "common/context.h"

namespace fd {

// Customer lists: list, labels, rolodex cards, name/number, service and product lists,
// to the screen, the printer or a text file, by number range or in a sort file's order.
void roster_main(Context& ctx);

}  // namespace fd
