/*
 * Supplies the date and time, either from the system's local time or from a setting text that is
 * checked strictly. The parser fixes the length first, then reads each number at its fixed
 * position and tests its range, so a DateTime it returns is a real calendar date.
 */
#include "platform/clock.h"

#include <ctime>

namespace fd {

// std::tm counts years from 1900 and months from 0.
DateTime SystemClock::now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

namespace {

// Exactly `width` digits at `pos`; -1 otherwise.
int digits(std::string_view text, std::size_t pos, std::size_t width) {
  // The caller must have checked that the text reaches pos + width.
  int value = 0;
  for (std::size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The month must already be known to lie in 1 to 12, as it indexes the table.
int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::optional<DateTime> parse_clock_setting(std::string_view text) {
  if (text.size() != 10 && text.size() != 19) return std::nullopt;
  if (text[4] != '-' || text[7] != '-') return std::nullopt;
  DateTime t;
  t.year = digits(text, 0, 4);
  t.month = digits(text, 5, 2);
  t.day = digits(text, 8, 2);
  // A -1 from digits fails these range tests too. The month is tested before days_in_month uses
  // it: 2024-02-29 passes, 2023-02-29 does not.
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > days_in_month(t.year, t.month))
    return std::nullopt;
  if (text.size() == 19) {
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    t.hour = digits(text, 11, 2);
    t.minute = digits(text, 14, 2);
    t.second = digits(text, 17, 2);
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
      return std::nullopt;
  }
  return t;
}

}  // namespace fd
