#pragma once
// Field views over a record buffer. A layout is a table of these, written once per
// file format; several tables may cut the same buffer differently.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp437.h"  // upper_case

namespace fd {

// The used part of a stored text: everything before its first double space.
std::string used_part(std::string_view text);
// Left-justified, space-padded, cut to width: how a typed text is stored.
std::string fit(std::string_view text, std::size_t width);

struct TextField {
  int offset;
  int width;
  std::string get(const std::string& buf) const { return buf.substr(offset, width); }
  void set(std::string& buf, std::string_view value) const { buf.replace(offset, width, fit(value, width)); }
};

struct Int16Field {
  int offset;
  std::int16_t get(const std::string& buf) const;
  // A value outside -32768..32767 is an overflow (failure 6); the field keeps its bytes.
  void set(std::string& buf, double value) const;
};

struct SingleField {
  int offset;
  double get(const std::string& buf) const;
  void set(std::string& buf, double value) const;  // overflow: failure 6, bytes unchanged
};

struct DoubleField {
  int offset;
  double get(const std::string& buf) const;
  void set(std::string& buf, double value) const;
};

// An unsigned byte (degree days).
struct ByteField {
  int offset;
  int get(const std::string& buf) const { return static_cast<unsigned char>(buf[offset]); }
  void set(std::string& buf, int v) const { buf[offset] = static_cast<char>(v); }
};

}  // namespace fd
