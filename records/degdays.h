#pragma once
// Degree days: 32-byte records, one per month, no header. Month MM of year YY (80-99)
// is record 13 * YY + MM - 1040; byte d holds day d as an unsigned byte 0-150.
#include <array>
#include <string>

#include "records/data_file.h"

namespace fd {

inline constexpr const char* degdays_file_name = "DEGDAYS.QZD";

namespace degdays {
inline constexpr int record_length = 32;
inline constexpr int first_year = 80;
inline constexpr int last_year = 99;
inline constexpr int max_value = 150;
inline constexpr std::array<int, 12> month_length = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

inline int record_of(int month, int year) {
  return 13 * year + month - 1040;
}
// Day d (1-31) of a record; a byte above 150 reads 0.
inline int day_value(const std::string& rec, int day) {
  int v = static_cast<unsigned char>(rec[day - 1]);
  return v > max_value ? 0 : v;
}
// A record holding the days of a month, padded with spaces to 32 bytes.
std::string month_record(const std::array<int, 31>& days, int month);
}  // namespace degdays

}  // namespace fd
