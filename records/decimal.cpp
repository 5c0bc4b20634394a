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
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  int exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  d.digits = digits;
  d.exponent = exp10 + 1;
  return d;
}

}  // namespace fd
