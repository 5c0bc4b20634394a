#pragma once
#include "common/context.h"

namespace fd {

// Rebuilds the address link CUSADDR.QZD from the customer master and goes back to
// CAREMENU. Asks nothing.
void streetix_main(Context& ctx);

}  // namespace fd
