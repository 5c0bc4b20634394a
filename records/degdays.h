#pragma once
// Degree days: 32-byte records, one per month, no header. Month MM of year 19YY or 20YY
// is record 13 * Y + MM - 1040, Y being the year less 1900 (YY for 80-99, YY + 100 for
// 00-79): January 1980 is record 1, each year takes 13 records (the 13th unused), and
// 2000-2079 follow 1999. Byte d holds day d as an unsigned byte 0-150; the bytes after
// the month's last day, and byte 32, are filler.
#include <array>
#include <string>

#include "records/calendar.h"
#include "records/data_file.h"

namespace fd {

inline constexpr const char* degdays_file_name = "DEGDAYS.QZD";

namespace degdays {
inline constexpr int record_length = 32;
// The two-digit years of the 1900s in the file; 00-79 (2000-2079) come after them.
inline constexpr int first_year = 80;
inline constexpr int last_year = 99;
inline constexpr int max_value = 150;

// The record of a month (1-12) of a two-digit year.
constexpr int record_of(int month, int yy) {
  return 13 * (full_year(yy) - 1900) + month - 1040;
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
