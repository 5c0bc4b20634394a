#pragma once
#include "common/context.h"

namespace fd {

// The desk tools pop-up, opened by Ctrl+P.
void pop_up_tools(Context& ctx);

}  // namespace fd
