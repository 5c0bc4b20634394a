#pragma once
#include "common/context.h"

namespace fd {

// Monthly statements: the statement messages, then one statement per selected customer
// with its items in date order, the age columns and the dunning message.
void monbill_main(Context& ctx);

}  // namespace fd
