#pragma once
// What the delivery-order pop-up shows in its message box.
#include <string>
#include <vector>

namespace fd::schedule {

inline constexpr const char* order_prompt = "Enter FILL  or quantity ordered, Press ENTER  to cancel";
// The schedule record keeps four characters of the order.
inline constexpr const char* order_too_long =
    "*** AN ORDER IS FILL OR UP TO 4 DIGITS OF GALLONS - Press ENTER  to cancel";

// The customer named is not in the file: nothing is ordered for it.
inline std::string no_such_customer(const std::string& answer) {
  return "*** NO CUSTOMER " + answer + " IN THE FILE - Press ESC to cancel";
}
inline std::string no_such_id(const std::string& answer) {
  return "*** NO CUSTOMER HAS THE ID " + answer + " - Press ESC to cancel";
}
inline std::string order_written(int customer_number) {
  return "ORDER WRITTEN FOR CUSTOMER " + std::to_string(customer_number);
}

inline std::vector<std::string> messages() {
  const std::string widest_answer(12, 'W');  // the customer field holds 12 characters
  return {order_prompt, order_too_long, no_such_customer(widest_answer), no_such_id(widest_answer),
          order_written(9999)};
}

}  // namespace fd::schedule
