/*
 * Converts text between code page 437 and UTF-8 in both directions. Going out, whole texts copy
 * ready-made sequences from a table built at compile time, while a single byte is encoded when
 * asked for. Coming back, each UTF-8 sequence is decoded and its code point looked up in a table
 * built on first use; a character without a CP437 byte becomes '?'. Byte 0 goes out as a blank, so
 * it does not survive a round trip.
 */
#include "platform/cp437.h"

namespace fd {

namespace {
void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

// Reverse table built once; the constexpr search is for literals only.
struct Reverse {
  std::array<int, 0x2600> low{};  // covers every code point CP437 uses below U+2600
  Reverse() {
    low.fill(-1);
    // Counting down lets the lowest byte win should two share a code point; byte 0 is left to the
    // next loop. That loop then maps ASCII to itself, so the control character U+0001 and the
    // glyph of byte 1 both give byte 1.
    for (int b = 255; b >= 1; --b) {
      char32_t u = cp437_unicode[b];
      if (u < low.size()) low[u] = b;
    }
    for (int b = 0; b < 128; ++b) low[b] = b;
  }
  int find(char32_t u) const {
    if (u < low.size()) return low[u];
    return unicode_to_cp437(u);
  }
};
const Reverse& reverse() {
  static const Reverse r;
  return r;
}
}  // namespace

// Without glyphs, bytes 1 to 31 stay control characters, so a newline remains one; with glyphs
// they become the code page's pictures.
std::string cp437_char_to_utf8(unsigned char b, bool glyphs) {
  std::string out;
  if (b == 0)
    out.push_back(' ');
  else if (b < 32 && !glyphs)
    out.push_back(static_cast<char>(b));
  else
    append_utf8(out, cp437_unicode[b]);
  return out;
}

namespace {
// Each byte's UTF-8, made at compile time: the screen dump converts 2,000 cells at every
// end of a run. Every glyph of the code page lies below U+10000, so three bytes hold it.
struct Utf8Of {
  char bytes[3];
  unsigned char size;
};
constexpr std::array<Utf8Of, 256> utf8_table = [] {
  std::array<Utf8Of, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const char32_t u = b == 0 ? U' ' : cp437_unicode[static_cast<std::size_t>(b)];
    Utf8Of& e = t[static_cast<std::size_t>(b)];
    if (u < 0x80) {
      e = {{static_cast<char>(u), 0, 0}, 1};
    } else if (u < 0x800) {
      e = {{static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F)), 0}, 2};
    } else {
      e = {{static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
            static_cast<char>(0x80 | (u & 0x3F))},
           3};
    }
  }
  return t;
}();
}  // namespace

// Room for three bytes a character is made first, so each step can copy three without a test and
// advance by the real size; the next character overwrites the spare ones. For 'A' and 0xC9 on an
// empty string: 6 bytes reserved, 1 and 3 used, cut to 4.
void append_cp437_as_utf8(std::string& out, std::string_view cp437) {
  std::size_t at = out.size();
  out.resize(at + 3 * cp437.size());
  char* p = out.data();
  for (unsigned char b : cp437) {
    const Utf8Of& e = utf8_table[b];
    p[at] = e.bytes[0];
    p[at + 1] = e.bytes[1];
    p[at + 2] = e.bytes[2];
    at += e.size;
  }
  out.resize(at);
}

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  append_cp437_as_utf8(out, cp437);
  return out;
}

// For example C3 A9 gives (3 << 6) | 0x29 = 0xE9, which is byte 0x82. A byte that cannot start a
// sequence costs one '?', and a sequence cut off by the end of the text costs one for the whole
// rest.
std::string utf8_to_cp437(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t u;
    std::size_t len;
    if (c < 0x80)
      u = c, len = 1;
    else if ((c & 0xE0) == 0xC0)
      u = c & 0x1F, len = 2;
    else if ((c & 0xF0) == 0xE0)
      u = c & 0x0F, len = 3;
    else if ((c & 0xF8) == 0xF0)
      u = c & 0x07, len = 4;
    else {
      out += '?';
      ++i;
      continue;
    }
    if (i + len > s.size()) {
      out += '?';
      break;
    }
    for (std::size_t k = 1; k < len; ++k) u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    int b = reverse().find(u);
    out += b < 0 ? '?' : static_cast<char>(b);
    i += len;
  }
  return out;
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper_case(c);
  return out;
}

}  // namespace fd
