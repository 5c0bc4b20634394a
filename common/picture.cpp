#include "common/picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "platform/failure.h"

namespace fd {

namespace {

enum class ElementKind { Literal, Numeric, FixedText, WholeText };

struct Element {
  ElementKind kind = ElementKind::Literal;
  std::size_t length = 1;
};

struct NumericField {
  std::size_t length = 0;
  int positions = 0;  // every "#", "," and "$" before the point
  int decimals = 0;   // "#" after the point
  bool point = false;
  bool grouped = false;
  bool dollar = false;
};

bool numeric_field_starts(std::string_view pic, std::size_t pos) {
  if (pic[pos] == '#') return true;
  // A field may begin at its point (".##" has no positions before it).
  if (pic.substr(pos, 2) == ".#") return true;
  return pic.substr(pos, 3) == "$$#";
}

// Caller has checked numeric_field_starts.
NumericField scan_numeric_field(std::string_view pic, std::size_t pos) {
  NumericField f;
  std::size_t i = pos;
  if (pic[i] == '$') {
    f.dollar = true;
    f.positions = 2;
    i += 2;
  }
  for (; i < pic.size(); ++i) {
    char c = pic[i];
    if (c == '#') {
      (f.point ? f.decimals : f.positions)++;
    } else if (c == ',' && !f.point) {
      f.grouped = true;
      f.positions++;
    } else if (c == '.' && !f.point) {
      f.point = true;
    } else {
      break;
    }
  }
  f.length = i - pos;
  return f;
}

Element scan_element(std::string_view pic, std::size_t pos) {
  char c = pic[pos];
  if (numeric_field_starts(pic, pos)) return {ElementKind::Numeric, scan_numeric_field(pic, pos).length};
  if (c == '&') return {ElementKind::WholeText, 1};
  if (c == '\\') {
    std::size_t j = pos + 1;
    while (j < pic.size() && pic[j] == ' ') ++j;
    if (j < pic.size() && pic[j] == '\\') return {ElementKind::FixedText, j - pos + 1};
  }
  return {ElementKind::Literal, 1};
}

// Adds one to a string of decimal digits ("" counts as 0).
void increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// |value| x 10^decimals rounded, as digits split at the point: the integer part without
// leading zeros ("" for none) and the fraction padded to `decimals` digits.
struct Scaled {
  bool negative = false;
  char buf[48];
  std::string slow;  // the digits when they did not fit the buffer
  std::string_view integer, fraction;
};

// A value that is the nearest double (or single) to a whole number of cents prints as
// those cents: its digits at the kind's precision lie within a unit of their last place of
// the cents, far inside half a cent for the magnitudes allowed here, so rounding them to
// two decimals gives the cents back. Most figures of the reports are such amounts. A
// double a few units of its last place off the cents (a sum, or cents rounded in two
// parts above 10,000) is within a millionth of them: its 16 digits (a unit of at most
// 0.00001 here) still round to the cents. Not a value that rounds to no cents at all:
// a negative one keeps its sign ("-0.00") as its digits give it.
bool exact_cents(Number n, long long& cents) {
  const double v = n.value;
  if (!(std::fabs(v) < (n.kind == NumKind::Single ? 1e4 : 1e11))) return false;
  cents = std::llround(v * 100);
  if (n.kind == NumKind::Single)
    return static_cast<double>(static_cast<float>(cents) / 100.0f) == v;
  const double off = std::fabs(static_cast<double>(cents) / 100.0 - v);
  return off == 0 || (cents != 0 && off < 1e-6);
}

// Digits of the integer part of `whole` (> 0) written backwards from `end`.
char* integer_digits(unsigned long long whole, char* end) {
  do {
    *--end = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  return end;
}

void scale(const NumericField& f, Number n, Scaled& s) {
  long long cents;
  if (f.decimals == 2 && exact_cents(n, cents)) {
    s.negative = cents < 0;
    const unsigned long long c = s.negative ? 0ULL - static_cast<unsigned long long>(cents) : cents;
    char* end = s.buf + sizeof s.buf;
    end[-1] = static_cast<char>('0' + c % 10);
    end[-2] = static_cast<char>('0' + c / 10 % 10);
    s.fraction = std::string_view(end - 2, 2);
    char* start = c >= 100 ? integer_digits(c / 100, end - 2) : end - 2;
    s.integer = std::string_view(start, static_cast<std::size_t>(end - 2 - start));
    return;
  }
  // A whole number of at most six digits in a field without decimals: its own digits in
  // every kind (the chart scales, counts).
  const double v = n.value;
  if (f.decimals == 0 && v != 0 && std::fabs(v) < 1e6 && v == std::trunc(v)) {
    s.negative = v < 0;
    char* end = s.buf + sizeof s.buf;
    char* start = integer_digits(static_cast<unsigned long long>(std::fabs(v)), end);
    s.integer = std::string_view(start, static_cast<std::size_t>(end - start));
    s.fraction = {};
    return;
  }
  // Round the decimal digits of the value at its own precision, not the binary value:
  // a single 2.675 is 2.675000 to its user and must round up.
  DecimalDigits dd = decimal_digits(n);
  const std::string& digits = dd.digits;                    // value = 0.digits x 10^exponent
  long kept = static_cast<long>(dd.exponent) + f.decimals;  // digits left of the scaled point
  std::string& scaled = s.slow;  // |value| x 10^decimals, rounded, without leading zeros
  if (!digits.empty() && kept >= 0) {
    auto k = static_cast<std::size_t>(kept);
    if (k >= digits.size()) {
      scaled = digits + std::string(k - digits.size(), '0');
    } else {
      scaled = digits.substr(0, k);
      if (digits[k] >= '5') increment(scaled);  // halves away from zero
    }
  }
  // A negative value keeps its sign even when it rounds to zero ("-0.00"), as the
  // classic formatter does.
  s.negative = dd.negative;
  auto dec = static_cast<std::size_t>(f.decimals);
  if (scaled.size() < dec) scaled.insert(0, dec - scaled.size(), '0');
  s.integer = std::string_view(scaled).substr(0, scaled.size() - dec);
  s.fraction = std::string_view(scaled).substr(scaled.size() - dec);
}

void append_grouped(std::string& out, std::string_view digits) {
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
}

void append_number(std::string& out, const NumericField& f, Number n) {
  Scaled s;
  scale(f, n, s);
  const std::size_t prefix = (s.negative ? 1 : 0) + (f.dollar ? 1 : 0);
  const std::size_t whole = s.integer.empty() ? 1 : s.integer.size() + (f.grouped ? (s.integer.size() - 1) / 3 : 0);
  auto positions = static_cast<std::size_t>(f.positions);
  std::size_t lead = prefix + whole;
  // The "0" of a zero integer part yields when the positions cannot hold it ("#.##" -0.5).
  const bool zero_yields = lead > positions && s.integer.empty() && f.point && prefix <= positions;
  if (zero_yields) lead = prefix;
  if (lead > positions) {
    out += '%';  // nothing is cut
  } else {
    out.append(positions - lead, ' ');
  }
  if (s.negative) out += '-';
  if (f.dollar) out += '$';
  if (!zero_yields || lead > positions) {
    if (s.integer.empty())
      out += '0';
    else if (f.grouped)
      append_grouped(out, s.integer);
    else
      out += s.integer;
  }
  if (f.point) {
    out += '.';
    out += s.fraction;
  }
}

// A picture scanned once: its elements in order, each numeric field with its layout.
struct ScannedElement {
  ElementKind kind;
  std::size_t at, length;
  NumericField numeric;
};

struct ScannedPicture {
  std::string picture;
  std::vector<ScannedElement> elements;
  bool has_field = false;
};

ScannedPicture scan_picture(std::string_view picture) {
  ScannedPicture p;
  p.picture = picture;
  for (std::size_t pos = 0; pos < picture.size();) {
    ScannedElement e{ElementKind::Literal, pos, 1, {}};
    if (numeric_field_starts(picture, pos)) {
      e.kind = ElementKind::Numeric;
      e.numeric = scan_numeric_field(picture, pos);
      e.length = e.numeric.length;
    } else {
      Element plain = scan_element(picture, pos);
      e.kind = plain.kind;
      e.length = plain.length;
    }
    p.has_field = p.has_field || e.kind != ElementKind::Literal;
    p.elements.push_back(e);
    pos += e.length;
  }
  return p;
}

[[noreturn]] void mismatch(const char* what) {
  throw Failure(failure::invalid_argument, what);
}

// The reports print every line through a handful of pictures: each is scanned once.
const ScannedPicture& scanned(std::string_view picture) {
  static std::vector<std::unique_ptr<ScannedPicture>> known;
  for (const auto& p : known)
    if (p->picture == picture) return *p;
  constexpr std::size_t most = 64;  // a program that makes up pictures cannot grow this
  if (known.size() == most) known.erase(known.begin());
  known.push_back(std::make_unique<ScannedPicture>(scan_picture(picture)));
  return *known.back();
}

}  // namespace

std::string format_numeric_field(std::string_view field, Number n) {
  if (field.empty() || !numeric_field_starts(field, 0)) mismatch("not a numeric field");
  NumericField f = scan_numeric_field(field, 0);
  if (f.length != field.size()) mismatch("not a single numeric field");
  std::string out;
  append_number(out, f, n);
  return out;
}

void append_picture(std::string& out, std::string_view picture, std::span<const PrintRef> items) {
  const ScannedPicture& p = scanned(picture);
  // Without a field the picture would repeat for ever.
  if (!items.empty() && !p.has_field) mismatch("picture without a field");
  std::size_t next = 0;
  for (std::size_t e = 0;; ++e) {
    if (e == p.elements.size()) {
      if (next == items.size()) break;
      e = 0;
    }
    const ScannedElement& element = p.elements[e];
    if (element.kind == ElementKind::Literal) {
      out += picture[element.at];
      continue;
    }
    if (next == items.size()) break;
    const PrintRef& item = items[next++];
    if (element.kind == ElementKind::Numeric) {
      const Number* n = std::get_if<Number>(&item);
      if (!n) mismatch("text for a numeric field");
      append_number(out, element.numeric, *n);
    } else {
      const std::string_view* s = std::get_if<std::string_view>(&item);
      if (!s) mismatch("number for a text field");
      if (element.kind == ElementKind::WholeText) {
        out += *s;
      } else {
        const std::size_t n = std::min(s->size(), element.length);
        out += s->substr(0, n);
        out.append(element.length - n, ' ');
      }
    }
  }
}

std::string format_picture(std::string_view picture, const std::vector<PrintValue>& items) {
  std::vector<PrintRef> refs;
  refs.reserve(items.size());
  for (const PrintValue& v : items) {
    if (const auto* s = std::get_if<std::string>(&v))
      refs.emplace_back(std::string_view(*s));
    else
      refs.emplace_back(std::get<Number>(v));
  }
  std::string out;
  append_picture(out, picture, refs);
  return out;
}

}  // namespace fd
