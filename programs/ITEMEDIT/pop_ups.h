#pragma once
// Ctrl+O and Ctrl+P open the delivery-order and desk-tools pop-ups. They are reached
// through this seam so the editor builds and runs before those pop-ups are linked in:
// until then both do nothing and the field simply opens again. Tests may replace them.
#include <functional>

#include "common/context.h"

namespace fd::itemedit {

struct PopUps {
  std::function<void(Context&)> order;  // the delivery-order pop-up (delivery_order)
  std::function<void(Context&)> tools;  // the desk-tools pop-up (pop_up_tools)
};

// The pop-ups in use; set back to the defaults with reset_pop_ups().
PopUps& pop_ups();
void reset_pop_ups();

}  // namespace fd::itemedit
