#include "platform/terminal/style.h"

#include "platform/screen.h"

namespace fd {

// Pair numbers are the PC's own: foreground * 8 + background, so pair 0 (fixed by curses
// as the default colours) is black on black and set with assume_default_colors.
CellStyle cell_style(std::uint8_t attr, ColourMode mode) {
  CellStyle s;
  int fg = attr_fg(attr), bg = attr_bg(attr);
  s.blink = attr_blink(attr);
  switch (mode) {
    case ColourMode::mono:
      s.bold = fg >= 8;
      s.reverse = bg != 0;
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
