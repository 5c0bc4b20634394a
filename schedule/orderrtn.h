#pragma once
// The delivery-order pop-up: Ctrl+O in any entry field. The office names the customer,
// sees the name, address, fuel and open balance, types FILL or gallons and a price, and
// the order goes to SCHEDULE.QZD. The host's screen, colours, field and current
// customer are exactly as they were when it closes.
#include "common/context.h"

namespace fd {

void delivery_order(Context& ctx);

}  // namespace fd
