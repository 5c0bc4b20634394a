#pragma once
#include "common/context.h"

namespace fd {

// The open-item editor: list one customer's items, change, delete and add them.
void itemedit_main(Context& ctx);

}  // namespace fd
