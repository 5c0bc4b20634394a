/*
 * Checks the discount reading against a table of terms, and the limit test around its edges.
 */
#include "common/discount.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

// Every program reads the terms alike: "2%" is two percent, never two hundred.
TEST(TermsDiscount, OneReadingOfTheTerms) {
  struct Case {
    const char* terms;
    float amount, gallons, discount;
  } cases[] = {
      {"2%", 150, 0, 3},      {"2%    ", 109.9f, 100, 2.2f}, {".5%", 200, 100, 1}, {".02%", 200, 100, 0.04f},
      {".10G", 120, 100, 10}, {".05G", 0, 200, 10},          {".03", 0, 100, 3},   {"5", 400, 100, 5},
      {"0%", 200, 100, 0},    {"      ", 200, 100, 0},       {".10G", 50, 0, 0},
  };
  // ".02%" shows why the percent sign is tested first: 200 * .02 / 100 gives 0.04, while a
  // per-gallon reading would give 2.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(terms_discount(c.terms, c.amount, c.gallons), c.discount) << '"' << c.terms << '"';
}

TEST(TermsDiscount, NeverMoreThanTheCharge) {
  EXPECT_FALSE(discount_exceeds(3, 150));
  // A discount equal to the charge is still allowed, because the comparison is strict.
  EXPECT_FALSE(discount_exceeds(150, 150));
  EXPECT_TRUE(discount_exceeds(10, 9.99f));
  EXPECT_TRUE(discount_exceeds(5, 0));
  EXPECT_FALSE(discount_exceeds(0, 0));
}

}  // namespace
}  // namespace fd
