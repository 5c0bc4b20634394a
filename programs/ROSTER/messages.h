#pragma once
// What ROSTER shows in its message box.
#include <string>
#include <vector>

namespace fd::roster {

inline constexpr const char* menu_prompt = "Enter the NUMBER wanted (1-6) or 0 to EXIT";
inline constexpr const char* output_prompt = "Enter S for screen , P for  printer or F to send to a file";
inline constexpr const char* sorted_prompt = "Enter Y to print from a presorted list or N for numerical order";
inline constexpr const char* lowest_prompt = "Enter the FIRST customer number to print";
inline constexpr const char* highest_prompt = "Enter the LAST customer number to print";
inline constexpr const char* sort_name_prompt = "Enter the SORTED FILE NAME or (return) for DEFAULT";
// The file output refuses the system's own files and names outside the current directory.
inline constexpr const char* bad_name = "BAD NAME";

inline std::string sort_file_missing(const std::string& name) {
  return name + " not found, please try again or type END";
}

// A typed name longer than the box is cut by the box.
inline std::vector<std::string> messages() {
  return {menu_prompt, output_prompt,   sorted_prompt, lowest_prompt, highest_prompt,
          sort_name_prompt, bad_name, sort_file_missing("B:CUSTOMER.SRT"),
          sort_file_missing("ABCDEFGH.SRT")};
}

}  // namespace fd::roster
