/*
 * Converts between record bytes and values: texts cut and padded with spaces, integers low byte
 * first, singles and doubles through the MBF routines.
 */
#include "records/fields.h"

#include <cmath>

#include "platform/failure.h"
#include "records/mbf.h"

namespace fd {

std::string used_part(std::string_view text) {
  // Without a double space, find gives npos and the whole text is kept; "AB C  D" gives "AB C".
  std::size_t cut = text.find("  ");
  return std::string(text.substr(0, cut));
}

std::string fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::int16_t Int16Field::get(const std::string& buf) const {
  auto lo = static_cast<unsigned char>(buf[offset]);
  auto hi = static_cast<unsigned char>(buf[offset + 1]);
  // The cast to signed comes last: bytes FF FF give 65535 and so -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

void Int16Field::set(std::string& buf, double value) const {
  // Integer stores round to nearest, halves to even, as the old runtime did.
  double r = std::nearbyint(value);
  // Tested after rounding and before the bytes are touched: 32767.4 is stored as 32767, while
  // 32767.5 rounds to 32768 and throws. The negated form also refuses NaN.
  if (!(r >= -32768 && r <= 32767)) throw Failure(failure::overflow, "int16 overflow");
  auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(r));
  buf[offset] = static_cast<char>(v & 0xFF);
  buf[offset + 1] = static_cast<char>(v >> 8);
}

double SingleField::get(const std::string& buf) const {
  return mbf_single_to_double(reinterpret_cast<const unsigned char*>(buf.data() + offset));
}

void SingleField::set(std::string& buf, double value) const {
  double_to_mbf_single(value, reinterpret_cast<unsigned char*>(buf.data() + offset));
}

double DoubleField::get(const std::string& buf) const {
  return mbf_double_to_double(reinterpret_cast<const unsigned char*>(buf.data() + offset));
}

void DoubleField::set(std::string& buf, double value) const {
  double_to_mbf_double(value, reinterpret_cast<unsigned char*>(buf.data() + offset));
}

}  // namespace fd
