#include "records/fields.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

// File names and typed answers are compared in upper case; CP437 letters above 127
// have no upper case of their own here.
TEST(UpperCase, OnlyAsciiLettersChange) {
  EXPECT_EQ(upper_case("Customer.qzd"), "CUSTOMER.QZD");
  EXPECT_EQ(upper_case("az{`@[09"), "AZ{`@[09");
  EXPECT_EQ(upper_case(std::string("\x81\x00y", 3)), std::string("\x81\x00Y", 3));
  EXPECT_EQ(upper_case(""), "");
  static_assert(upper_case('q') == 'Q' && upper_case('Q') == 'Q' && upper_case('-') == '-');
}

}  // namespace
}  // namespace fd
