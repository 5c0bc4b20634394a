#pragma once
#include "common/context.h"

namespace fd {

// The customer sort: a sort file of the customers chosen by up to six fields, in the
// order of the key those fields make.
void keyorder_main(Context& ctx);

}  // namespace fd
