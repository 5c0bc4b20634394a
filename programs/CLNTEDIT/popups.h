#pragma once
// The two pop-ups the customer screen opens (Ctrl+O, Ctrl+P), behind one seam so tests
// can put their own in place.
#include <functional>

#include "common/context.h"

namespace fd::clntedit {

struct PopUps {
  std::function<void(Context&)> order, tools;
};

// The pop-ups in use; tests replace them and put them back.
PopUps& pop_ups();

}  // namespace fd::clntedit
