#pragma once
#include "common/context.h"

namespace fd {

// The main menu: every program of the system by number.
void hubmenu_main(Context& ctx);

}  // namespace fd
