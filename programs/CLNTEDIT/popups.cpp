#include "programs/CLNTEDIT/popups.h"

namespace fd::clntedit {

// Until the order and tools modules are linked in, the keys open nothing.
PopUps& pop_ups() {
  static PopUps current{[](Context&) {}, [](Context&) {}};
  return current;
}

}  // namespace fd::clntedit
