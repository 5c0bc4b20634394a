#include "records/customer.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

TEST(OpenBalance, TheKindDecidesTheDigits) {
  struct Case {
    Number balance;
    const char* right;
  };
  for (const Case& c : {
           Case{sng(123.45), "  123.45"},
           Case{dbl(123.45), "  123.45"},
           // A text longer than the field is rounded to fit, never cut: cutting would
           // change the value read back (its thousands, or its sign).
           Case{dbl(static_cast<float>(123.45)), "  123.45"},
           Case{dbl(-12345.67), "-12345.7"},
           Case{dbl(123456.78), "123456.8"},
           Case{dbl(-1234567.5), "-1234568"},
           Case{sng(1.0 / 3), ".3333333"},
           Case{dbl(-1234.5), " -1234.5"},
           // The cents fit once the blank is given up.
           Case{sng(16876.05), "16876.05"},
           Case{sng(99999.99), "99999.99"},
           Case{sng(-9999.99), "-9999.99"},
           Case{sng(0), "       0"},
       }) {
    EXPECT_EQ(open_balance_right(c.balance), c.right) << c.right;
  }
}

}  // namespace
}  // namespace fd
