/*
 * Keeps one shared, replaceable pair of pop-up handlers; the order handler passes on the form's
 * customer when there is one, otherwise it opens without one.
 */
#include "programs/CLNTEDIT/popups.h"

#include "poptools/poptools.h"
#include "schedule/orderrtn.h"

namespace fd::clntedit {

PopUps& pop_ups() {
  static PopUps current{[](Context& ctx, const CustomerOnForm* on_form) {
                          if (on_form)
                            delivery_order_from_form(ctx, *on_form);
                          else
                            delivery_order(ctx);
                        },
                        pop_up_tools};
  return current;
}

}  // namespace fd::clntedit
