#pragma once
// What OVERDUE shows in its message box.
#include <string>
#include <vector>

namespace fd::overdue {

inline constexpr const char* date_prompt =
    "Enter the DATE OF THE REPORT, this will also be used to AGE the RECEIVABLES";
inline constexpr const char* output_prompt = "Enter P TO PRINT ON THE PRINTER OR S to display on the Screen";
inline constexpr const char* sorted_prompt = "Enter Y TO PRINT in order determined by a pre-sorted file";

// A report line, under the totals of a customer whose balance was not stored.
inline constexpr const char* balance_not_stored =
    "*** BALANCE NOT STORED - ITS FIGURE DOES NOT FIT 8 CHARACTERS";

inline std::vector<std::string> messages() {
  return {date_prompt, output_prompt, sorted_prompt,
          // The date check's own messages, widest: an 8-character date, customer 9999.
          "---INVALID MONTH 99/99/99 at  10000", "--- INVALID DAY 99/99/99"};
}

}  // namespace fd::overdue
