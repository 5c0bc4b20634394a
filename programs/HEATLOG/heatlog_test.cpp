/*
 * Plays scripted keystrokes into the degree-day screen over a fixture's data files, then checks
 * the screen, the stored figures and the program chained to. Tests seed months with degree_days
 * and read back one day with degree_day or raw bytes with record. A script ending in END leaves
 * for the menu; one that stops earlier runs out of keys with the last screen still up. Merging
 * involves a second terminal, so merged_days is called directly.
 */
#include "programs/HEATLOG/heatlog.h"

#include <gtest/gtest.h>

#include "programs/HEATLOG/season.h"
#include "platform/cp437.h"
#include "records/degdays.h"
#include "testing/fixture.h"

namespace fd {
namespace {

using testing::Fixture;

// The average of 40 and 25 is 32.5, floored to 32, and 65 - 32 gives 33.
TEST(Heatlog, HighAndLowGiveDegreeDays) {
  Fixture data;
  data.control();
  auto run = data.run(heatlog_main, "011591{Enter}40{Enter}25{Enter}END{Enter}");
  EXPECT_EQ(run.screen_row(7).substr(21, 3), " 33") << run.screen();
  EXPECT_EQ(data.degree_day(1, 15, 91), 33);
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_EQ(run.status, 0);
}

// Only the date is entered for the 16th, so its figure must read 0 and MIN must be blank, with no
// 33 or 25 carried over.
TEST(Heatlog, NextDayDoesNotShowTheTemperaturesOfTheDayBefore) {
  Fixture data;
  auto run = data.run(heatlog_main, "01/15/91{Enter}40{Enter}25{Enter}01/16/91{Enter}");
  EXPECT_EQ(run.screen_row(7).substr(9, 15), "01/16/91      0") << run.screen();
  EXPECT_EQ(run.screen_row(8).substr(35, 9), "MIN      ") << run.screen();
  EXPECT_TRUE(run.keys_ran_out());
}

TEST(Heatlog, FloorOfTheAverage) {
  Fixture data;
  auto run = data.run(heatlog_main, "01/16/91{Enter}41{Enter}20{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(1, 16, 91), 35);  // 65 - floor(30.5)
}

// A blank high leads to direct entry, so 12 is stored as typed. February fills 28 of the record's
// 32 bytes, with day 3 at index 2.
TEST(Heatlog, StoresMonthPaddedWithSpaces) {
  Fixture data;
  data.run(heatlog_main, "02/03/91{Enter}{Enter}12{Enter}END{Enter}");
  std::string rec = data.record(degdays_file_name, 32, degdays::record_of(2, 91));
  std::string expected(28, '\0');
  expected[2] = 12;
  expected += "    ";
  EXPECT_EQ(rec, expected);
  // Records count from 1, so the file ends with the one just written: February 1991 is record 145,
  // making 4,640 bytes.
  EXPECT_EQ(data.file_bytes(degdays_file_name).size(),
            static_cast<std::size_t>(degdays::record_of(2, 91)) * 32);
}

// The month is written over what the file holds when it is stored: days another
// terminal logged meanwhile stay, the days keyed here go in (a day put back to what it
// was read as is not this terminal's change).
TEST(Heatlog, StoringAMonthKeepsDaysLoggedElsewhereMeanwhile) {
  std::array<int, 31> as_read{}, edited{}, stored{};
  as_read[0] = edited[0] = 10;
  edited[4] = 33;              // keyed here
  stored = as_read;
  stored[9] = 21;              // logged at another terminal since
  stored[4] = 7;               // and one day both logged: the later store wins
  // Only index 4 differs between as_read and edited, so only there is the stored value replaced.
  // Index 9 is 0 in both, which lets the stored 21 through.
  const std::array<int, 31> out = heatlog::merged_days(stored, as_read, edited);
  EXPECT_EQ(out[0], 10);
  EXPECT_EQ(out[4], 33);
  EXPECT_EQ(out[9], 21);
  for (int d : {1, 2, 3, 5, 6, 7, 8, 10, 30}) EXPECT_EQ(out[static_cast<std::size_t>(d)], 0) << d;
}

TEST(Heatlog, ShowsMonthAndSeasonTotals) {
  Fixture data;
  data.degree_days(9, 90, {1, 2});       // 3
  data.degree_days(10, 90, {10, 0, 5});  // 15
  data.degree_days(8, 90, {7, 7});       // earlier season: not counted
  data.degree_days(3, 91, {4});          // after the date's month: not counted
  auto run = data.run(heatlog_main, "10/02/90{Enter}");
  std::string totals = "DEGREE DAYS IN MONTH   15              DEGREE DAYS THIS SEASON   18 ";
  // The row is 80 columns: 78 of text between two border characters of one CP437 byte each.
  totals.resize(78, ' ');
  EXPECT_EQ(run.screen_row(21), std::string("║"_cp437) + totals + std::string("║"_cp437));
  // The month's days: " 10\ 1" then the value in reverse video.
  EXPECT_EQ(run.screen_row(9).substr(7, 20), " 10\\ 1 10  10\\ 2  0 ");
  EXPECT_EQ(run.screen_row(7).substr(9, 15), "10/02/90      0");
  EXPECT_EQ(run.screen_row(7).substr(35, 3), "MAX");
  EXPECT_EQ(run.screen_row(8).substr(35, 3), "MIN");
  EXPECT_TRUE(run.keys_ran_out());
}

// September to December 1990 give 42 and January to March 1991 add 123, hence 165.
TEST(Heatlog, SeasonSpansTheTurnOfTheYear) {
  Fixture data;
  for (int m : {9, 10, 11, 12}) data.degree_days(m, 90, {m});
  data.degree_days(1, 91, {100});
  data.degree_days(2, 91, {20});
  data.degree_days(3, 91, {3});
  auto run = data.run(heatlog_main, "03/01/91{Enter}");
  EXPECT_NE(run.screen_text(21).find("DEGREE DAYS THIS SEASON  165"), std::string::npos) << run.screen();
}

// 150 is the highest byte that counts as a figure, so 151 tests the first value beyond it.
TEST(Heatlog, ByteAbove150ShowsZeroAndIsNotCounted) {
  Fixture data;
  data.degree_days(1, 91, {200, 151, 150});
  auto run = data.run(heatlog_main, "01/01/91{Enter}");
  EXPECT_NE(run.screen_text(21).find("IN MONTH  150"), std::string::npos) << run.screen();
  EXPECT_EQ(run.screen_row(9).substr(7, 10), "  1\\ 1  0 ");
}

// No Enter follows Up, yet the date field and the day's line both show the 15th.
TEST(Heatlog, UpMovesToNextDayAtOnce) {
  Fixture data;
  data.degree_days(1, 91, std::vector<int>(31, 5));
  auto run = data.run(heatlog_main, "01/14/91{Enter}{Enter}{Enter}{Up}");
  EXPECT_EQ(run.screen_row(5).substr(26, 8), "01/15/91") << run.screen();
  EXPECT_EQ(run.screen_row(7).substr(9, 8), "01/15/91");
}

// Both years are filled to show the edges: August 1990 and September 1991, on either side of
// season 90, must survive.
TEST(Heatlog, ZapClearsOneSeason) {
  Fixture data;
  for (int m = 1; m <= 12; ++m) {
    data.degree_days(m, 90, {m});
    data.degree_days(m, 91, {m});
  }
  data.run(heatlog_main, "ZAP{Enter}90{Enter}END{Enter}");
  for (int m = 1; m <= 8; ++m) EXPECT_EQ(data.degree_day(m, 1, 90), m) << m;
  for (int m = 9; m <= 12; ++m) {
    // Compares the raw record, since a cleared month is zero bytes to its very end, without
    // padding spaces.
    EXPECT_EQ(data.record(degdays_file_name, 32, degdays::record_of(m, 90)), std::string(32, '\0'));
  }
  for (int m = 1; m <= 8; ++m) EXPECT_EQ(data.degree_day(m, 1, 91), 0) << m;
  EXPECT_EQ(data.degree_day(9, 1, 91), 9);
}

// September 2000 is seeded because a blank year taken as 0 would clear that season.
TEST(Heatlog, ZapWithoutDigitsClearsNothing) {
  Fixture data;
  data.degree_days(9, 0, {9});
  data.run(heatlog_main, "zap{Enter}{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(9, 1, 0), 9);
}

// Year 99 is followed by 0, so the season's second half is January to August 2000.
TEST(Heatlog, ZapAcrossTheTurnOfTheCentury) {
  Fixture data;
  data.degree_days(12, 99, {12});
  data.degree_days(8, 0, {8});
  data.degree_days(9, 0, {9});
  data.run(heatlog_main, "ZAP{Enter}99{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(12, 1, 99), 0);
  EXPECT_EQ(data.degree_day(8, 1, 0), 0);
  EXPECT_EQ(data.degree_day(9, 1, 0), 9);
}

// The year after 79 wraps to 80, which means 1980 here, so an accepted ZAP would wipe January
// 1980.
TEST(Heatlog, ZapOfTheLastSeasonIsRefused) {
  Fixture data;
  data.degree_days(1, 80, {1});
  auto run = data.run(heatlog_main, "ZAP{Enter}79{Enter}");
  EXPECT_EQ(data.degree_day(1, 1, 80), 1);  // 1980 is not the season's second half
  EXPECT_NE(run.screen_text(23).find("2079/80"), std::string::npos) << run.screen();
}

TEST(Heatlog, DirectEntryWhenNoHighIsGiven) {
  Fixture data;
  data.degree_days(1, 91, {0, 0, 0, 0, 0, 42});
  // The two Del keys remove the 42 already held for the day before 7 is typed.
  auto run = data.run(heatlog_main, "010691{Enter}{Enter}{Del}{Del}7{Enter}");
  EXPECT_EQ(data.degree_day(1, 6, 91), 7);
  // The month and its totals show the new figure at once.
  EXPECT_EQ(run.screen_row(9).substr(7 + 5 * 10, 10), "  1\\ 6  7 ") << run.screen();
  EXPECT_NE(run.screen_text(21).find("IN MONTH    7"), std::string::npos) << run.screen();
}

// The low is still asked for after a negative high: 3 answers it and 9 is the direct figure. The
// average would have given 65 - (-1) = 66.
TEST(Heatlog, NegativeHighGoesToDirectEntry) {
  Fixture data;
  data.run(heatlog_main, "010691{Enter}-5{Enter}3{Enter}9{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(1, 6, 91), 9);
}

// Two-digit years 00-79 are 2000-2079: this winter's figures are kept and counted.
TEST(Heatlog, KeepsYearsAfter1999) {
  Fixture data;
  data.degree_days(9, 26, {4});
  data.degree_days(11, 26, {6});
  // December's 33 joins the seeded 4 and 6 to make a season of 43.
  auto run = data.run(heatlog_main, "121526{Enter}40{Enter}25{Enter}");
  EXPECT_EQ(data.degree_day(12, 15, 26), 33);
  EXPECT_EQ(run.screen_row(7).substr(9, 8), "12/15/26") << run.screen();
  EXPECT_NE(run.screen_text(21).find("IN MONTH   33"), std::string::npos) << run.screen();
  EXPECT_NE(run.screen_text(21).find("THIS SEASON   43"), std::string::npos) << run.screen();
}

TEST(Heatlog, SeasonRunsAcross1999And2000) {
  Fixture data;
  for (int m : {9, 10, 11, 12}) data.degree_days(m, 99, {m});  // 42
  data.degree_days(1, 0, {100});
  data.degree_days(9, 98, {50});  // an earlier season
  auto run = data.run(heatlog_main, "01/01/00{Enter}");
  EXPECT_NE(run.screen_text(21).find("DEGREE DAYS THIS SEASON  142"), std::string::npos) << run.screen();
  // The 1990s keep their records.
  EXPECT_EQ(degdays::record_of(1, 80), 1);
  // Records advance by 13 a year: 19 * 13 + 12 is 259 and 20 * 13 + 1 is 261.
  EXPECT_EQ(degdays::record_of(12, 99), 259);
  EXPECT_EQ(degdays::record_of(1, 0), 261);
}

// 2024 is a leap year, so the date is real, but it is refused before anything is written.
TEST(Heatlog, RefusesFebruary29) {
  Fixture data;
  auto run = data.run(heatlog_main, "022924{Enter}");
  EXPECT_NE(run.screen_text(23).find("FEBRUARY 29"), std::string::npos) << run.screen();
  EXPECT_EQ(data.file_bytes(degdays_file_name).size(), 0u);
}

TEST(Heatlog, RefusesDegreeDaysOutsideRangeAndAsksAgain) {
  Fixture data;
  // A mean of 70 would give -5; the next attempt gives 15.
  auto run = data.run(heatlog_main, "011591{Enter}80{Enter}60{Enter}");
  EXPECT_NE(run.screen_text(23).find("MUST BE 0 TO 150"), std::string::npos) << run.screen();
  EXPECT_EQ(data.degree_day(1, 15, 91), 0);
  // 55 and 45 follow the refusal with no date between them: the date stands and the high is asked
  // again.
  data.run(heatlog_main, "011591{Enter}80{Enter}60{Enter}55{Enter}45{Enter}END{Enter}");
  EXPECT_EQ(data.degree_day(1, 15, 91), 15);
}

// The limit also holds for a figure typed directly, and a refused one leaves the file empty.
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

// END is read as an answer to the date prompt, so reaching the menu shows that the prompt came
// back.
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
  // screen_text is UTF-8, where this corner takes three bytes.
  EXPECT_EQ(run.screen_text(1).substr(0, 3), "╔");
  EXPECT_NE(run.screen_text(2).find("FUELDESK TEST OIL CO"), std::string::npos);
}

// The ? key acts without Enter.
TEST(Heatlog, HelpKeyShowsHelpFile) {
  Fixture data;
  data.write_file("HEATLOG.HLP", "HOW TO USE THIS\r\n");
  auto run = data.run(heatlog_main, "?");
  EXPECT_TRUE(run.shows("HOW TO USE THIS")) << run.screen();
}

}  // namespace
}  // namespace fd
