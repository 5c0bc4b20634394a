/*
 * Keeps one process-wide set of pop-ups, filled with the defaults on first use and changed through
 * the returned reference.
 */
#include "programs/ITEMEDIT/pop_ups.h"

#include "poptools/poptools.h"
#include "schedule/orderrtn.h"

namespace fd::itemedit {

namespace {
PopUps defaults() {
  return {delivery_order, pop_up_tools};
}
}  // namespace

PopUps& pop_ups() {
  static PopUps current = defaults();
  return current;
}

void reset_pop_ups() {
  pop_ups() = defaults();
}

}  // namespace fd::itemedit
