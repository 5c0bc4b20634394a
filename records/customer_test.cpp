#include "records/customer.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

TEST(OpenBalance, TheKindDecidesTheDigits) {
  struct Case {
    Number balance;
    const char* right;
    const char* left;
  };
  for (const Case& c : {
           Case{sng(123.45), "  123.45", " 123.45 "},
           Case{dbl(123.45), "  123.45", " 123.45 "},
           // A single's value taken as a double shows the digits the single never had.
           Case{dbl(static_cast<float>(123.45)), "69482422", " 123.449"},
           Case{sng(1.0 / 3), ".3333333", " .333333"},
           Case{dbl(-1234.5), " -1234.5", "-1234.5 "},
           Case{sng(0), "       0", " 0      "},
       }) {
    EXPECT_EQ(open_balance_right(c.balance), c.right) << c.right;
    EXPECT_EQ(open_balance_left(c.balance), c.left) << c.left;
  }
}

}  // namespace
}  // namespace fd
