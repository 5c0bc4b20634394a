/*
 * Checks the month-to-record arithmetic on both sides of 2000 and the bytes of a packed month,
 * including filler and out-of-range values.
 */
#include "records/degdays.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

// 2000-2079 follow 1999 in the file; each year takes 13 records.
TEST(DegreeDays, RecordOfAMonthAcrossTheCentury) {
  struct Case {
    int month, yy, record;
  };
  // January 2000 counts as year 100: 13 * 100 + 1 - 1040 = 261. Record 260, after December 1999 at
  // 259, is that year's unused 13th.
  for (const Case& c : {Case{1, 80, 1}, Case{12, 80, 12}, Case{1, 81, 14}, Case{12, 99, 259}, Case{1, 0, 261},
                        Case{9, 0, 269}, Case{12, 79, 13 * 179 + 12 - 1040}})
    EXPECT_EQ(degdays::record_of(c.month, c.yy), c.record) << c.month << "/" << c.yy;
  // The season before January 2000 and the one after December 1999 (year - 1, year + 1).
  EXPECT_EQ(degdays::record_of(9, -1), degdays::record_of(9, 99));
  EXPECT_EQ(degdays::record_of(1, 100), degdays::record_of(1, 0));
}

TEST(DegreeDays, AMonthRecordFillsOnlyTheMonthsDays) {
  std::array<int, 31> days{};
  // Each day holds its own number, so a shifted or overrun byte shows up in the comparisons.
  for (int d = 0; d < 31; ++d) days[static_cast<std::size_t>(d)] = d + 1;
  const std::string feb = degdays::month_record(days, 2);
  ASSERT_EQ(feb.size(), 32u);
  EXPECT_EQ(degdays::day_value(feb, 28), 28);
  EXPECT_EQ(feb.substr(28), "    ");
  const std::string apr = degdays::month_record(days, 4);
  EXPECT_EQ(degdays::day_value(apr, 30), 30);
  EXPECT_EQ(apr.substr(30), "  ");
  EXPECT_EQ(degdays::month_record(days, 12).substr(30), std::string(1, '\x1f') + " ");

  // 151 is the first value read as 0, and 150 the last one kept.
  std::string high = feb;
  high[0] = static_cast<char>(151);
  high[1] = static_cast<char>(150);
  EXPECT_EQ(degdays::day_value(high, 1), 0);
  EXPECT_EQ(degdays::day_value(high, 2), 150);
}

}  // namespace
}  // namespace fd
