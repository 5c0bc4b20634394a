#include "programs/TICKENT/popups.h"

#include "poptools/poptools.h"
#include "schedule/orderrtn.h"

namespace fd::tickent {

std::function<void(Context&)> delivery_order_popup = delivery_order;
std::function<void(Context&)> tools_popup = pop_up_tools;

}  // namespace fd::tickent
