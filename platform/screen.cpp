#include "platform/screen.h"

#include <algorithm>
#include <cstring>

namespace fd {

// Runs of cells are compared and copied as bytes.
static_assert(sizeof(Cell) == 2);

void Screen::set_colour(int fg, int bg) {
  fg_ = fg & 31;
  bg_ = bg & 7;
}

Cell Screen::cell(int row, int col) const {
  if (row < 1 || row > screen_rows || col < 1 || col > screen_cols) return {};
  return cells_[row - 1][col - 1];
}

void Screen::put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
  if (row < 1 || row > screen_rows || col < 1 || col > screen_cols) return;
  Cell& cell = cells_[row - 1][col - 1];
  if (cell.ch == ch && cell.attr == attr) return;
  cell = {ch, attr};
  changed();
}

void Screen::put_text(int row, int col, std::string_view bytes) {
  if (row < 1 || row > screen_rows) return;
  // The part of the run that lands on the row: columns first..last.
  const long start = col;
  const long first = std::max(start, 1L);
  const long last = std::min(start + static_cast<long>(bytes.size()) - 1, static_cast<long>(screen_cols));
  if (first > last) return;
  const std::uint8_t a = attr();
  std::array<Cell, screen_cols> run;
  const auto n = static_cast<std::size_t>(last - first + 1);
  for (std::size_t i = 0; i < n; ++i)
    run[i] = {static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(first - start) + i]), a};
  Cell* at = &cells_[row - 1][static_cast<std::size_t>(first - 1)];
  if (std::memcmp(at, run.data(), n * sizeof(Cell)) == 0) return;
  std::memcpy(at, run.data(), n * sizeof(Cell));
  changed();
}

void Screen::clear() {
  // One row filled, the others copied from it: a cell at a time was most of a clear.
  cells_[0].fill({' ', attr()});
  for (std::size_t r = 1; r < cells_.size(); ++r) cells_[r] = cells_[0];
  cursor_row_ = cursor_col_ = 1;
  changed();
}

void Screen::scroll_up() {
  for (int r = 0; r < 23; ++r) cells_[r] = cells_[r + 1];
  cells_[23].fill({' ', attr()});
  changed();
}

void Screen::set_cursor(int row, int col) {
  // No change of the cells: a presenter places the cursor from its position.
  cursor_row_ = row < 1 ? 1 : row > screen_rows ? screen_rows : row;
  cursor_col_ = col < 1 ? 1 : col > screen_cols ? screen_cols : col;
}

std::string Screen::row_text(int row) const {
  return text(row, 1, screen_cols);
}

std::string Screen::text(int row, int col, int len) const {
  std::string out(static_cast<std::size_t>(std::max(len, 0)), ' ');
  if (row < 1 || row > screen_rows) return out;
  const auto& cells = cells_[static_cast<std::size_t>(row - 1)];
  for (int c = std::max(col, 1); c < col + len && c <= screen_cols; ++c)
    out[static_cast<std::size_t>(c - col)] = static_cast<char>(cells[static_cast<std::size_t>(c - 1)].ch);
  return out;
}

}  // namespace fd
