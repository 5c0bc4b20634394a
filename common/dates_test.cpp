#include "common/dates.h"

#include <gtest/gtest.h>

#include <random>

#include "common/screen_helpers.h"
#include "testing/machine.h"

namespace fd {
namespace {

struct DateCase {
  std::string typed;
  std::string result;
  int error;
  bool dashes_to_slashes = true;
};

TEST(CheckDate, NormalisesAndChecks) {
  const DateCase cases[] = {
      {"010591", "01/05/91", 0},   {"010591  ", "01/05/91", 0}, {"1/5/91", "01/05/91", 0},
      {"1/5/91  ", "01/05/91", 0}, {"12-5-91", "12/05/91", 0},  {"12-5-91", "12-05-91", 0, false},
      {"12/05/91", "12/05/91", 0}, {"", "00/00/00", 0},         {"0", "00/00/00", 0},
      {"13/01/91", "13/01/91", 1}, {"02/31/91", "02/31/91", 0}, {"01/32/91", "01/32/91", 1},
      {"01/00/91", "01/00/91", 1}, {"5", "00/00/05", 0},  // leading number 0: accepted unchecked
  };
  for (const DateCase& c : cases) {
    testing::Machine m;
    m.ctx.editor.edit_text = c.typed;
    const DateCheck check = check_date(m.ctx, m.ctx.editor.edit_text, c.dashes_to_slashes);
    EXPECT_EQ(m.ctx.editor.edit_text, c.result) << "typed " << c.typed;
    EXPECT_EQ(check.accepted() ? 0 : 1, c.error) << "typed " << c.typed;
  }
}

TEST(CheckDate, InvalidMonthNamesDateAndRecord) {
  testing::Machine m;
  m.ctx.current_record = 17;
  m.ctx.editor.edit_text = "13/01/91";
  (void)check_date(m.ctx, m.ctx.editor.edit_text);
  EXPECT_EQ(m.row(23).substr(1, 32), "---INVALID MONTH 13/01/91 at  17");
  EXPECT_EQ(m.vp.screen.beeps(), 1);
}

TEST(CheckDate, InvalidDayOverwritesMonthMessage) {
  testing::Machine m;
  m.ctx.editor.edit_text = "13/40/91";
  const DateCheck check = check_date(m.ctx, m.ctx.editor.edit_text);
  EXPECT_EQ(check.refusal, "--- INVALID DAY 13/40/91");
  EXPECT_EQ(m.row(23).substr(1, 24), "--- INVALID DAY 13/40/91");
  EXPECT_EQ(m.vp.screen.beeps(), 2);
}

// A date typed for an item or a customer is a real date MM/DD/YY or is refused; what a
// typed date becomes is check_date's normalisation.
// A stored date read straight into its parts must be one the full check leaves as it is
// (dashes made slashes), silently, with those parts; everything else goes to the check.
TEST(PlainCheckedDate, AgreesWithTheCheckOnRandomDates) {
  std::mt19937 rng(31);
  const std::string alphabet = "0123456789/- .X";
  testing::Machine m;
  int plain = 0, checked = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string d(8, ' ');
    for (char& c : d) c = alphabet[rng() % alphabet.size()];
    if (n % 2 == 0) {  // most stored dates have the shape: digits with separators in place
      for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
        d[i] = static_cast<char>('0' + rng() % (i == 0 || i == 3 ? 4 : 10));
      d[2] = rng() % 4 ? '/' : '-';
      d[5] = rng() % 4 ? '/' : '-';
    }
    DateParts parts;
    if (!plain_checked_date(d, parts)) {
      ++checked;
      continue;
    }
    ++plain;
    std::string full = d;
    const long beeps = m.vp.screen.beeps();
    const DateCheck check = check_date(m.ctx, full);
    std::string slashes = d;
    slashes[2] = '/';
    slashes[5] = '/';
    EXPECT_TRUE(check.accepted()) << d;
    EXPECT_EQ(m.vp.screen.beeps(), beeps) << d;
    EXPECT_EQ(full, slashes) << d;
    EXPECT_EQ(parts.month, date_month(full)) << d;
    EXPECT_EQ(parts.day, date_day(full)) << d;
    EXPECT_EQ(parts.year, date_year(full)) << d;
  }
  // Both ways were taken.
  EXPECT_GT(plain, 1000);
  EXPECT_GT(checked, 1000);
  // The refused and the unusual go to the check.
  DateParts parts;
  for (const char* d : {"13/01/91", "01/32/91", "01/00/91", "1/5/91  ", "010591  ", "01/05/9 ", "01.05.91"})
    EXPECT_FALSE(plain_checked_date(d, parts)) << d;
}

TEST(CheckEntryDate, RealCalendarDatesOnly) {
  struct Case {
    std::string typed;
    std::string result;  // the accepted date, or the message of a refused one
    bool dashes_to_slashes = true;
  };
  const Case cases[] = {
      {"010591", "01/05/91"},
      {"1/5/91  ", "01/05/91"},
      {"12-5-91", "12/05/91"},
      {"12-5-91", "12-05-91", false},
      {"02/29/00", "02/29/00"},  // 2000 is a leap year
      {"02/29/96", "02/29/96"},
      {"12/31/79", "12/31/79"},
      {"02/29/26", "--- INVALID DAY 02/29/26"},
      {"02/30/26", "--- INVALID DAY 02/30/26"},
      {"04/31/26", "--- INVALID DAY 04/31/26"},
      {"02-30-26", "--- INVALID DAY 02-30-26", false},
      {"1/5     ", "--- INVALID DAY 01/5    "},
      {"1/5/9   ", "--- INVALID YEAR 01/05/9 "},
      {"01/05/9x", "--- INVALID YEAR 01/05/9x"},
      {"ab      ", "---INVALID MONTH 0b/  /   at  7"},
      {"        ", "---INVALID MONTH 0 /  /   at  7"},
      {"", "---INVALID MONTH 00/00/00 at  7"},
      {"00/00/00", "---INVALID MONTH 00/00/00 at  7"},
      {"13/01/91", "---INVALID MONTH 13/01/91 at  7"},
      {"01/00/91", "--- INVALID DAY 01/00/91"},
  };
  for (const Case& c : cases) {
    testing::Machine m;
    m.ctx.current_record = 7;
    message_box(m.ctx, "ENTER DATE OF THE DELIVERY OR PAYMENT (MM/DD/YY)");
    m.ctx.editor.edit_text = c.typed;
    const DateCheck check = check_entry_date(m.ctx, m.ctx.editor.edit_text, c.dashes_to_slashes);
    const bool refusal = c.result.starts_with("---");
    EXPECT_EQ(check.accepted(), !refusal) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(check.refusal, refusal ? c.result : "") << "typed \"" << c.typed << "\"";
    EXPECT_EQ(m.vp.screen.beeps(), refusal ? 1 : 0) << "typed \"" << c.typed << "\"";
    if (refusal) {
      // The message alone on the line: nothing of the prompt shows after it.
      EXPECT_EQ(m.row(23).substr(1, 77), c.result + std::string(77 - c.result.size(), ' ')) << c.typed;
    } else {
      EXPECT_EQ(m.ctx.editor.edit_text, c.result) << "typed \"" << c.typed << "\"";
    }
  }
}

TEST(DaysBetween, CountsWithMonthTable) {
  testing::Machine m;
  EXPECT_EQ(days_between(m.ctx, "12/31/90", "01/01/91"), 1);
  EXPECT_EQ(days_between(m.ctx, "02/28/91", "03/01/91"), 1);
  // The table still gives February 28 days here, even for 1992; the changed table below makes the
  // same span 2.
  EXPECT_EQ(days_between(m.ctx, "02/28/92", "03/01/92"), 1);
  EXPECT_EQ(days_between(m.ctx, "01/01/91", "01/01/90"), -365);
  // Years 00-79 are 2000-2079: spans across the turn of the century stay right.
  EXPECT_EQ(days_between(m.ctx, "12/31/99", "01/01/00"), 1);
  EXPECT_EQ(days_between(m.ctx, "12/15/99", "01/15/00"), 31);
  // 80 is 1980 and 79 is 2079, hence 99 years.
  EXPECT_EQ(days_between(m.ctx, "01/01/80", "01/01/79"), 365 * 99);
  EXPECT_EQ(days_between(m.ctx, "11/15/26", "12/15/26"), 30);
  m.ctx.month_days[2] = 29;  // a statement or ageing run dated in a leap year
  EXPECT_EQ(days_between(m.ctx, "02/28/92", "03/01/92"), 2);
}

TEST(TodayText, MonthDayYearWithDashes) {
  // The clock is set to 7 March 2026, so both one-digit parts have to be padded.
  testing::Machine m("", {2026, 3, 7, 9, 0, 0});
  EXPECT_EQ(today_text(m.ctx), "03-07-26");
}

}  // namespace
}  // namespace fd
