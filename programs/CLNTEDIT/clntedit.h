#pragma once
#include "common/context.h"

namespace fd {

// Customer maintenance: add and change customers, list them.
void clntedit_main(Context& ctx);

}  // namespace fd
