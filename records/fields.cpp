/*
 * Moves text, 16-bit integers and MBF numbers between a record buffer and C++ values, at the
 * offset each field carries. Numbers go two ways: get and set convert through double, while stored
 * and store carry the raw bytes. The buffer must already reach past the field, since get and set
 * index it unchecked.
 */
#include "records/fields.h"

#include <algorithm>
#include <cmath>

#include "platform/failure.h"
#include "records/mbf.h"

namespace fd {

std::string used_part(std::string_view text) {
  // With no double space find gives npos and the whole text stays, a single trailing blank
  // included.
  std::size_t cut = text.find("  ");
  return std::string(text.substr(0, cut));
}

std::string fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::int16_t Int16Field::get(std::string_view buf) const {
  // Unsigned first, or a low byte above 127 would sign-extend over the high one: 80 00 must read
  // 128, not -128.
  auto lo = static_cast<unsigned char>(buf[offset]);
  auto hi = static_cast<unsigned char>(buf[offset + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

std::int16_t int16_of(double value) {
  double r = std::nearbyint(value);
  // Negated so that NaN fails too. The rounded value is tested: 32767.4 passes, 32767.5 becomes
  // 32768 and throws.
  if (!(r >= -32768 && r <= 32767)) throw Failure(failure::overflow, "int16 overflow");
  return static_cast<std::int16_t>(r);
}

void Int16Field::set(std::string& buf, double value) const {
  // Converted before either byte is written, so a throw leaves both alone.
  auto v = static_cast<std::uint16_t>(int16_of(value));
  buf[offset] = static_cast<char>(v & 0xFF);
  buf[offset + 1] = static_cast<char>(v >> 8);
}

double SingleField::get(std::string_view buf) const {
  return mbf_single_to_double(reinterpret_cast<const unsigned char*>(buf.data() + offset));
}

void SingleField::set(std::string& buf, double value) const {
  double_to_mbf_single(value, reinterpret_cast<unsigned char*>(buf.data() + offset));
}

double DoubleField::get(std::string_view buf) const {
  return mbf_double_to_double(reinterpret_cast<const unsigned char*>(buf.data() + offset));
}

void DoubleField::set(std::string& buf, double value) const {
  double_to_mbf_double(value, reinterpret_cast<unsigned char*>(buf.data() + offset));
}

namespace {
template <int Bytes>
Mbf<Bytes> stored_at(std::string_view buf, int offset) {
  return Mbf<Bytes>::of_bytes(buf.substr(static_cast<std::size_t>(offset), Bytes));
}
template <int Bytes>
void store_at(std::string& buf, int offset, const Mbf<Bytes>& value) {
  // No conversion, hence no rounding or overflow.
  std::copy(value.bytes.begin(), value.bytes.end(), buf.begin() + offset);
}
}  // namespace

MbfSingle SingleField::stored(std::string_view buf) const {
  return stored_at<4>(buf, offset);
}
void SingleField::store(std::string& buf, const MbfSingle& value) const {
  store_at(buf, offset, value);
}
MbfDouble DoubleField::stored(std::string_view buf) const {
  return stored_at<8>(buf, offset);
}
void DoubleField::store(std::string& buf, const MbfDouble& value) const {
  store_at(buf, offset, value);
}

}  // namespace fd
