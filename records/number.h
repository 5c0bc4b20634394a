#pragma once
// A number together with its kind: the kind decides the significant digits of its
// text (an int16 exactly, 7 digits for a single, 16 for a double).
#include <cstdint>
#include <string>
#include <string_view>

namespace fd {

enum class NumKind : std::uint8_t { Int16, Single, Double };

struct Number {
  double value = 0;
  NumKind kind = NumKind::Double;
};

inline Number i16(int v) {
  return {static_cast<double>(static_cast<std::int16_t>(v)), NumKind::Int16};
}
// A single holds what a float holds: the value is rounded to single precision.
inline Number sng(double v) {
  return {static_cast<double>(static_cast<float>(v)), NumKind::Single};
}
inline Number dbl(double v) {
  return {v, NumKind::Double};
}

// Plain number text: " " or "-", then the shortest decimal digits for the kind (at most
// 7 significant digits for a single, 16 for a double), no trailing zeros after the
// point, no point for a whole number, no "0" before the point of a value between -1
// and 1. 5 -> " 5", -3 -> "-3", 0.5 -> " .5", 12.25 -> " 12.25". Values beyond the
// digits of their kind are written in exponent form (" 1E+08", " 1.5E-09"; a double
// " 1D+16").
std::string number_to_text(Number n);

// The value of a number kept as text: leading blanks skipped, then an optional sign,
// digits, an optional point and digits; reading stops at the first other character; no
// digits reads 0. "2%" -> 2, ".01G" -> 0.01, "   -12.5X" -> -12.5.
double text_to_number(std::string_view text);

// The decimal digits of a value at the precision of its kind: the value rounded to
// `significant` digits (7 single, 16 double, all for int16), as sign, digit string
// without leading zeros (or "0") and decimal exponent: value = 0.d1d2d3... x 10^exponent.
struct DecimalDigits {
  bool negative = false;
  std::string digits;  // no trailing zeros; "" for zero
  int exponent = 0;
};
DecimalDigits decimal_digits(Number n);

}  // namespace fd
