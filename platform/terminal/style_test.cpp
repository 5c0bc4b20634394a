#include "platform/terminal/style.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "platform/screen.h"

namespace fd {
namespace {

struct StyleCase {
  int fg, bg;
  ColourMode mode;
  CellStyle style;
};

TEST(TerminalStyle, PcAttributesOnEachKindOfTerminal) {
  using enum ColourMode;
  const StyleCase cases[] = {
      // fg  bg  mode       curses fg, bg, pair, bold, blink, reverse
      {7, 0, sixteen, {COLOR_WHITE, COLOR_BLACK, 56, false, false, false}},
      {1, 0, sixteen, {COLOR_BLUE, COLOR_BLACK, 8, false, false, false}},
      {6, 1, sixteen, {COLOR_YELLOW, COLOR_BLUE, 49, false, false, false}},
      {14, 1, sixteen, {COLOR_YELLOW + 8, COLOR_BLUE, 113, false, false, false}},
      {12, 4, sixteen, {COLOR_RED + 8, COLOR_RED, 100, false, false, false}},
      {0, 7, sixteen, {COLOR_BLACK, COLOR_WHITE, 7, false, false, false}},
      {0, 3, sixteen, {COLOR_BLACK, COLOR_CYAN, 3, false, false, false}},
      {15, 7, sixteen, {COLOR_WHITE + 8, COLOR_WHITE, 127, false, false, false}},
      {16 + 0, 7, sixteen, {COLOR_BLACK, COLOR_WHITE, 7, false, true, false}},  // the editor's cursor cell
      {14, 1, eight, {COLOR_YELLOW, COLOR_BLUE, 49, true, false, false}},
      {8, 0, eight, {COLOR_BLACK, COLOR_BLACK, 0, true, false, false}},
      {16 + 2, 5, eight, {COLOR_GREEN, COLOR_MAGENTA, 21, false, true, false}},
      // monochrome: a background brighter than the text is reverse video
      {7, 0, mono, {7, 0, 0, false, false, false}},
      {0, 7, mono, {7, 0, 0, false, false, true}},
      {1, 3, mono, {7, 0, 0, false, false, true}},
      {15, 0, mono, {7, 0, 0, true, false, false}},
      {16 + 0, 7, mono, {7, 0, 0, false, true, true}},
      {7, 1, mono, {7, 0, 0, false, false, false}},  // the demo's white on blue
      {1, 7, mono, {7, 0, 0, false, false, true}},   // and its edit field
      {14, 1, mono, {7, 0, 0, true, false, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cell_style(make_attr(c.fg, c.bg), c.mode), c.style)
        << "fg " << c.fg << " bg " << c.bg << " mode " << static_cast<int>(c.mode);
}

// The editor shows a field in the screen's colours swapped: without colours it must
// still look different from the text around it.
TEST(TerminalStyle, MonochromeEditFieldStandsOutFromTheScreenInEveryColourSetting) {
  for (int fg = 0; fg < 16; ++fg)
    for (int bg = 0; bg < 8; ++bg) {
      if (fg == bg) continue;  // equal colours are replaced by 7 on 0 at start-up
      CellStyle screen = cell_style(make_attr(fg, bg), ColourMode::mono);
      CellStyle field = cell_style(make_attr(bg, fg), ColourMode::mono);
      EXPECT_TRUE(screen.reverse != field.reverse || screen.bold != field.bold)
          << "normal colours " << fg << " on " << bg;
    }
}

TEST(TerminalStyle, EveryPairIsUsedForOneColourCombinationOnly) {
  for (ColourMode mode : {ColourMode::eight, ColourMode::sixteen}) {
    std::vector<std::pair<int, int>> colours(pair_count(mode), {-1, -1});
    for (int a = 0; a < 256; ++a) {
      CellStyle s = cell_style(static_cast<std::uint8_t>(a), mode);
      ASSERT_GE(s.pair, 0);
      ASSERT_LT(s.pair, pair_count(mode));
      auto& seen = colours[s.pair];
      if (seen.first < 0) seen = {s.fg, s.bg};
      EXPECT_EQ(seen, std::make_pair(s.fg, s.bg)) << "attribute " << a;
    }
    // Pair 0 cannot be set like the others; it must be black on black.
    EXPECT_EQ(colours[0], std::make_pair(COLOR_BLACK, COLOR_BLACK));
  }
}

}  // namespace
}  // namespace fd
