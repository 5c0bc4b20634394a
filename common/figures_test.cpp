#include "common/figures.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fd
