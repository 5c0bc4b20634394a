#pragma once
// The 80 x 25 text screen: the cell buffer is the one truth. A terminal only presents
// it; tests read it back. Rows and columns are 1-based as on the PC.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fd {

inline constexpr int screen_rows = 25;
inline constexpr int screen_cols = 80;

// The PC text attribute: bits 0-3 foreground, 4-6 background, 7 blink.
inline constexpr std::uint8_t make_attr(int fg, int bg) {
  int blink = fg >= 16 ? 0x80 : 0;
  return static_cast<std::uint8_t>(blink | ((bg & 7) << 4) | (fg & 15));
}
inline constexpr int attr_fg(std::uint8_t a) {
  return a & 15;
}
inline constexpr int attr_bg(std::uint8_t a) {
  return (a >> 4) & 7;
}
inline constexpr bool attr_blink(std::uint8_t a) {
  return (a & 0x80) != 0;
}

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = make_attr(7, 0);
};

// Told now and then while the buffer keeps changing, so that a long run that reads no
// key (a rebuild, a printed report) still shows its progress on a terminal.
class ScreenWatcher {
 public:
  virtual ~ScreenWatcher() = default;
  virtual void screen_busy() = 0;
};

class Screen {
 public:
  Screen() { clear(); }

  // Colours for everything written from now on: foreground 0-15 (+16 blinks), background 0-7.
  void set_colour(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  std::uint8_t attr() const { return make_attr(fg_, bg_); }

  Cell cell(int row, int col) const;
  // Out-of-range positions are ignored, as the hardware would not show them.
  void put(int row, int col, std::uint8_t ch) { put(row, col, ch, attr()); }
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr);
  // A run of bytes from `col` on, in the current colours: one call for a row's text.
  void put_text(int row, int col, std::string_view bytes);
  // `count` cells of one row as they stand, and cells put back with their own colours:
  // what a saved part of the screen is read and given back by. Cells off the screen are
  // read as blanks and not put back.
  void copy_cells(int row, int col, int count, Cell* to) const;
  void put_cells(int row, int col, const Cell* from, int count);

  void clear();      // all 25 rows in the current colours; cursor to 1,1
  void scroll_up();  // rows 1-24 up one; row 24 blank in the current colours; row 25 stays

  void set_cursor(int row, int col);
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void show_cursor(bool on) { cursor_visible_ = on; }
  bool cursor_visible() const { return cursor_visible_; }

  void beep() { ++beeps_; }
  long beeps() const { return beeps_; }

  std::string row_text(int row) const;  // the 80 CP437 bytes of a row
  std::string text(int row, int col, int len) const;

  // Counts changes of the cells (a write that leaves them as they were is none; the
  // cursor is not counted), so a presenter can tell whether to redraw them.
  std::uint64_t version() const { return version_; }
  void watch(ScreenWatcher* watcher) { watcher_ = watcher; }

 private:
  void changed() {
    if ((++version_ & 1023) == 0 && watcher_) watcher_->screen_busy();
  }
  std::array<std::array<Cell, screen_cols>, screen_rows> cells_{};
  int fg_ = 7, bg_ = 0;
  int cursor_row_ = 1, cursor_col_ = 1;
  bool cursor_visible_ = false;
  long beeps_ = 0;
  std::uint64_t version_ = 0;
  ScreenWatcher* watcher_ = nullptr;
};

}  // namespace fd
