#pragma once
#include "common/context.h"

namespace fd {

// The utilities menu: the link rebuilds, and the way back to the main menu.
void caremenu_main(Context& ctx);

}  // namespace fd
