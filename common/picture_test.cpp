/*
 * Pins down the picture formatter in two ways. Fixed tables pair a picture and its items with the
 * exact text expected, and rejected input must end in a Failure carrying the invalid-argument
 * number. Two larger tests then feed generated numbers to format_numeric_field and compare the
 * result with by_digits, a slower calculation from printf's decimal digits that shares no code
 * with the formatter. The generators start from constant seeds, so a mismatch comes back on the
 * next run.
 */
#include "common/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace fd {
namespace {

using Items = std::vector<PrintValue>;
using std::string;

// One table row, filled by position. The name serves only to identify the row when it fails, since
// several rows share a picture.
struct PictureCase {
  const char* name;
  string picture;
  Items items;
  string expected;
};

// EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run lists every
// row that differs.
void check_cases(const std::vector<PictureCase>& cases) {
  for (const PictureCase& c : cases) EXPECT_EQ(format_picture(c.picture, c.items), c.expected) << c.name;
}

TEST(FormatPicture, NumericFields) {
  // Widths can be counted from the picture: "$$###,###.##" has 9 positions before the point,
  // "-$12" takes 4 of them, and 5 blanks remain. Rounding comes before the overflow test:
  // 99999.996 becomes 100,000.00, which needs 7 positions where "##,###" has 6, hence the "%". In
  // "$$$##" only the two dollars next to the run belong to the field, so the first is copied and 5
  // fills four positions as "  $5".
  check_cases({
      {"grouped", "###,###.##", {dbl(1234.5)}, "  1,234.50"},
      {"grouped overflow", "###,###.##", {dbl(1234567)}, "%1,234,567.00"},
      {"negative", "####,###.##", {dbl(-25)}, "     -25.00"},
      {"zero", "####,###.##", {dbl(0)}, "       0.00"},
      {"zero before point", "###.##", {dbl(0.5)}, "  0.50"},
      {"dollar", "$$###,###.##", {dbl(1234.5)}, "   $1,234.50"},
      {"minus before dollar", "$$###,###.##", {dbl(-12.3)}, "     -$12.30"},
      {"dollar no point", "    $$### ", {sng(7.6)}, "       $8 "},
      {"rounding carries into overflow", "##,###.##", {dbl(99999.996)}, "%100,000.00"},
      {"integer zero", "DETAIL RECORDS ####", {i16(0)}, "DETAIL RECORDS    0"},
      {"no grouping without comma", "######.##", {dbl(1234567)}, "%1234567.00"},
      {"comma anywhere before point", "####,#.##", {dbl(25239)}, "25,239.00"},
      {"trailing comma without point groups", "####,", {i16(1234)}, "1,234"},
      {"comma after point ends the field", "##.##,##", {dbl(1.5), i16(2)}, " 1.50, 2"},
      {"point without decimals", "###.", {dbl(12.4)}, " 12."},
      {"three dollars: first is literal", "$$$##", {i16(5)}, "$  $5"},
      {"dollars not before a run are literal", "$$ ##", {i16(5)}, "$$  5"},
  });
}

// Every "#", "," and "$" before the point is a position, and so the "-" needs one too.
TEST(FormatPicture, PositionsAndOverflow) {
  // "$$##" offers four positions: "$123" fills them, while "$1234" needs five and is written whole
  // behind a "%". The zero before the point is the one character that gives way: in "#.##" the
  // minus takes the only position and -0.5 shows as "-.50", but "$$#.##" has three and shows
  // "-$0.50". An overflowing item widens the output without disturbing what follows, as "%123| 4"
  // shows.
  check_cases({
      {"minus fills the field", "##", {i16(-9)}, "-9"},
      {"minus needs a position", "##", {i16(-10)}, "%-10"},
      {"digits overflow", "##", {i16(100)}, "%100"},
      {"grouping commas count", "#,###", {dbl(1234567)}, "%1,234,567"},
      {"field comma is a position", "#,###", {i16(1234)}, "1,234"},
      {"dollar signs are positions", "$$##", {i16(123)}, "$123"},
      {"dollar overflow", "$$##", {i16(1234)}, "%$1234"},
      {"negative dollar overflow", "$$##", {i16(-123)}, "%-$123"},
      {"zero yields to minus", "#.##", {dbl(-0.5)}, "-.50"},
      {"zero kept when room", "##.#", {dbl(-0.05)}, "-0.1"},
      {"zero with dollar", "$$#.##", {dbl(-0.5)}, "-$0.50"},
      {"dollars before a point are literal", "$$.##", {dbl(0)}, "$$.00"},
      {"field beginning at its point", ".##", {dbl(0.456)}, ".46"},
      {"field beginning at its point overflows", ".##", {dbl(1.5)}, "%1.50"},
      {"overflow continues the picture", "##|##", {i16(123), i16(4)}, "%123| 4"},
  });
}

// Rounding works on the value's own decimal digits (7 for a single, 16 for a double),
// halves away from zero; the binary value would round the other way in several of these.
TEST(FormatNumericField, RoundsTheDecimalDigitsOfTheKind) {
  struct Case {
    const char* field;
    Number n;
    const char* expected;
  };
  // Negative halves move away from zero as well, so -2.5 gives -3; -0.125 rounds to 0.13 and then
  // loses its zero to the sign. 1e20 is beyond a 64-bit integer, so that row fails if the
  // formatter sends every value through one.
  const Case cases[] = {
      {"#.##", sng(2.675), "2.68"},            // float 2.67499995..., 7 digits 2.675000
      {"#.##", dbl(1.005), "1.01"},            // binary 1.00499999999999989...
      {"#.##", dbl(0.285), "0.29"},            // binary 0.28499999999999998...
      {"#.#####", sng(2.0000049), "2.00001"},  // the single is 2.000005 to 7 digits
      {"#.#####", dbl(2.0000049), "2.00000"},  // the double is not
      {"####.#", sng(1500.25), "1500.3"},      // an exact binary half still goes up
      {"##", dbl(-2.5), "-3"},
      {"#.##", dbl(-0.125), "-.13"},
      {"##", dbl(0.5), " 1"},
      {"##", dbl(0.4), " 0"},
      {"##.##", dbl(-0.004), "-0.00"},  // rounds to zero, keeps its sign
      {"###", dbl(-0.4), " -0"},
      {"##.##", sng(9.995), "10.00"},  // 9.995000 to 7 digits
      {"##.##", dbl(9.995), " 9.99"},  // 9.994999999999999 to 16 digits
      {"######", i16(-32768), "-32768"},
      {"#.#", sng(0.05), "0.1"},
      {"###,###,###,###.##", dbl(123456789012.34), "123,456,789,012.34"},
      {"#", dbl(1e20), "%100000000000000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(format_numeric_field(c.field, c.n), c.expected) << c.field << " " << c.n.value;
}

TEST(FormatNumericField, RejectsAnythingButOneField) {
  // In turn: no field at all, a literal before the field, a literal after it, a comma that has
  // become a literal because it follows the point, dollars without a run, and a text field.
  for (const char* bad : {"", "x##", "## ", "##.##,", "$$", "\\ \\"}) {
    try {
      format_numeric_field(bad, dbl(1));
      // Reached only when the call returns normally; it records the failure and the loop goes on
      // to the next string.
      ADD_FAILURE() << "accepted \"" << bad << "\"";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, failure::invalid_argument) << bad;
    }
  }
}

TEST(FormatPicture, TextFields) {
  // In these literals "\\" is one backslash, and both backslashes count towards the width: six
  // spaces between them make a field of 8, so "BALFWD" gains two blanks and a ten-letter text
  // loses two. Two adjacent backslashes are a field of 2. A backslash followed by anything but
  // spaces up to the next one is copied, as in " ##\\##".
  check_cases({
      {"fixed pads", "\\      \\", {string("BALFWD")}, "BALFWD  "},
      {"fixed cuts", "\\      \\", {string("ABCDEFGHIJ")}, "ABCDEFGH"},
      {"two backslashes", "\\\\|", {string("ABC")}, "AB|"},
      {"whole text", "&", {string("ABC")}, "ABC"},
      {"whole text empty", "[&]", {string()}, "[]"},
      {"number then text", "####  &", {i16(12), string("SMITH")}, "  12  SMITH"},
      {"unclosed backslash is literal", " ##\\##", {i16(1), i16(5)}, "  1\\ 5"},
      {"backslash closed after a letter is literal", "\\ x\\&", {string("T")}, "\\ x\\T"},
      {"cp437 bytes pass through", "\\  \\", {string("\xCD\xCD\xCD\xCD\xCD")}, "\xCD\xCD\xCD\xCD"},
  });
}

TEST(FormatPicture, RepetitionAndTrailingLiterals) {
  // With three items "A## B## C" runs once in full as "A 1 B 2 C", starts again with "A 3", then
  // writes " B" and stops because the next field has no item. With no items the same rule applies
  // from the start of the picture.
  check_cases({
      {"trailing literals after the last item", "######.## ~~~~~", {dbl(12.5)}, "    12.50 ~~~~~"},
      {"after the last item literals stop at the next field",
       "A## B## C",
       {i16(1), i16(2), i16(3)},
       "A 1 B 2 CA 3 B"},
      {"one-field picture repeats with its leading literals", " ##", {i16(1), i16(22)}, "  1 22"},
      {"no items writes the leading literals", "ITEMS IN FILE #####", {}, "ITEMS IN FILE "},
      {"no items, no field", "~~", {}, "~~"},
      {"empty picture, no items", "", {}, ""},
  });
  // Six blanks and a 14-character field make 20 characters a pass, so three items give 60; the
  // leading blanks are repeated with each item.
  string three = format_picture("      ###,###,###.##", {dbl(1234567.89), dbl(-5), dbl(0)});
  EXPECT_EQ(three, string("        1,234,567.89") + "               -5.00" + "                0.00");
  ASSERT_EQ(three.size(), 60u);
}

TEST(FormatPicture, ReportPictures) {
  // Whole lines, where one wrong width would shift every later column. In the day entry a 10-wide
  // text field pads "01/14/91" by two, two literal blanks follow and "###" adds one more before
  // 33, making five. The ticket line passes both picture and expectation through _cp437, so its
  // box characters are compared as CP437 bytes.
  check_cases({
      {"lookup list", "#### &", {i16(12), string("SMITH   12 MAIN ST")}, "  12 SMITH   12 MAIN ST"},
      {"day cell", " ##\\##", {i16(10), i16(31)}, " 10\\31"},
      {"day value", "### ", {i16(33)}, " 33 "},
      {"day entry", "\\        \\  ###", {string("01/14/91"), i16(33)}, "01/14/91     33"},
      {"degree day totals",
       "DEGREE DAYS IN MONTH ####              DEGREE DAYS THIS SEASON #### ",
       {i16(450), i16(1234)},
       "DEGREE DAYS IN MONTH  450              DEGREE DAYS THIS SEASON 1234 "},
      {"open balance", "OPEN BALANCE $$###,###.##", {dbl(-1234.5)}, "OPEN BALANCE   -$1,234.50"},
      {"item totals",
       "$$###,###.##             ########.#",
       {dbl(1234.5), sng(1500.25)},
       "   $1,234.50" + string(13, ' ') + "    1500.3"},
      {"statement footer",
       "####,###,###.##",
       {dbl(100.5), dbl(0), dbl(20), dbl(0), dbl(120.5)},
       "         100.50           0.00          20.00           0.00         120.50"},
      {"ageing summary",
       "#### \\              \\        ",
       {i16(7), string("JONES")},
       "   7 JONES                   "},
      {"records count", "#####  RECORDS ", {i16(0)}, "    0  RECORDS "},
      {"summary averages",
       "TOTAL GALLONS ###,###.## Average/month: GALLONS ###,###.#  DOLLARS $$#,###.##",
       {sng(12345.5), sng(1028.79), sng(2057.6)},
       "TOTAL GALLONS  12,345.50 Average/month: GALLONS   1,028.8  DOLLARS  $2,057.60"},
      {"item edit line",
       "\\\\ ##,###.## ####.## ####.## ####.# ##.### ##.###",
       {string("T12"), dbl(1650.4), sng(66.02), sng(0), sng(150), sng(1.099), sng(0.85)},
       "T1  1,650.40   66.02    0.00  150.0  1.099  0.850"},
      {"ticket line",
       "║   ####    │\\      \\│ &  │ ###.# │\\     \\│ ##.###│####.##│###.##│###.##│##.###║"_cp437,
       {i16(12), string("01/15/91"), string("D"), sng(150.5), string("12345"), sng(1.099), sng(165.4), sng(0),
        sng(0), sng(0.85)},
       "║     12    │01/15/91│ D  │ 150.5 │12345  │  1.099│ 165.40│  0.00│  0.00│ 0.850║"_cp437},
  });
}

TEST(FormatPicture, KindMismatchIsAProgramError) {
  struct Case {
    const char* name;
    const char* picture;
    Items items;
  };
  // The repeat row shows that items are checked as they are reached: 1 fits "##", then "X" meets
  // the same field on the second pass and the whole call fails. Items for "TOTAL" must be refused
  // because repeating a picture without fields would never use them up.
  const Case cases[] = {
      {"text for a numeric field", "###", {string("12")}},
      {"number for a fixed text field", "\\  \\", {i16(1)}},
      {"number for a whole text field", "&", {dbl(1)}},
      {"mismatch on the repeat", "##", {i16(1), string("X")}},
      {"items for a picture without fields", "TOTAL", {i16(1)}},
  };
  for (const Case& c : cases) {
    try {
      format_picture(c.picture, c.items);
      ADD_FAILURE() << c.name << ": no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, failure::invalid_argument) << c.name;
    }
  }
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// The figure a numeric field shows, worked out the long way: the value's digits at its
// kind's precision (printf's rounding of the exact binary value), then rounded to the
// field's decimals, halves away from zero.
std::string by_digits(Number n, int decimals) {
  char buf[64];
  const int significant = n.kind == NumKind::Single ? 7 : 16;
  // The sign is left off here and put back at the end, so the digit steps work on the magnitude
  // and halves move away from zero for both signs.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(n.value));
  std::string digits;
  // p is declared outside the loop because it must stop on the "e": the exponent is read from just
  // after it.
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  // For 1.005 with two decimals the exponent is 0, so point is 3: "100" is kept, the next digit is
  // 5, and 101 becomes "1.01". For 1e-9 point is -6, nothing is kept and the result is 0.00.
  const long point = std::atol(p + 1) + 1 + decimals;  // digits kept left of the scaled point
  std::string kept = point <= 0 ? "" : digits.substr(0, static_cast<std::size_t>(point));
  // A value with more places than digits is filled with zeros, as when a single's 7 digits must
  // reach 14 places.
  kept.append(point > static_cast<long>(digits.size()) ? static_cast<std::size_t>(point) - digits.size() : 0, '0');
  long long scaled = kept.empty() ? 0 : std::stoll(kept);
  // Point 0 still rounds: 0.005 keeps no digits, but its first digit is 5, so the scaled value
  // becomes 1. A negative point means the first digit lies below the rounding place.
  if (point >= 0 && static_cast<std::size_t>(point) < digits.size() && digits[static_cast<std::size_t>(point)] >= '5')
    ++scaled;
  std::string text = std::to_string(scaled);
  // Pads to at least one digit before the point: 1 with two decimals becomes "001", then "0.01".
  text.insert(0, text.size() <= static_cast<std::size_t>(decimals) ? decimals + 1 - text.size() : 0, '0');
  text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
  if (n.value < 0) text.insert(0, "-");
  // The text must not exceed 16 characters, since the unsigned subtraction would wrap;
  // 4503599627370.49 fills it exactly.
  return std::string(16 - text.size(), ' ') + text;
}

// Amounts that are whole cents are formatted from their cents; every other value from its
// digits. Both must show what the digits show, at the edges of halves and of precision.
TEST(FormatNumericField, CentsAndDigitsAgree) {
  std::vector<Number> values;
  for (double v : {0.0,
                   -0.0,
                   0.005,
                   0.015,
                   1.005,
                   2.675,
                   9.87,
                   -9.85,
                   0.125,
                   -0.125,
                   1234567.895,
                   99999999999.99,
                   100000000000.01,
                   0.1 + 0.2,
                   1e-9,
                   -1e-9,
                   -1e-7,
                   -0.004999,
                   4503599627370.49,
                   12345.675})
    values.insert(values.end(), {dbl(v), sng(v)});
  std::uint64_t seed = 1991;
  // Unsigned arithmetic wraps modulo 2^64 by definition, which this generator relies on. Its low
  // bits repeat after short periods, so callers shift them away.
  auto next = [&] { return seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; };
  for (int i = 0; i < 200000; ++i) {
    const auto r = next();
    // The shift leaves 44 bits, so the cast stays non-negative and the remainder, once moved down,
    // runs from -1000000000000 to 999999999999.
    const double cents = static_cast<double>(static_cast<std::int64_t>(r >> 20) % 2000000000000LL - 1000000000000LL);
    // By turns: whole cents, tenths of a cent, small values with many decimals, and thirds of an
    // amount.
    const double v = i % 4 == 0 ? cents / 100 : i % 4 == 1 ? cents / 1000 : i % 4 == 2 ? cents / 1e8 : cents / 100 / 3;
    values.insert(values.end(), {dbl(v), sng(v / 1e6)});
    // Amounts a unit or a few off their cents: rounded in two parts, or summed.
    const double h = std::floor(std::fabs(cents) / 1e6);
    // For 123456789 cents h is 123, and 1230000 + 4567.89 rebuilds 1234567.89 with whatever error
    // the split adds. The nextafter values lie one representable step from the cents.
    values.insert(values.end(),
                  {dbl(h * 10000 + std::fmod(std::fabs(cents), 1e6) / 100), dbl(v + v / 3 - v / 3),
                   dbl(std::nextafter(cents / 100, 0.0)), dbl(std::nextafter(cents / 100, 1e12))});
  }
  // ASSERT ends the test at the first mismatch, so a broken formatter does not print over a
  // million of them.
  for (const Number& n : values) {
    ASSERT_EQ(format_numeric_field("#############.##", n), by_digits(n, 2))
        << n.value << (n.kind == NumKind::Single ? " single" : " double");
  }
}

// Whole numbers in a field without decimals are written from their integer; halves and
// fractions from their digits. Both must show what the digits show.
TEST(FormatNumericField, WholeNumbersAndDigitsAgreeWithoutDecimals) {
  std::vector<Number> values;
  for (double v : {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 999999.0, -999999.0, 1e6, 999999.5, 12345678.0})
    values.insert(values.end(), {dbl(v), sng(v), i16(static_cast<int>(v))});
  std::uint64_t seed = 26;
  auto next = [&] { return seed = seed * 6364136223846793005ULL + 1442695040888963407ULL; };
  for (int i = 0; i < 100000; ++i) {
    const auto r = next();
    // Covers -2000000 to 1999999, so whole numbers fall on both sides of a million.
    const double whole = static_cast<double>(static_cast<std::int64_t>(r >> 24) % 4000000 - 2000000);
    const double v = i % 3 == 0 ? whole : i % 3 == 1 ? whole / 10 : whole + 0.5;
    values.insert(values.end(), {dbl(v), sng(v), i16(static_cast<int>(whole))});
  }
  for (const Number& n : values) {
    // by_digits gives 16 characters; dropping the point and one leading blank leaves the field's
    // 14. For 2.5 that is twelve or more blanks before the 3.
    std::string want = by_digits(n, 0);
    want.pop_back();  // the point of a field without decimals
    ASSERT_EQ(format_numeric_field("##############", n), want.substr(1))
        << n.value
        << (n.kind == NumKind::Single  ? " single"
            : n.kind == NumKind::Int16 ? " int16"
                                       : " double");
  }
}

}  // namespace
}  // namespace fd
