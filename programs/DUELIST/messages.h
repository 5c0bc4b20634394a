/*
 * Keeps the prompts and refusals as constants, beside a function that builds the result text from
 * a count.
 */
#pragma once
// What DUELIST shows in its message box.
#include <string>
#include <vector>

namespace fd::duelist {

inline constexpr const char* menu_prompt = "Enter the NUMBER wanted (1-2) or 0 to EXIT";
inline constexpr const char* date_prompt = "Enter the DATE to list to: the customers due by then are listed";
inline constexpr const char* output_prompt = "Enter S for screen , P for  printer or F to send to a file";
inline constexpr const char* output_refusal = "*** Enter S, P or F";
inline constexpr const char* bad_name = "BAD NAME";
inline constexpr const char* sorted_prompt = "Enter Y TO PRINT in order determined by a pre-sorted file";
inline constexpr const char* orders_prompt = "Enter Y to write a FILL order for every customer listed without one";
inline constexpr const char* working = "Working ...";

// Only a count of 1 takes the singular; 0 gives "0 FILL ORDERS WRITTEN TO THE SCHEDULE".
inline std::string orders_written(int n) {
  return std::to_string(n) + (n == 1 ? " FILL ORDER WRITTEN TO THE SCHEDULE" : " FILL ORDERS WRITTEN TO THE SCHEDULE");
}

// A text added above must be added here too, or a check that walks this list misses it. The built
// text stands twice: with a four-digit count and in the singular.
inline std::vector<std::string> messages() {
  return {menu_prompt, date_prompt,   output_prompt,        output_refusal,       bad_name,
          sorted_prompt, orders_prompt, working, orders_written(9999), orders_written(1)};
}

}  // namespace fd::duelist
