/*
 * Tests the conversions between native doubles and the 4- and 8-byte MBF forms from two sides:
 * tables of values and stored bytes for limits, ties and carries, and pseudo-random runs against
 * an independent result. For singles that result is the platform's own float rounding with its
 * bits rearranged, for doubles a long double that holds the value exactly. Overflow and zero cases
 * start from a patterned buffer, which shows whether the bytes were left alone or written.
 */
#include "records/mbf.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/failure.h"

namespace fd {
namespace {

using Single = std::array<unsigned char, 4>;
using Double = std::array<unsigned char, 8>;

Single to_single(double v) {
  Single b{};
  double_to_mbf_single(v, b.data());
  return b;
}

Double to_double(double v) {
  Double b{};
  double_to_mbf_double(v, b.data());
  return b;
}

// Small deterministic generator so a failing case can be replayed.
struct Lcg {
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  std::uint64_t next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of a generator modulo 2^64 repeat after short cycles, the lowest simply
    // alternating. Folding in the high bits matters because callers take next() & 1 and next() %
    // 253.
    return state ^ (state >> 29);
  }
};

const double kMaxSingle = std::ldexp(1.0, 127) - std::ldexp(1.0, 103);  // FF FF 7F FF
const double kMinMbf = std::ldexp(1.0, -128);                           // exponent 1

TEST(MbfSingle, ReadsStoredBytes) {
  struct Case {
    Single bytes;
    double value;
  };
  // 50.0 traced: 0x86 is 134, so the power is 2^(134 - 129) = 32; 0x48 is 72, a fraction of 72 /
  // 128 = 0.5625; 1.5625 * 32 = 50.
  const Case cases[] = {
      {{0x12, 0x34, 0x56, 0x00}, 0.0},  // exponent 0 is zero whatever the mantissa
      {{0x00, 0x00, 0x80, 0x00}, 0.0},
      {{0x00, 0x00, 0x00, 0x80}, 0.5},
      {{0x00, 0x00, 0x00, 0x81}, 1.0},
      {{0x00, 0x00, 0x80, 0x81}, -1.0},
      {{0x00, 0x00, 0x48, 0x86}, 50.0},
      {{0x00, 0x00, 0x7A, 0x8D}, 8000.0},
      {{0x00, 0x00, 0x03, 0x82}, 2.046875},
      {{0xFF, 0xFF, 0x7F, 0xFF}, kMaxSingle},
      {{0x00, 0x00, 0x00, 0x01}, kMinMbf},  // below the normal IEEE singles
      {{0x01, 0x00, 0x40, 0x02}, std::ldexp(1.5 + std::ldexp(1.0, -23), -127)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mbf_single_to_double(c.bytes.data()), c.value) << c.value;
  }
}

TEST(MbfSingle, WritesNativeValues) {
  struct Case {
    double value;
    Single bytes;
  };
  // Just below 2 the 24-bit step is 2^-23, so 2 - 2^-25 lies a quarter step under 2 and rounds to
  // it, moving the exponent from 0x81 to 0x82. The value just below kMinMbf is raised the same way
  // from exponent 0 to 1, which works only because split tests the range after rounding.
  const Case cases[] = {
      {0.5, {0x00, 0x00, 0x00, 0x80}},
      {1.0, {0x00, 0x00, 0x00, 0x81}},
      {-1.0, {0x00, 0x00, 0x80, 0x81}},
      {50.0, {0x00, 0x00, 0x48, 0x86}},
      {8000.0, {0x00, 0x00, 0x7A, 0x8D}},
      {0.1, {0xCD, 0xCC, 0x4C, 0x7D}},
      {kMaxSingle, {0xFF, 0xFF, 0x7F, 0xFF}},
      {-kMinMbf, {0x00, 0x00, 0x80, 0x01}},
      // Ties to even in the 24 bits: 1 + 2^-24 stays 1, 1 + 3 * 2^-24 goes up.
      {1.0 + std::ldexp(1.0, -24), {0x00, 0x00, 0x00, 0x81}},
      {1.0 + 3 * std::ldexp(1.0, -24), {0x02, 0x00, 0x00, 0x81}},
      {1.0 + std::ldexp(1.0, -24) + std::ldexp(1.0, -52), {0x01, 0x00, 0x00, 0x81}},
      // Rounding up out of the mantissa carries into the exponent.
      {2.0 - std::ldexp(1.0, -25), {0x00, 0x00, 0x00, 0x82}},
      // The same ties where an IEEE single has no normal form (exponents 1 and 2).
      {kMinMbf * (1.0 + std::ldexp(1.0, -24)), {0x00, 0x00, 0x00, 0x01}},
      {kMinMbf * (1.0 + 3 * std::ldexp(1.0, -24)), {0x02, 0x00, 0x00, 0x01}},
      {kMinMbf * (1.0 + 5 * std::ldexp(1.0, -23)), {0x05, 0x00, 0x00, 0x01}},
      {-2 * kMinMbf * (1.75 + std::ldexp(1.0, -22)), {0x02, 0x00, 0xE0, 0x02}},
      // Just under the smallest value rounds up to it rather than vanishing.
      {kMinMbf * (1.0 - std::ldexp(1.0, -26)), {0x00, 0x00, 0x00, 0x01}},
      // Just over the largest, by less than half a step, rounds down to it.
      {kMaxSingle + std::ldexp(1.0, 101), {0xFF, 0xFF, 0x7F, 0xFF}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_single(c.value), c.bytes) << c.value;
  }
}

TEST(MbfSingle, ZeroAndTooSmallStoreZeroBytes) {
  // The fifth value, 2^-128 - 2^-152, already fits 24 bits, so nothing rounds it up to kMinMbf and
  // its exponent stays 0. Negative inputs leave no sign bit, since split returns before it sets
  // the sign.
  const double values[] = {0.0,
                           -0.0,
                           kMinMbf / 2,
                           -kMinMbf * 0.75,
                           kMinMbf * (1.0 - std::ldexp(1.0, -24)),  // the 24-bit value next below
                           1e-300,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min()};
  for (double v : values) {
    Single b = {0xAA, 0xAA, 0xAA, 0xAA};
    double_to_mbf_single(v, b.data());
    EXPECT_EQ(b, (Single{0, 0, 0, 0})) << v;
  }
}

TEST(MbfSingle, OverflowThrowsAndLeavesBytes) {
  // kMaxSingle + 2^102 lies exactly half a step above the largest value, whose last bit is odd, so
  // the tie goes up to 2^127, and exponent 256 overflows.
  const double values[] = {std::ldexp(1.0, 127),
                           -std::ldexp(1.0, 127),
                           kMaxSingle + std::ldexp(1.0, 102),  // tie at the top rounds up: too big
                           std::numeric_limits<float>::max(),
                           1e300,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (double v : values) {
    Single b = {0x11, 0x22, 0x33, 0x44};
    try {
      double_to_mbf_single(v, b.data());
      ADD_FAILURE() << "no failure for " << v;
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, 6) << v;
    }
    EXPECT_EQ(b, (Single{0x11, 0x22, 0x33, 0x44})) << v;
  }
}

TEST(MbfSingle, RoundTripsKeepSinglePrecision) {
  const double values[] = {0.1,   1.0 / 3, 65.5,       -1234.56,    kMinMbf,    3 * kMinMbf,
                           1e-38, 1e38,    kMaxSingle, -kMaxSingle, 16777215.0, 12345678.9};
  for (double v : values) {
    Single b = to_single(v);
    double back = mbf_single_to_double(b.data());
    // Within half a step of 24 bits, and writing it again gives the same bytes.
    int exp2;
    // frexp splits v into a magnitude in [0.5, 1) times 2^exp2, so the 24-bit step is 2^(exp2 -
    // 24) and the bound is half of that: for 65.5 exp2 is 7 and the bound 2^-18.
    std::frexp(v, &exp2);
    EXPECT_LE(std::fabs(back - v), std::ldexp(1.0, exp2 - 25)) << v;
    EXPECT_EQ(to_single(back), b) << v;
  }
  EXPECT_EQ(mbf_single_to_double(to_single(65.5).data()), 65.5);
  EXPECT_EQ(mbf_single_to_double(to_single(-1234.56).data()), static_cast<double>(-1234.56f));
  EXPECT_EQ(mbf_single_to_double(to_single(1.0 / 3).data()), static_cast<double>(1.0f / 3));
}

// Where IEEE singles are normal and MBF can hold the value, the MBF bytes are the
// float's bits with the exponent raised by 2 and the sign moved.
Single from_float_bits(float f) {
  auto u = std::bit_cast<std::uint32_t>(f);
  // 1.0f has the biased exponent 127 and becomes 129, 0x81. The caller must keep it at 253 or
  // less, as 254 + 2 would wrap to 0 in the byte.
  std::uint32_t e = ((u >> 23) & 0xFF) + 2;
  return {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
          static_cast<unsigned char>(((u >> 16) & 0x7F) | ((u >> 24) & 0x80)), static_cast<unsigned char>(e)};
}

TEST(MbfSingle, AgreesWithIeeeSingleRounding) {
  Lcg rng;
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t r = rng.next();
    // Double exponents covering the normal floats up to IEEE exponent 253.
    std::uint64_t biased = 1023 - 126 + (rng.next() % 253);
    // Every fourth case sits exactly on a rounding tie.
    std::uint64_t frac = r & ((std::uint64_t{1} << 52) - 1);
    // A float keeps 23 of the 52 fraction bits; with the 29 dropped ones cleared and only bit 28
    // set, the rest is exactly half a step.
    if (i % 4 == 0) frac = (frac & ~((std::uint64_t{1} << 29) - 1)) | (std::uint64_t{1} << 28);
    double v = std::bit_cast<double>((r & (std::uint64_t{1} << 63)) | (biased << 52) | frac);
    float f = static_cast<float>(v);
    // A value with float exponent 253 can round up to 254, which from_float_bits can't express, so
    // it is left out.
    if (!std::isnormal(f) || ((std::bit_cast<std::uint32_t>(f) >> 23) & 0xFF) > 253) continue;
    Single b = to_single(v);
    ASSERT_EQ(b, from_float_bits(f)) << v;
    ASSERT_EQ(mbf_single_to_double(b.data()), static_cast<double>(f)) << v;
  }
}

// Spreads a 55-bit fraction over seven bytes, least significant first; bit 55, the place of the
// sign, is cleared. With the default exponent the value lies in [1, 2), where one double ulp
// equals 8 units of the fraction.
Double mbf_one_with_low_bits(std::uint64_t fraction, unsigned char exponent = 0x81) {
  Double b{};
  for (int i = 0; i < 7; ++i) b[i] = static_cast<unsigned char>(fraction >> (8 * i));
  b[6] &= 0x7F;
  b[7] = exponent;
  return b;
}

TEST(MbfDouble, ReadsStoredBytes) {
  const double ulp = std::ldexp(1.0, -52);
  struct Case {
    Double bytes;
    double value;
  };
  // The lowest three bits are dropped. 0b1100 leaves 1 with rest 4, a tie on an odd number, so it
  // goes to 2, while 0b100 leaves 0, already even. 0b1011 leaves 1 with rest 3 and stays.
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0x81}, 1.0},
      {{0, 0, 0, 0, 0, 0, 0x40, 0x84}, 12.0},
      {{0, 0, 0, 0, 0, 0, 0xC0, 0x84}, -12.0},
      {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x00}, 0.0},
      {{0, 0, 0, 0, 0, 0, 0, 0x01}, kMinMbf},
      // 55 -> 52 bits: below, on and above the halfway point, even and odd.
      {mbf_one_with_low_bits(0b011), 1.0},
      {mbf_one_with_low_bits(0b100), 1.0},
      {mbf_one_with_low_bits(0b1100), 1.0 + 2 * ulp},
      {mbf_one_with_low_bits(0b101), 1.0 + ulp},
      {mbf_one_with_low_bits(0b1011), 1.0 + ulp},
      // All 55 bits set rounds up into the next power of two.
      {mbf_one_with_low_bits((std::uint64_t{1} << 55) - 1), 2.0},
      {mbf_one_with_low_bits((std::uint64_t{1} << 55) - 1, 0xFF), std::ldexp(1.0, 127)},
      {mbf_one_with_low_bits((std::uint64_t{1} << 55) - 8, 0xFF), std::ldexp(1.0, 127) - std::ldexp(1.0, 74)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mbf_double_to_double(c.bytes.data()), c.value) << c.value;
  }
  // The sign goes in after the helper has cleared it. Rounding works on the magnitude, so a
  // negative tie mirrors the positive one.
  Double negative_tie = mbf_one_with_low_bits(0b1100);
  negative_tie[6] |= 0x80;
  EXPECT_EQ(mbf_double_to_double(negative_tie.data()), -(1.0 + 2 * ulp));
}

TEST(MbfDouble, RoundingAgreesWithExactExtendedValue) {
  // The 56 bits are the implied 1 and the 55 fraction bits; with fewer, the expected value would
  // itself be rounded before the cast to double rounds it again.
  if (std::numeric_limits<long double>::digits < 56) GTEST_SKIP() << "long double cannot hold 56 bits";
  Lcg rng;
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t fraction = rng.next() & ((std::uint64_t{1} << 55) - 1);
    if (i % 3 == 0) fraction = (fraction & ~std::uint64_t{7}) | 4;  // a tie
    // Between 1 and 255, as exponent 0 would read as zero whatever the fraction.
    auto exponent = static_cast<unsigned char>(1 + rng.next() % 255);
    bool negative = rng.next() & 1;
    Double b = mbf_one_with_low_bits(fraction, exponent);
    if (negative) b[6] |= 0x80;
    long double exact =
        std::ldexp(1.0L + std::ldexp(static_cast<long double>(fraction), -55), exponent - 129);
    if (negative) exact = -exact;
    ASSERT_EQ(mbf_double_to_double(b.data()), static_cast<double>(exact)) << fraction << " e=" << +exponent;
  }
}

TEST(MbfDouble, WritesNativeValues) {
  struct Case {
    double value;
    Double bytes;
  };
  const Case cases[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0, 0x81}},
      {12.0, {0, 0, 0, 0, 0, 0, 0x40, 0x84}},
      {-0.5, {0, 0, 0, 0, 0, 0, 0x80, 0x80}},
      {0.1, {0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}},  // the double's bits, widened by 3 zeros
      {kMinMbf, {0, 0, 0, 0, 0, 0, 0, 0x01}},
      {std::ldexp(1.0, 127) - std::ldexp(1.0, 74), {0xF8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_double(c.value), c.bytes) << c.value;
  }
}

TEST(MbfDouble, RangeLimits) {
  // The double next below kMinMbf stores zero here, though the single format would round it up: 55
  // bits hold a double's fraction whole, so no carry lifts its exponent from 0 to 1.
  const double zeros[] = {0.0,          -0.0,   std::nextafter(kMinMbf, 0.0),
                          -kMinMbf / 2, 1e-300, std::numeric_limits<double>::denorm_min()};
  for (double v : zeros) {
    Double b;
    b.fill(0xAA);
    double_to_mbf_double(v, b.data());
    EXPECT_EQ(b, Double{}) << v;
  }
  const double too_big[] = {std::ldexp(1.0, 127), -std::ldexp(1.0, 127), 1e300,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (double v : too_big) {
    Double b = {1, 2, 3, 4, 5, 6, 7, 8};
    try {
      double_to_mbf_double(v, b.data());
      ADD_FAILURE() << "no failure for " << v;
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, 6) << v;
    }
    EXPECT_EQ(b, (Double{1, 2, 3, 4, 5, 6, 7, 8})) << v;
  }
}

TEST(MbfDouble, NativeValuesRoundTripExactly) {
  const double values[] = {0.1,
                           1.0 / 3,
                           65.5,
                           -1234.56,
                           kMinMbf,
                           -kMinMbf * 1.5,
                           123456789012.34,
                           1e-38,
                           1e38,
                           std::ldexp(1.0, 127) - std::ldexp(1.0, 74)};
  for (double v : values) {
    // Exact equality, with no tolerance: the three bits the writer adds are zero, so the reader
    // has nothing to round.
    EXPECT_EQ(mbf_double_to_double(to_double(v).data()), v) << v;
  }
}

}  // namespace
}  // namespace fd
