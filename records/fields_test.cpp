#include "records/fields.h"

#include <gtest/gtest.h>

#include "platform/failure.h"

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

// An int16 is stored rounded to nearest, halves to even; a value that does not fit is
// an overflow, and the field keeps the bytes it had.
TEST(Int16Field, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
  const struct {
    double value;
    int stored;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.49, 0}, {-32768, -32768}, {32767.4, 32767}, {1234, 1234}};
  for (const auto& c : cases) {
    EXPECT_EQ(int16_of(c.value), c.stored) << c.value;
    std::string r = "ab";
    Int16Field{0}.set(r, c.value);
    EXPECT_EQ(Int16Field{0}.get(r), c.stored) << c.value;
  }
  for (double v : {32767.5, -32768.6, 40000.0}) {
    std::string r = "ab";
    try {
      Int16Field{0}.set(r, v);
      ADD_FAILURE() << v << " was stored";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, failure::overflow) << v;
    }
    EXPECT_EQ(r, "ab");
    EXPECT_THROW(int16_of(v), Failure) << v;
  }
}

}  // namespace
}  // namespace fd
