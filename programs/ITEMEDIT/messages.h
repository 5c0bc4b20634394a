#pragma once
// What ITEMEDIT shows in its message box.
#include <string>
#include <vector>

#include "common/figures.h"
#include "ledger/open_item_files.h"
#include "records/number.h"

namespace fd::itemedit {

inline constexpr const char* ticket_prompt = "Enter NEW INVOICE NUMBER or 'KILL' to DELETE line or END";
inline constexpr const char* type_prompt = "ENTER TYPE ";
inline constexpr const char* date_prompt = "ENTER DATE ";
inline constexpr const char* truck_prompt = "ENTER TRUCK NUMBER";

// The limit can only be the end of the item file: the typed value, as it was read, and
// the end.
inline std::string limit_not_end(Number asked, int file_end) {
  return "*** LIMIT " + digits(asked) + (asked.value < file_end ? " IS BELOW" : " IS ABOVE") +
         " THE FILE END " + std::to_string(file_end) + " - NOT CHANGED";
}
// Item numbers are 16-bit: the last item record is 32,767.
inline constexpr const char* limit_too_high = "*** LIMIT CANNOT BE ABOVE 32768 - LIMIT NOT CHANGED";

inline std::string no_such_customer(int number) {
  return "*** THERE IS NO CUSTOMER " + std::to_string(number) + " - ENTER ANOTHER CUSTOMER";
}

// Every message, with its numbers at their widest.
inline std::vector<std::string> messages() {
  return {ticket_prompt,
          type_prompt,
          date_prompt,
          truck_prompt,
          limit_not_end(dbl(-1234567890123456e100), 32768),
          limit_not_end(dbl(99999999999), 32768),
          limit_too_high,
          no_such_customer(99999),
          item_refusal::file_full,
          item_refusal::customer_full};
}

}  // namespace fd::itemedit
