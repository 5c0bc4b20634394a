#pragma once
// What HEATLOG shows in its message box.
#include <string>
#include <vector>

#include "records/number.h"

namespace fd::heatlog {

inline constexpr const char* date_prompt =
    "ENTER DATE you wish to enter or change DEGREE DAYS FOR (MM/DD/YY) or END";
inline constexpr const char* max_prompt = "Enter MAX (high) temperature";
// The month keeps 28 days in the file: its 29th byte is filler and reads as a value.
inline constexpr const char* february_29_refusal =
    "*** FEBRUARY 29 CANNOT BE KEPT: THE FILE HOLDS 28 DAYS FOR FEBRUARY";
inline constexpr const char* zap_refusal = "*** THE 2079/80 SEASON RUNS PAST 2079, THE FILE'S LAST YEAR";
inline constexpr const char* direct_refusal = "*** DEGREE DAYS MUST BE 0 TO 150 - TYPE THE DAY'S DEGREE DAYS AGAIN";

inline std::string month_length_refusal(int days) {
  return "*** THAT MONTH HAS " + std::to_string(days) + " DAYS - ENTER ANOTHER DATE";
}

// 65 less the average of what was typed (whole degrees; two five-character fields).
inline std::string temperature_refusal(double value) {
  std::string v = number_to_text(dbl(value));
  if (value >= 0) v = v.substr(1);
  return "*** 65 - AVERAGE IS " + v + ", MUST BE 0 TO 150. Enter MAX (high) temperature";
}

// Every message, with its numbers at their widest.
inline std::vector<std::string> messages() {
  return {date_prompt,
          max_prompt,
          "Enter MIN (Low) temperature",
          "ENTER YEAR TO CLEAR ",
          february_29_refusal,
          zap_refusal,
          direct_refusal,
          month_length_refusal(31),
          temperature_refusal(-99934),  // high 99999, low 99999
          temperature_refusal(5064)};   // high 1, low -9999
}

}  // namespace fd::heatlog
