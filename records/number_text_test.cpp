/*
 * Checks number_to_text in two ways, against tables of expected text and against a second text
 * built from decimal_digits, and checks text_to_number against known values. The second text
 * matters because number_to_text takes shortcuts for small whole numbers and for singles of whole
 * cents, which must give the same characters as the general digit path. The random tests use fixed
 * seeds, so a mismatch shows up again on the next run. The last test joins both directions by
 * reading written text back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "records/number.h"

namespace fd {
namespace {

struct TextCase {
  Number number;
  const char* text;
};

void expect_texts(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    // The value is printed with a mismatch because the text alone does not tell which row failed;
    // the loop then goes on to the remaining rows.
    EXPECT_EQ(number_to_text(c.number), c.text) << c.number.value;
  }
}

// Plain number text as built from the decimal digits of every value: the reference for
// the whole numbers written straight from their integer.
std::string reference_text(Number n) {
  // Takes no shortcut, but shares decimal_digits with number_to_text, so a wrong digit from there
  // would show in both texts and pass the comparison; the tables below cover that.
  const DecimalDigits d = decimal_digits(n);
  std::string out = d.negative ? "-" : " ";
  if (d.digits.empty()) return out + "0";
  const int count = static_cast<int>(d.digits.size());
  const int limit = n.kind == NumKind::Single ? 7 : n.kind == NumKind::Double ? 16 : 1 << 30;
  // This marker equals no number text, so a value that needs exponent form fails the comparison.
  // Callers must keep to values that fit fixed notation.
  if (d.exponent >= 1 ? d.exponent > limit : count - d.exponent > limit) return "exponent form";
  // 100 has digits "1" and exponent 3, so two zeros are appended.
  if (d.exponent >= count)
    return out + d.digits + std::string(static_cast<std::size_t>(d.exponent - count), '0');
  // 12.25 has digits "1225" and exponent 2, so the point goes after "12".
  if (d.exponent >= 1)
    return out + d.digits.substr(0, static_cast<std::size_t>(d.exponent)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.exponent));
  // 0.0123 has digits "123" and exponent -1, so one zero follows the point.
  return out + "." + std::string(static_cast<std::size_t>(-d.exponent), '0') + d.digits;
}

TEST(NumberToText, WholeNumbersMatchTheDigitPathInEveryKind) {
  std::mt19937 rng(16);
  for (int n = 0; n < 30000; ++n) {
    const int magnitude = static_cast<int>(rng() % 7);  // 1 to 7 digits
    // The modulus runs from 10 to 10,000,000, so short numbers come up often; without it about
    // nine in ten would have seven digits.
    long v = static_cast<long>(rng() % 10000000) % static_cast<long>(std::pow(10, magnitude + 1));
    if (rng() % 2) v = -v;
    // i16 wraps a large v to 16 bits (40000 becomes -25536), still a valid case. Adding 0.5 makes
    // the value fractional and so forces the digit path.
    for (Number x : {i16(static_cast<int>(v)), sng(static_cast<double>(v)), dbl(static_cast<double>(v)),
                     dbl(static_cast<double>(v) + 0.5)}) {
      EXPECT_EQ(number_to_text(x), reference_text(x)) << x.value;
    }
  }
  // The edges of the integer shortcut: 999999 still takes it, while 1e6 and negative zero do not.
  for (Number x :
       {dbl(-0.0), sng(-0.0), dbl(999999), dbl(-999999), sng(1e6), dbl(1e6), dbl(1e15), sng(1234567)})
    EXPECT_EQ(number_to_text(x), reference_text(x)) << x.value;
}

// Singles of whole cents (balances) are written from their cents; they must read as
// their seven digits do, up to where the field's numbers end.
TEST(NumberToText, SingleCentsMatchTheDigitPath) {
  std::mt19937 rng(879);
  std::vector<double> values{0.01,    -0.01,    0.1,       0.5,      0.05,    879.19,
                             -879.19, 99999.99, -99999.99, 100000.0, 8192.01, 1024.1};
  for (int n = 0; n < 200000; ++n) {
    // The shift by 0 to 19 bits spreads the amounts over many sizes; the largest is 9,999,999
    // cents, just under the 100,000 limit of the cents shortcut.
    const long long cents = static_cast<long long>(rng() % 10000000) >> (rng() % 20);
    values.push_back(static_cast<double>(rng() % 2 ? cents : -cents) / 100);
  }
  for (int c = 0; c < 20000; ++c) values.push_back(static_cast<double>(c) / 100);  // every small amount
  for (double v : values) {
    const Number x = sng(v);
    EXPECT_EQ(number_to_text(x), reference_text(x)) << v;
  }
}

TEST(NumberToText, Int16IsExact) {
  expect_texts({{i16(5), " 5"},
                {i16(-3), "-3"},
                {i16(0), " 0"},
                {i16(8224), " 8224"},
                {i16(32767), " 32767"},
                {i16(-32768), "-32768"}});
}

// A value below 1 stays in fixed notation while its zeros after the point and its digits together
// number at most seven: 1e-7 needs exactly seven places.
TEST(NumberToText, SingleShowsSevenDigits) {
  expect_texts({
      {sng(0.5), " .5"},
      {sng(-0.5), "-.5"},
      {sng(12.25), " 12.25"},
      {sng(0.1), " .1"},  // the float's tail beyond seven digits is not shown
      {sng(1.0 / 3), " .3333333"},
      {sng(2.0 / 3), " .6666667"},
      {sng(-1234.56), "-1234.56"},
      {sng(1234567.9), " 1234568"},
      {sng(100), " 100"},
      {sng(9999999), " 9999999"},
      {sng(0.9999999), " .9999999"},
      {sng(0.99999999), " 1"},  // rounds up to a whole number
      {sng(-0.0), " 0"},
      {sng(0.0123), " .0123"},
      {sng(1e-7), " .0000001"},
  });
}

// 1.5e-7 would need eight places after the point, and 1e7 eight digits before it, so both change
// to exponent form.
TEST(NumberToText, SingleBeyondSevenDigitsUsesExponent) {
  expect_texts({
      {sng(1e7), " 1E+07"},
      {sng(9999999.5), " 1E+07"},  // rounding adds the eighth digit
      {sng(1e8), " 1E+08"},
      {sng(12345678), " 1.234568E+07"},
      {sng(-1.5e-9), "-1.5E-09"},
      {sng(1.5e-7), " 1.5E-07"},
      {sng(0.0001234567), " 1.234567E-04"},
      {sng(1e-30), " 1E-30"},
      {sng(-3e38), "-3E+38"},
  });
}

TEST(NumberToText, DoubleShowsSixteenDigits) {
  expect_texts({
      {dbl(5), " 5"},
      {dbl(-3), "-3"},
      {dbl(0.5), " .5"},
      {dbl(12.25), " 12.25"},
      {dbl(1.0 / 3), " .3333333333333333"},
      {dbl(2.0 / 3), " .6666666666666666"},
      {dbl(0.1), " .1"},
      {dbl(0.1 + 0.2), " .3"},
      {dbl(-1234.56), "-1234.56"},
      {dbl(123456789.125), " 123456789.125"},
      {dbl(1234567890123456), " 1234567890123456"},
      {dbl(1e-16), " .0000000000000001"},
      {dbl(1e16), " 1D+16"},
      {dbl(12345678901234567), " 1.234567890123457D+16"},
      {dbl(-2.5e-17), "-2.5D-17"},
      {dbl(1e100), " 1D+100"},
      {dbl(-1e-300), "-1D-300"},
  });
}

TEST(TextToNumber, ReadsLeadingNumber) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text;
    double value;
  };
  // The sv suffix keeps the length of the text with NULs; as a plain literal it would end at the
  // first NUL and read as empty.
  const Case cases[] = {
      {"   -12.5X", -12.5},
      {"", 0},
      {"        ", 0},
      {"2%", 2},
      {".01G", 0.01},
      {" 8224", 8224},
      {"+7", 7},
      {"-.5", -0.5},
      {"5.", 5},
      {"00012", 12},
      {"12.5.3", 12.5},
      {"1E5", 1},  // no exponents: reading stops at the letter
      {"1d5", 1},
      {"  1 2", 1},
      {"\0\0 3"sv, 3},  // never-written bytes are blanks
      {"\t4", 4},
      {"-", 0},
      {".", 0},
      {"-.", 0},
      {"- 5", 0},  // the sign must be followed by the number
      {"X5", 0},
      {"123456789012.34", 123456789012.34},
      {"0.1", 0.1},
      {".33333333333333333333", 1.0 / 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_to_number(c.text), c.value) << '"' << c.text << '"';
  }
  // The nonzero digit comes after the point, so the out-of-range result means too small and reads
  // as 0 instead of throwing.
  EXPECT_EQ(text_to_number("." + std::string(400, '0') + "1"), 0);  // too small to hold
}

TEST(TextToNumber, MoreDigitsThanADoubleHoldsIsOverflow) {
  try {
    // Nonzero digits before the point make the same out-of-range result an overflow.
    text_to_number("  " + std::string(400, '9'));
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, 6);
  }
}

TEST(NumberText, WrittenTextReadsBack) {
  // These values all have a fixed-notation text. Exponent form does not read back, since reading
  // stops at the letter: " 1D+16" would give 1.
  const double values[] = {0.5, -0.5, 12.25, -1234.56, 65.5, 0.01, 123456789012.34, 1234567890123456};
  for (double v : values) {
    EXPECT_EQ(text_to_number(number_to_text(dbl(v))), v) << v;
  }
  // The text " .1" reads as the double nearest 0.1, which differs from the widened float, so the
  // two are compared as floats.
  EXPECT_EQ(static_cast<float>(text_to_number(number_to_text(sng(0.1)))), 0.1f);
}

}  // namespace
}  // namespace fd
