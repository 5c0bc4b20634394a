#pragma once
// How a PC text attribute is shown on a curses terminal.
#include <cstdint>

namespace fd {

enum class ColourMode {
  mono,     // no colours: a background brighter than the text shows as reverse video
  eight,    // 8 colours: the bright half is bold
  sixteen,  // colours 8-15 exist
};

struct CellStyle {
  int fg = 7, bg = 0;  // curses colour numbers
  int pair = 0;        // colour pair holding fg on bg (0 in mono)
  bool bold = false, blink = false, reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// The PC orders its colours blue-green-red, curses red-green-blue.
inline constexpr int pc_to_curses_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

CellStyle cell_style(std::uint8_t attr, ColourMode mode);

// Colour pairs cell_style() uses: 0 .. pair_count - 1.
int pair_count(ColourMode mode);

}  // namespace fd
