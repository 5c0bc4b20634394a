#pragma once
// Field views over a record buffer (read from any view of its bytes: a record, or its
// place in a whole-file image). A layout is a table of these, written once per
// file format; several tables may cut the same buffer differently.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"  // upper_case
#include "records/mbf.h"

namespace fd {

// The used part of a stored text: everything before its first double space.
std::string used_part(std::string_view text);
// Left-justified, space-padded, cut to width: how a typed text is stored.
std::string fit(std::string_view text, std::size_t width);

// An MBF number as a record holds it: its bytes, so a number decoded from an old file
// goes back bit for bit (a double's fraction bits beyond an IEEE double's, a zero whose
// fraction bytes are not zero, four spaces where nothing was ever written). Made from
// a double it is that double as its field stores it (overflow: failure 6).
template <int Bytes>
struct Mbf {
  std::array<unsigned char, Bytes> bytes{};  // all zero: the number 0

  Mbf() = default;
  Mbf(double value) {  // NOLINT(google-explicit-constructor): a number where one is stored
    if constexpr (Bytes == 4)
      double_to_mbf_single(value, bytes.data());
    else
      double_to_mbf_double(value, bytes.data());
  }
  static Mbf of_bytes(std::string_view stored) {
    Mbf m;
    // Bounded by the array first: GCC's -O3 otherwise sees a write past it.
    for (std::size_t i = 0; i < m.bytes.size(); ++i)
      if (i < stored.size()) m.bytes[i] = static_cast<unsigned char>(stored[i]);
    return m;
  }
  double value() const {
    if constexpr (Bytes == 4)
      return mbf_single_to_double(bytes.data());
    else
      return mbf_double_to_double(bytes.data());
  }
  friend bool operator==(const Mbf&, const Mbf&) = default;
};
using MbfSingle = Mbf<4>;
using MbfDouble = Mbf<8>;

struct TextField {
  int offset;
  int width;
  std::string get(std::string_view buf) const { return std::string(buf.substr(offset, width)); }
  // The field's bytes in place (valid while `buf` is).
  std::string_view view(std::string_view buf) const { return buf.substr(offset, width); }
  void set(std::string& buf, std::string_view value) const { buf.replace(offset, width, fit(value, width)); }
};

// A number as an int16 field stores it: rounded to nearest, halves to even, as the old
// runtime did; outside -32768..32767 an overflow (failure 6).
std::int16_t int16_of(double value);

struct Int16Field {
  int offset;
  std::int16_t get(std::string_view buf) const;
  // A value outside -32768..32767 is an overflow (failure 6); the field keeps its bytes.
  void set(std::string& buf, double value) const;
};

struct SingleField {
  int offset;
  double get(std::string_view buf) const;
  void set(std::string& buf, double value) const;  // overflow: failure 6, bytes unchanged
  // The stored bytes themselves (records as values).
  MbfSingle stored(std::string_view buf) const;
  void store(std::string& buf, const MbfSingle& value) const;
};

struct DoubleField {
  int offset;
  double get(std::string_view buf) const;
  void set(std::string& buf, double value) const;
  MbfDouble stored(std::string_view buf) const;
  void store(std::string& buf, const MbfDouble& value) const;
};

// An unsigned byte (degree days).
struct ByteField {
  int offset;
  int get(std::string_view buf) const { return static_cast<unsigned char>(buf[offset]); }
  void set(std::string& buf, int v) const { buf[offset] = static_cast<char>(v); }
};

}  // namespace fd
