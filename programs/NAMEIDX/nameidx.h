#pragma once
#include "common/context.h"

namespace fd {

// Rebuilds the name link CUSNAME.QZD from the customer master, through the nine work
// files 1NAME.TMP-9NAME.TMP, and goes back to CAREMENU. Asks nothing.
void nameidx_main(Context& ctx);

}  // namespace fd
