#include "common/figures.h"

#include <gtest/gtest.h>

#include "records/fields.h"

namespace fd {
namespace {

TEST(Figures, DigitsAndCents) {
  struct Case {
    Number n;
    const char* digits;
    const char* cents;
  };
  for (const Case& c : {Case{sng(5), "5", "5.00"}, Case{sng(-3), "-3", "-3.00"}, Case{sng(0.5), ".5", ".50"},
                        Case{sng(109.9), "109.9", "109.90"}, Case{sng(-0.12), "-.12", "-.12"},
                        Case{sng(135.6166), "135.6166", "135.61"}, Case{i16(42), "42", "42.00"}}) {
    EXPECT_EQ(digits(c.n), c.digits) << c.digits;
    EXPECT_EQ(cents_text(c.n), c.cents) << c.digits;
  }
  EXPECT_EQ(digits(sng(7.25), 6), "7.25  ");
  EXPECT_EQ(digits(sng(1234.5), 4), "1234");
}

// A stored figure as an item line offers it: cut to the cent, fitted to the field.
TEST(Figures, StoredMoneyAndNumberDefaults) {
  struct Case {
    Number value;
    std::size_t width;
    std::string money;
  };
  const Case cases[] = {{sng(100), 10, "100.00    "},  {sng(-4.5f), 8, "-4.50   "},
                        {sng(0), 8, "0.00    "},       {sng(0.5f), 8, ".50     "},
                        {sng(12.345f), 8, "12.34   "}, {dbl(1234567.891), 10, "1234567.89"}};
  for (const Case& c : cases) EXPECT_EQ(cents_text(c.value, c.width), c.money) << c.value.value;
  EXPECT_EQ(number_text(sng(80), 6), " 80   ");
  EXPECT_EQ(number_text(sng(1.25f), 6), " 1.25 ");
  EXPECT_EQ(number_text(sng(123.45f), 6), " 123.4");
}

// A default shows its figure to the cent: a tax from 100 up keeps its last digit.
TEST(Figures, WholeCentsAndUncutDefaultsKeepEveryCent) {
  EXPECT_EQ(whole_cents_text(6.59f), "6.59");
  EXPECT_EQ(whole_cents_text(6), "6.00");
  EXPECT_EQ(whole_cents_text(-0.12f), "-.12");
  EXPECT_EQ(fit(whole_cents_text(831.71f), 6), "831.71");
  EXPECT_EQ(digits_at_least(sng(13861.96f), 7), "13861.96");
  EXPECT_EQ(digits_at_least(sng(109.9f), 7), "109.9  ");
  EXPECT_EQ(digits_at_least(sng(-4.25f), 7), "-4.25  ");
}

// An amount worked out on the screen is offered to the nearest cent.
TEST(Figures, RoundedCentsAndDigitDefaults) {
  EXPECT_EQ(rounded_cents_text(109.9, 7), "109.90");
  EXPECT_EQ(rounded_cents_text(110, 7), "110.00");
  EXPECT_EQ(rounded_cents_text(0.5, 6), ".50");
  EXPECT_EQ(rounded_cents_text(32.5, 6), "32.50");
  EXPECT_EQ(rounded_cents_text(123456.7, 7), "123456.");
  EXPECT_EQ(rounded_cents_text(-4.25, 7), "-4.25");
  // Shown to the cent, rounded rather than cut, when the field has the room.
  EXPECT_EQ(rounded_cents_text(14693.68, 8), "14693.68");
  EXPECT_EQ(rounded_cents_text(135.6166, 8), "135.62");
  EXPECT_EQ(rounded_cents_text(2.999, 8), "3.00");
  EXPECT_EQ(digits(sng(109.9), 8), "109.9   ");
  EXPECT_EQ(digits(sng(-3), 8), "-3      ");
}

}  // namespace
}  // namespace fd
