#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "records/number.h"

namespace fd {

DecimalDigits decimal_digits(Number n) {
  DecimalDigits d;
  double v = n.value;
  if (v == 0 || !std::isfinite(v)) return d;
  d.negative = v < 0;
  int significant = n.kind == NumKind::Single ? 7 : n.kind == NumKind::Double ? 16 : 17;
  char buf[64];
  // Scientific form rounds the exact binary value to the digits asked for, as printf's
  // %e does (d.ddddde+XX), at a fraction of its cost: reports format every figure.
  const auto end = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific,
                                 significant - 1).ptr;
  *end = '\0';
  // The digits gathered and trimmed in place: a figure's few digits then fit the string
  // without a heap block, where sixteen gathered one by one would not.
  char digits[64];
  std::size_t count = 0;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits[count++] = *p;
  int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
  while (count > 0 && digits[count - 1] == '0') --count;
  d.digits.assign(digits, count);
  d.exponent = exp10 + 1;
  return d;
}

}  // namespace fd
