#pragma once
#include "common/context.h"

namespace fd {

// The delivery-order pop-up over the current screen (Ctrl+O); gives the screen back.
void delivery_order(Context& ctx);

}  // namespace fd
