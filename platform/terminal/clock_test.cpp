/*
 * Pins down what parse_clock_setting takes and refuses, and checks that the system clock yields
 * fields in range. The parser is strict about form as well as value, since a near miss must be
 * refused and not read as some other moment.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

TEST(ClockSetting, AcceptsDateWithOrWithoutTime) {
  auto t = parse_clock_setting("1991-01-15 08:30:05");
  ASSERT_TRUE(t);
  EXPECT_EQ(std::make_tuple(t->year, t->month, t->day, t->hour, t->minute, t->second),
            std::make_tuple(1991, 1, 15, 8, 30, 5));
  // A date alone means midnight. 2000 is a leap year because it divides by 400; 1900 in the next
  // test is not.
  t = parse_clock_setting("2000-02-29");
  ASSERT_TRUE(t);
  EXPECT_EQ(std::make_tuple(t->year, t->month, t->day, t->hour, t->minute, t->second),
            std::make_tuple(2000, 2, 29, 0, 0, 0));
  ASSERT_TRUE(parse_clock_setting("2024-12-31 23:59:59"));
}

TEST(ClockSetting, RejectsMalformedAndImpossible) {
  // The first group breaks the form: missing digits, wrong separators, no seconds, stray spaces.
  // The next has dates and times that do not exist, and the last puts a letter or a sign where a
  // digit belongs.
  for (const char* bad : {"",
                          "1991-1-15",
                          "91-01-15",
                          "1991/01/15",
                          "1991-01-15 8:30:05",
                          "1991-01-15T08:30:05",
                          "1991-01-15 08:30",
                          "1991-01-15 08:30:05 ",
                          " 1991-01-15",
                          "1991-00-10",
                          "1991-13-01",
                          "1991-01-00",
                          "1991-01-32",
                          "1991-04-31",
                          "1900-02-29",
                          "1991-02-29",
                          "0000-01-01",
                          "1991-01-15 24:00:00",
                          "1991-01-15 12:60:00",
                          "1991-01-15 12:00:60",
                          "199a-01-15",
                          "1991-01-1x",
                          "+991-01-15"})
    EXPECT_FALSE(parse_clock_setting(bad)) << '"' << bad << '"';
}

TEST(SystemClock, GivesAPlausibleLocalTime) {
  DateTime t = SystemClock().now();
  EXPECT_GE(t.year, 2024);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31);
  EXPECT_TRUE(t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59);
}

}  // namespace
}  // namespace fd
