#pragma once
// What the delivery-order pop-up shows in its message box.
#include <string>
#include <vector>

namespace fd::schedule {

inline constexpr const char* order_prompt = "Enter FILL  or quantity ordered, Press ENTER  to cancel";
// The schedule record keeps four characters of the order.
inline constexpr const char* order_too_long =
    "*** AN ORDER IS FILL OR UP TO 4 DIGITS OF GALLONS - Press ENTER  to cancel";

inline std::vector<std::string> messages() {
  return {order_prompt, order_too_long};
}

}  // namespace fd::schedule
