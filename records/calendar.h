#pragma once
// The calendar every date routine shares. Dates are stored with two-digit years; where
// a year is compared or counted, 80-99 are 1980-1999 and 00-79 are 2000-2079, so spans
// across 1999/2000 come out right and nothing on disk changes meaning.
#include <array>

namespace fd {

inline constexpr int first_windowed_year = 1980;

// The four-digit year of a two-digit one (any value is taken modulo 100).
constexpr int full_year(int yy) {
  yy %= 100;
  if (yy < 0) yy += 100;
  return yy >= 80 ? 1900 + yy : 2000 + yy;
}

// Month lengths, January first; February has 28 days (the statement and ageing runs
// make it 29 for a leap year's run).
inline constexpr std::array<int, 12> month_lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace fd
