#pragma once
// The two pop-ups the customer screen opens (Ctrl+O, Ctrl+P), behind one seam so tests
// can put their own in place.
#include <functional>

#include "common/context.h"
#include "schedule/orderrtn.h"

namespace fd::clntedit {

struct PopUps {
  // The order pop-up is handed the customer on the form, when one of the file is there.
  std::function<void(Context&, const CustomerOnForm*)> order;
  std::function<void(Context&)> tools;
};

// The pop-ups in use; tests replace them and put them back.
PopUps& pop_ups();

}  // namespace fd::clntedit
