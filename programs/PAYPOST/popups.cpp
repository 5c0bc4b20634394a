/*
 * Each function passes the context straight on to one shared pop-up routine.
 */
#include "programs/PAYPOST/popups.h"

#include "poptools/poptools.h"
#include "schedule/orderrtn.h"

namespace fd::paypost {

void open_orders(Context& ctx) {
  delivery_order(ctx);
}
void open_tools(Context& ctx) {
  pop_up_tools(ctx);
}

}  // namespace fd::paypost
