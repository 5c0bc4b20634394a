/*
 * Holds the wording the close shows: fixed prompts and notices as constants, and functions for the
 * three notices that carry a date or a folder. The dialogue picks a text and shows it; nothing
 * here touches the screen. The collecting function at the end returns the whole set, with sample
 * values in the three built texts, so a text added above has to be added there too.
 */
#pragma once
// What YEAREND shows in its message box.
#include <string>
#include <vector>

namespace fd::yearend {

inline constexpr const char* date_prompt =
    "Enter the CLOSING DATE: items dated on or before it may be closed";
inline constexpr const char* later_than_today = "THE CLOSING DATE IS LATER THAN TODAY";
inline constexpr const char* output_prompt =
    "Enter S for screen, P for printer or F to send the report to a file";
inline constexpr const char* bad_output = "ENTER S, P OR F";
inline constexpr const char* bad_name = "BAD NAME";
inline constexpr const char* dry_run_prompt = "Enter Y to see the report only, N to close after it";
inline constexpr const char* close_prompt =
    "Enter Y to close the year now; anything else leaves the files as they are";
inline constexpr const char* working = "CLOSING THE YEAR - PLEASE WAIT";
inline constexpr const char* not_closed = "NOTHING WRITTEN - PRESS ENTER";
inline constexpr const char* dry_run = "DRY RUN - NOTHING WRITTEN";

inline std::string nothing_to_close(const std::string& date) {
  return "NOTHING TO CLOSE ON " + date + " - NOTHING WRITTEN - PRESS ENTER";
}
inline std::string folder_holds_close(const std::string& folder) {
  return folder + " ALREADY HOLDS A CLOSE - NOTHING WRITTEN - PRESS ENTER";
}
inline std::string closed(const std::string& folder) {
  return "YEAR CLOSED - BACKUP IN " + folder + " - PRESS ENTER";
}

inline std::vector<std::string> messages() {
  // A folder in the shape the program builds: drive, YEAREND, then the sample closing date
  // 11/30/26 turned round to 261130.
  const std::string folder = "F:YEAREND\\261130";
  return {date_prompt,
          later_than_today,
          output_prompt,
          bad_output,
          bad_name,
          dry_run_prompt,
          close_prompt,
          working,
          not_closed,
          dry_run,
          nothing_to_close("11/30/26"),
          folder_holds_close(folder),
          closed(folder)};
}

}  // namespace fd::yearend
