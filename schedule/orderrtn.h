#pragma once
#include "common/context.h"

namespace fd {

// The delivery-order pop-up, opened by Ctrl+O from an entry screen.
void delivery_order(Context& ctx);

}  // namespace fd
