/*
 * Builds the pair of real pop-ups on first use; callers share it by reference.
 */
#include "programs/CLNTEDIT/popups.h"

#include "poptools/poptools.h"
#include "schedule/orderrtn.h"

namespace fd::clntedit {

PopUps& pop_ups() {
  static PopUps current{delivery_order, pop_up_tools};
  return current;
}

}  // namespace fd::clntedit
