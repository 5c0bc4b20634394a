#pragma once
// The two pop-ups the field loop opens: Ctrl+O the delivery order, Ctrl+P the desk tools.
// They live in their own modules; this seam lets the program run (and be tested) where
// those modules are not linked in, with pop-ups that do nothing.
#include <functional>

#include "common/context.h"

namespace fd::tickent {

extern std::function<void(Context&)> delivery_order_popup;
extern std::function<void(Context&)> tools_popup;

}  // namespace fd::tickent
