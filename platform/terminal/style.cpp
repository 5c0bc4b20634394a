#include "platform/terminal/style.h"

#include "platform/screen.h"

namespace fd {

namespace {

// Brightness of the PC's sixteen colours (0.299 R + 0.587 G + 0.114 B of the VGA palette).
constexpr int pc_brightness[16] = {0, 19, 100, 119, 51, 70, 101, 170, 85, 104, 185, 204, 136, 155, 235, 255};

}  // namespace

// Pair numbers are the PC's own: foreground * 8 + background, so pair 0 (fixed by curses
// as the default colours) is black on black and set with assume_default_colors.
CellStyle cell_style(std::uint8_t attr, ColourMode mode) {
  CellStyle s;
  int fg = attr_fg(attr), bg = attr_bg(attr);
  s.blink = attr_blink(attr);
  switch (mode) {
    case ColourMode::mono:
      s.bold = fg >= 8;
      // A background brighter than the text is shown as reverse video. Testing for any
      // background would make a screen of white on blue reverse and its edit fields
      // (blue on white) reverse too, so the field could not be told from the screen.
      s.reverse = bg != 0 && pc_brightness[bg] >= pc_brightness[fg];
      break;
    case ColourMode::eight:
      s.bold = fg >= 8;
      s.fg = pc_to_curses_colour[fg & 7];
      s.bg = pc_to_curses_colour[bg];
      s.pair = (fg & 7) * 8 + bg;
      break;
    case ColourMode::sixteen:
      s.fg = pc_to_curses_colour[fg & 7] + (fg & 8);
      s.bg = pc_to_curses_colour[bg];
      s.pair = fg * 8 + bg;
      break;
  }
  return s;
}

int pair_count(ColourMode mode) {
  switch (mode) {
    case ColourMode::mono:
      return 1;
    case ColourMode::eight:
      return 64;
    case ColourMode::sixteen:
      return 128;
  }
  return 1;
}

}  // namespace fd
