#pragma once
// The delivery-order pop-up: Ctrl+O in any entry field. The office names the customer,
// sees the name, address, fuel and open balance, types FILL or gallons and a price, and
// the order goes to SCHEDULE.QZD. The host's screen, colours, field and current
// customer are exactly as they were when it closes.
#include <string>

#include "common/context.h"
#include "common/pop_ups.h"

namespace fd {

// Orders are taken only for customers in the file; the pop-up says when one is written.
void delivery_order(Context& ctx);
// The same from a form showing a customer: that customer is shown as the form holds it,
// and nothing of it is written anywhere.
void delivery_order_from_form(Context& ctx, const CustomerOnForm& on_form);

}  // namespace fd
