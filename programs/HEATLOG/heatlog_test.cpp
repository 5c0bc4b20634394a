#include "programs/HEATLOG/heatlog.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "records/degdays.h"
#include "testing/fixture.h"

namespace fd {
namespace {

using testing::Fixture;

TEST(Heatlog, HighAndLowGiveDegreeDays) {
  Fixture data;
  data.control();
  auto run = data.run(heatlog_main, "011591{Enter}40{Enter}25{Enter}END{Enter}");
  EXPECT_EQ(run.screen_row(7).substr(21, 3), " 33") << run.screen();
  EXPECT_EQ(data.degree_day(1, 15, 91), 33);
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_EQ(run.status, 0);
}

TEST(Heatlog, FloorOfTheAverage) {
  Fixture data;
  auto run = data.run(heatlog_main, "01/16/91{Enter}41{Enter}20{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(1, 16, 91), 35);  // 65 - floor(30.5)
}

TEST(Heatlog, StoresMonthPaddedWithSpaces) {
  Fixture data;
  data.run(heatlog_main, "02/03/91{Enter}{Enter}12{Enter}END{Enter}");
  std::string rec = data.record(degdays_file_name, 32, degdays::record_of(2, 91));
  std::string expected(28, '\0');
  expected[2] = 12;
  expected += "    ";
  EXPECT_EQ(rec, expected);
  EXPECT_EQ(data.file_bytes(degdays_file_name).size(),
            static_cast<std::size_t>(degdays::record_of(2, 91)) * 32);
}

TEST(Heatlog, ShowsMonthAndSeasonTotals) {
  Fixture data;
  data.degree_days(9, 90, {1, 2});       // 3
  data.degree_days(10, 90, {10, 0, 5});  // 15
  data.degree_days(8, 90, {7, 7});       // earlier season: not counted
  data.degree_days(3, 91, {4});          // after the date's month: not counted
  auto run = data.run(heatlog_main, "10/02/90{Enter}");
  std::string totals = "DEGREE DAYS IN MONTH   15              DEGREE DAYS THIS SEASON   18 ";
  totals.resize(78, ' ');
  EXPECT_EQ(run.screen_row(21), std::string("║"_cp437) + totals + std::string("║"_cp437));
  // The month's days: " 10\ 1" then the value in reverse video.
  EXPECT_EQ(run.screen_row(9).substr(7, 20), " 10\\ 1 10  10\\ 2  0 ");
  EXPECT_EQ(run.screen_row(7).substr(9, 15), "10/02/90      0");
  EXPECT_EQ(run.screen_row(7).substr(35, 3), "MAX");
  EXPECT_EQ(run.screen_row(8).substr(35, 3), "MIN");
  EXPECT_TRUE(run.keys_ran_out());
}

TEST(Heatlog, SeasonSpansTheTurnOfTheYear) {
  Fixture data;
  for (int m : {9, 10, 11, 12}) data.degree_days(m, 90, {m});
  data.degree_days(1, 91, {100});
  data.degree_days(2, 91, {20});
  data.degree_days(3, 91, {3});
  auto run = data.run(heatlog_main, "03/01/91{Enter}");
  EXPECT_NE(run.screen_text(21).find("DEGREE DAYS THIS SEASON  165"), std::string::npos) << run.screen();
}

TEST(Heatlog, ByteAbove150ShowsZeroAndIsNotCounted) {
  Fixture data;
  data.degree_days(1, 91, {200, 151, 150});
  auto run = data.run(heatlog_main, "01/01/91{Enter}");
  EXPECT_NE(run.screen_text(21).find("IN MONTH  150"), std::string::npos) << run.screen();
  EXPECT_EQ(run.screen_row(9).substr(7, 10), "  1\\ 1  0 ");
}

TEST(Heatlog, UpMovesToNextDayAtOnce) {
  Fixture data;
  data.degree_days(1, 91, std::vector<int>(31, 5));
  auto run = data.run(heatlog_main, "01/14/91{Enter}{Enter}{Enter}{Up}");
  EXPECT_EQ(run.screen_row(5).substr(26, 8), "01/15/91") << run.screen();
  EXPECT_EQ(run.screen_row(7).substr(9, 8), "01/15/91");
}

TEST(Heatlog, ZapClearsOneSeason) {
  Fixture data;
  for (int m = 1; m <= 12; ++m) {
    data.degree_days(m, 90, {m});
    data.degree_days(m, 91, {m});
  }
  data.run(heatlog_main, "ZAP{Enter}90{Enter}END{Enter}");
  for (int m = 1; m <= 8; ++m) EXPECT_EQ(data.degree_day(m, 1, 90), m) << m;
  for (int m = 9; m <= 12; ++m) {
    EXPECT_EQ(data.record(degdays_file_name, 32, degdays::record_of(m, 90)), std::string(32, '\0'));
  }
  for (int m = 1; m <= 8; ++m) EXPECT_EQ(data.degree_day(m, 1, 91), 0) << m;
  EXPECT_EQ(data.degree_day(9, 1, 91), 9);
}

TEST(Heatlog, ZapYearBelow80DoesNothing) {
  Fixture data;
  data.degree_days(9, 79 + 1, {9});
  data.run(heatlog_main, "zap{Enter}79{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(9, 1, 80), 9);
}

TEST(Heatlog, DirectEntryWhenNoHighIsGiven) {
  Fixture data;
  data.degree_days(1, 91, {0, 0, 0, 0, 0, 42});
  auto run = data.run(heatlog_main, "010691{Enter}{Enter}{Del}{Del}7{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(1, 6, 91), 7);
}

TEST(Heatlog, NegativeHighGoesToDirectEntry) {
  Fixture data;
  data.run(heatlog_main, "010691{Enter}-5{Enter}3{Enter}9{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(1, 6, 91), 9);
}

TEST(Heatlog, RefusesYearsOutsideEightyToNinetyNine) {
  Fixture data;
  auto run = data.run(heatlog_main, "010579{Enter}");
  EXPECT_NE(run.screen_text(23).find("YEAR MUST BE 80 TO 99"), std::string::npos) << run.screen();
  EXPECT_EQ(data.file_bytes(degdays_file_name).size(), 0u);
}

TEST(Heatlog, RefusesDegreeDaysOutsideRangeAndAsksAgain) {
  Fixture data;
  // A mean of 70 would give -5; the next attempt gives 15.
  auto run = data.run(heatlog_main, "011591{Enter}80{Enter}60{Enter}");
  EXPECT_NE(run.screen_text(23).find("MUST BE 0 TO 150"), std::string::npos) << run.screen();
  EXPECT_EQ(data.degree_day(1, 15, 91), 0);
  data.run(heatlog_main, "011591{Enter}80{Enter}60{Enter}55{Enter}45{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(1, 15, 91), 15);
}

TEST(Heatlog, RefusesDirectValueAbove150) {
  Fixture data;
  auto run = data.run(heatlog_main, "011591{Enter}{Enter}200{Enter}");
  EXPECT_NE(run.screen_text(23).find("MUST BE 0 TO 150"), std::string::npos) << run.screen();
  EXPECT_EQ(data.file_bytes(degdays_file_name).size(), 0u);
}

TEST(Heatlog, RefusesDayBeyondTheMonth) {
  Fixture data;
  auto run = data.run(heatlog_main, "023191{Enter}");
  EXPECT_NE(run.screen_text(23).find("THAT MONTH HAS 28 DAYS"), std::string::npos) << run.screen();
}

TEST(Heatlog, BadDateReturnsToPrompt) {
  Fixture data;
  auto run = data.run(heatlog_main, "133191{Enter}END{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU");
}

TEST(Heatlog, ScreenAtStart) {
  Fixture data;
  data.control();
  auto run = data.run(heatlog_main, "");
  EXPECT_EQ(run.screen_row(3).substr(33, 11), "DEGREE DAYS");
  EXPECT_EQ(run.screen_row(5).substr(1, 25), "ENTER DATE WANTED or ZAP ");
  EXPECT_EQ(run.screen_row(23).substr(2, 72),
            "ENTER DATE you wish to enter or change DEGREE DAYS FOR (MM/DD/YY) or END");
  EXPECT_EQ(run.screen_text(1).substr(0, 3), "╔");
  EXPECT_NE(run.screen_text(2).find("FUELDESK TEST OIL CO"), std::string::npos);
}

TEST(Heatlog, HelpKeyShowsHelpFile) {
  Fixture data;
  data.write_file("HEATLOG.HLP", "HOW TO USE THIS\r\n");
  auto run = data.run(heatlog_main, "?");
  EXPECT_TRUE(run.shows("HOW TO USE THIS")) << run.screen();
}

}  // namespace
}  // namespace fd
