#include "programs/ITEMEDIT/pop_ups.h"

namespace fd::itemedit {

namespace {
// The scheduling and tools modules have no definitions in this build yet; once they
// do, these call delivery_order(ctx) and pop_up_tools(ctx).
PopUps defaults() {
  return {[](Context&) {}, [](Context&) {}};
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
