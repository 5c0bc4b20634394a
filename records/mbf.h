#pragma once
// Microsoft Binary Format numbers as the old files hold them. Conversions happen at
// the record boundary only; inside the programs numbers are native.
#include <cstdint>

namespace fd {

// 4 bytes: mantissa bits 7-0, 15-8, then sign and bits 22-16, then the exponent.
double mbf_single_to_double(const unsigned char* bytes);
// Rounds to single precision (nearest, ties to even). Overflow (also infinities, NaN
// and values that round past the largest MBF single) throws Failure 6 and leaves
// `bytes` unchanged; values too small for the format and negative zero store 0.
void double_to_mbf_single(double value, unsigned char* bytes);

// 8 bytes: mantissa bits 47-0 (least significant first), sign and bits 54-48, exponent.
// The 55-bit fraction is rounded to the 52 bits of a double (nearest, ties to even).
double mbf_double_to_double(const unsigned char* bytes);
// Exact (the fraction gains three zero bits). Overflow, infinities and NaN throw
// Failure 6 and leave `bytes` unchanged; values below 2^-128 and negative zero store 0.
void double_to_mbf_double(double value, unsigned char* bytes);

}  // namespace fd
