#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/failure.h"
#include "records/number.h"

namespace fd {

namespace {

// Significant digits a kind can show in fixed notation; an int16 always fits.
int precision(NumKind kind) {
  switch (kind) {
    case NumKind::Single:
      return 7;
    case NumKind::Double:
      return 16;
    case NumKind::Int16:
      break;
  }
  return INT_MAX;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string number_to_text(Number n) {
  // A whole number of at most six digits shows all of them in every kind: its digits are
  // written straight from the integer (counters, record and page numbers).
  if (n.value != 0 && std::fabs(n.value) < 1e6 && n.value == std::trunc(n.value)) {
    char buf[8];
    char* end = buf + sizeof buf;
    char* p = end;
    for (auto w = static_cast<long>(std::fabs(n.value)); w > 0; w /= 10)
      *--p = static_cast<char>('0' + w % 10);
    *--p = n.value < 0 ? '-' : ' ';
    return std::string(p, end);
  }
  // A single nearest to a whole number of cents below 100,000 (a balance) shows those
  // cents: float spacing there is under half a unit of its seventh digit, so its seven
  // digits are the cents' own, trailing zeros dropped.
  if (n.kind == NumKind::Single && std::fabs(n.value) < 1e5) {
    const long long cents = std::llround(n.value * 100);
    if (cents != 0 && static_cast<double>(static_cast<float>(cents) / 100.0f) == n.value) {
      char buf[16];
      char* end = buf + sizeof buf;
      long long c = cents < 0 ? -cents : cents;
      char* p = end;
      if (c % 100 != 0) {
        const bool tenths_only = c % 10 == 0;
        if (!tenths_only) *--p = static_cast<char>('0' + c % 10);
        *--p = static_cast<char>('0' + c / 10 % 10);
        *--p = '.';
      }
      for (long long w = c / 100; w > 0; w /= 10) *--p = static_cast<char>('0' + w % 10);
      *--p = cents < 0 ? '-' : ' ';
      return std::string(p, end);
    }
  }
  DecimalDigits d = decimal_digits(n);
  std::string out = d.negative ? "-" : " ";
  if (d.digits.empty()) return out + "0";
  const std::string& digits = d.digits;
  int count = static_cast<int>(digits.size());
  int exponent = d.exponent;  // value = 0.digits x 10^exponent
  int limit = precision(n.kind);
  bool fixed = exponent >= 1 ? exponent <= limit : count - exponent <= limit;
  if (fixed) {
    if (exponent >= count) {
      out += digits;
      out.append(exponent - count, '0');
    } else if (exponent >= 1) {
      out += digits.substr(0, exponent);
      out += '.';
      out += digits.substr(exponent);
    } else {
      out += '.';
      out.append(-exponent, '0');
      out += digits;
    }
    return out;
  }
  // d.ddd E±xx (D±xx for a double, as BASIC writes them): one digit before the point,
  // at least two exponent digits.
  out += digits[0];
  if (count > 1) {
    out += '.';
    out += digits.substr(1);
  }
  int power = exponent - 1;
  out += n.kind == NumKind::Double ? 'D' : 'E';
  out += power < 0 ? '-' : '+';
  std::string e = std::to_string(std::abs(power));
  if (e.size() < 2) out += '0';
  out += e;
  return out;
}

double text_to_number(std::string_view text) {
  std::size_t i = 0;
  // Fields that were never written hold NULs; treat them like the padding spaces.
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\0')) ++i;
  {
    // The common case, a whole number of a few digits (a date part, a field number),
    // is exact without the general conversion.
    std::size_t j = i;
    const bool minus = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t first = j;
    double whole = 0;
    for (; j < text.size() && j - first < 15 && is_digit(text[j]); ++j) whole = whole * 10 + (text[j] - '0');
    if (j > first && (j == text.size() || (!is_digit(text[j]) && text[j] != '.')))
      return minus ? -whole : whole;
  }
  std::string clean;  // sign, digits and point only, for a locale-free conversion
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') clean += '-';
    ++i;
  }
  bool any_digit = false;
  bool whole_part = false;  // a nonzero digit before the point
  for (; i < text.size() && is_digit(text[i]); ++i) {
    clean += text[i];
    any_digit = true;
    whole_part = whole_part || text[i] != '0';
  }
  if (i < text.size() && text[i] == '.') {
    clean += '.';
    for (++i; i < text.size() && is_digit(text[i]); ++i) {
      clean += text[i];
      any_digit = true;
    }
  }
  if (!any_digit) return 0;
  double value = 0;
  auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Only hundreds of digits get here: too many before the point cannot be held,
    // too many zeros after it are as good as nothing.
    if (whole_part) throw Failure(failure::overflow, "number text overflow");
    return 0;
  }
  return value;
}

}  // namespace fd
