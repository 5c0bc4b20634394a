#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

TEST(Cp437, TableCoversAllBytes) {
  EXPECT_EQ(cp437_unicode[18], U'↕');
  EXPECT_EQ(cp437_unicode[1], U'☺');
  EXPECT_EQ(cp437_unicode[31], U'▼');
  EXPECT_EQ(cp437_unicode[127], U'⌂');
  EXPECT_EQ(cp437_unicode[0xB0], U'░');
  EXPECT_EQ(cp437_unicode[0xC9], U'╔');
  EXPECT_EQ(cp437_unicode[0xCD], U'═');
  EXPECT_EQ(cp437_unicode[0xDB], U'█');
  EXPECT_EQ(cp437_unicode[0xE1], U'ß');
  EXPECT_EQ(cp437_unicode[0xFE], U'■');
  EXPECT_EQ(cp437_unicode[0xFF], U'\u00A0');
}

TEST(Cp437, RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = cp437_to_utf8(all);
  // Bytes below 32 come back as themselves only when typed as ASCII controls; as glyphs they
  // go through the table.
  EXPECT_EQ(utf8_to_cp437(utf8), all);
}

// The whole-text conversion (a table) against the one-byte one (an encoder), appended
// after text already there.
TEST(Cp437, TextConvertsAsItsBytesDo) {
  std::string all, expected = "row\n";
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
    expected += cp437_char_to_utf8(static_cast<unsigned char>(b == 0 ? ' ' : b));
  }
  std::string out = "row\n";
  append_cp437_as_utf8(out, all);
  EXPECT_EQ(out, expected);
  EXPECT_EQ(cp437_to_utf8(all), expected.substr(4));
}

TEST(Cp437, LiteralConvertsAtCompileTime) {
  constexpr auto box = "╔═╗║é"_cp437;
  static_assert(box.view().size() == 5);
  EXPECT_EQ(std::string(box), "\xC9\xCD\xBB\xBA\x82");
  EXPECT_EQ(cp437_to_utf8(std::string(1, '\0')), " ");
  EXPECT_EQ(utf8_to_cp437("€"), "?");
}

}  // namespace
}  // namespace fd
