#include "records/mbf.h"

#include <bit>
#include <cmath>

#include "platform/failure.h"

namespace fd {

namespace {

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kFraction52 = (std::uint64_t{1} << 52) - 1;

// IEEE biased exponent E of a normal double and MBF exponent e describe the same
// power of two when e = E - 1023 + 129.
constexpr int kExponentShift = 1023 - 129;

// Rounds `bits` to nearest, ties to even, after dropping its low `drop` bits.
std::uint64_t round_off(std::uint64_t bits, int drop) {
  std::uint64_t kept = bits >> drop;
  std::uint64_t rest = bits & ((std::uint64_t{1} << drop) - 1);
  std::uint64_t half = std::uint64_t{1} << (drop - 1);
  if (rest > half || (rest == half && (kept & 1))) ++kept;
  return kept;
}

// The MBF exponent and fraction bits of a native value, or e = 0 for a value that
// stores as zero. Infinities, NaNs and values beyond e = 255 are an overflow.
struct Parts {
  bool negative = false;
  int exponent = 0;
  std::uint64_t fraction = 0;  // without the implied leading 1
};

// `bits_kept` is the width of the fraction the format holds (23 or 55).
Parts split(double value, int bits_kept) {
  if (!std::isfinite(value)) throw Failure(failure::overflow, "MBF overflow");
  Parts p;
  auto bits = std::bit_cast<std::uint64_t>(value);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0) return p;  // zero or subnormal: far below the MBF range
  std::uint64_t significand = (bits & kFraction52) | (std::uint64_t{1} << 52);
  int exponent = biased - kExponentShift;
  if (bits_kept < 52) {
    significand = round_off(significand, 52 - bits_kept);
    if (significand >> (bits_kept + 1)) {  // rounded up to the next power of two
      significand >>= 1;
      ++exponent;
    }
  } else {
    significand <<= bits_kept - 52;
  }
  if (exponent > 255) throw Failure(failure::overflow, "MBF overflow");
  if (exponent < 1) return p;
  p.negative = (bits & kSignBit) != 0;
  p.exponent = exponent;
  p.fraction = significand & ((std::uint64_t{1} << bits_kept) - 1);
  return p;
}

// Writes `size` bytes: the fraction least significant first, the sign in the top bit
// of the last fraction byte, then the exponent.
void store(const Parts& p, unsigned char* bytes, int size) {
  for (int i = 0; i < size - 1; ++i) bytes[i] = static_cast<unsigned char>(p.fraction >> (8 * i));
  if (p.negative) bytes[size - 2] |= 0x80;
  bytes[size - 1] = static_cast<unsigned char>(p.exponent);
}

}  // namespace

double mbf_single_to_double(const unsigned char* bytes) {
  int exponent = bytes[3];
  if (exponent == 0) return 0;
  std::uint32_t fraction = bytes[0] | (bytes[1] << 8) | ((bytes[2] & 0x7F) << 16);
  // 24 significant bits and exponents 2^-128..2^126 are exact in a double, also the
  // ones below the range of a normal IEEE single.
  double value = std::ldexp(static_cast<double>(fraction | (1u << 23)), exponent - 129 - 23);
  return (bytes[2] & 0x80) ? -value : value;
}

void double_to_mbf_single(double value, unsigned char* bytes) {
  // Rounded from the double's own bits: going through a float would lose precision
  // where MBF exponents 1 and 2 lie below the normal floats, and would accept values
  // up to 2^128 that MBF cannot hold.
  store(split(value, 23), bytes, 4);
}

double mbf_double_to_double(const unsigned char* bytes) {
  int exponent = bytes[7];
  if (exponent == 0) return 0;
  std::uint64_t fraction = bytes[6] & 0x7F;
  for (int i = 5; i >= 0; --i) fraction = (fraction << 8) | bytes[i];
  std::uint64_t rounded = round_off(fraction, 3);
  std::uint64_t biased = static_cast<std::uint64_t>(exponent + kExponentShift);
  // A carry out of the 52 bits lands in the exponent field, which is exactly the
  // increment the value needs; MBF exponents stay far inside the double range.
  std::uint64_t bits = (biased << 52) + rounded;
  if (bytes[6] & 0x80) bits |= kSignBit;
  return std::bit_cast<double>(bits);
}

void double_to_mbf_double(double value, unsigned char* bytes) {
  store(split(value, 55), bytes, 8);
}

}  // namespace fd
