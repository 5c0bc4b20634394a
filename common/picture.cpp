#include "common/picture.h"

#include <algorithm>
#include <cstddef>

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

std::string group_thousands(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string format_number(const NumericField& f, Number n) {
  // Round the decimal digits of the value at its own precision, not the binary value:
  // a single 2.675 is 2.675000 to its user and must round up.
  DecimalDigits dd = decimal_digits(n);
  const std::string& digits = dd.digits;                    // value = 0.digits x 10^exponent
  long kept = static_cast<long>(dd.exponent) + f.decimals;  // digits left of the scaled point
  std::string scaled;  // |value| x 10^decimals, rounded, without leading zeros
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
  bool negative = dd.negative;

  auto dec = static_cast<std::size_t>(f.decimals);
  std::string integer = scaled.size() > dec ? scaled.substr(0, scaled.size() - dec) : "";
  std::string fraction = scaled.size() > dec ? scaled.substr(scaled.size() - dec) : scaled;
  fraction.insert(0, dec - fraction.size(), '0');

  std::string prefix = std::string(negative ? "-" : "") + (f.dollar ? "$" : "");
  std::string tail = f.point ? "." + fraction : "";
  std::string whole = integer.empty() ? "0" : f.grouped ? group_thousands(integer) : integer;
  std::string lead = prefix + whole;
  auto positions = static_cast<std::size_t>(f.positions);
  // The "0" of a zero integer part yields when the positions cannot hold it ("#.##" -0.5).
  if (lead.size() > positions && integer.empty() && f.point && prefix.size() <= positions) lead = prefix;
  if (lead.size() > positions) return "%" + prefix + whole + tail;  // nothing is cut
  return std::string(positions - lead.size(), ' ') + lead + tail;
}

[[noreturn]] void mismatch(const char* what) {
  throw Failure(failure::invalid_argument, what);
}

}  // namespace

std::string format_numeric_field(std::string_view field, Number n) {
  if (field.empty() || !numeric_field_starts(field, 0)) mismatch("not a numeric field");
  NumericField f = scan_numeric_field(field, 0);
  if (f.length != field.size()) mismatch("not a single numeric field");
  return format_number(f, n);
}

std::string format_picture(std::string_view picture, const std::vector<PrintValue>& items) {
  std::string out;
  std::size_t next = 0;
  if (!items.empty()) {
    bool has_field = false;
    for (std::size_t pos = 0; pos < picture.size() && !has_field;) {
      Element e = scan_element(picture, pos);
      has_field = e.kind != ElementKind::Literal;
      pos += e.length;
    }
    // Without a field the picture would repeat for ever.
    if (!has_field) mismatch("picture without a field");
  }
  std::size_t pos = 0;
  while (true) {
    if (pos >= picture.size()) {
      if (next == items.size()) break;
      pos = 0;
    }
    Element e = scan_element(picture, pos);
    if (e.kind == ElementKind::Literal) {
      out += picture[pos];
      ++pos;
      continue;
    }
    if (next == items.size()) break;
    const PrintValue& item = items[next++];
    std::string_view field = picture.substr(pos, e.length);
    if (e.kind == ElementKind::Numeric) {
      const Number* n = std::get_if<Number>(&item);
      if (!n) mismatch("text for a numeric field");
      out += format_numeric_field(field, *n);
    } else {
      const std::string* s = std::get_if<std::string>(&item);
      if (!s) mismatch("number for a text field");
      if (e.kind == ElementKind::WholeText) {
        out += *s;
      } else {
        out += s->substr(0, std::min(s->size(), e.length));
        out.append(e.length - std::min(s->size(), e.length), ' ');
      }
    }
    pos += e.length;
  }
  return out;
}

}  // namespace fd
