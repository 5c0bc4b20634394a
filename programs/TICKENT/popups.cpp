/*
 * Popup hooks start as do-nothing functions, since calling an empty std::function throws.
 */
#include "programs/TICKENT/popups.h"

namespace fd::tickent {

std::function<void(Context&)> delivery_order_popup = [](Context&) {};
std::function<void(Context&)> tools_popup = [](Context&) {};

}  // namespace fd::tickent
