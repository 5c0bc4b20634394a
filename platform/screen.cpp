#include "platform/screen.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fd {

// Runs of cells are compared and copied as bytes.
static_assert(sizeof(Cell) == 2);
static_assert(std::endian::native == std::endian::little, "a run is made as 16-bit cells");

void Screen::set_colour(int fg, int bg) {
  // Five bits are kept so that +16 survives for make_attr to turn into blink: 20 gives blinking
  // colour 4.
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
  const auto n = static_cast<std::size_t>(last - first + 1);
  const char* from = bytes.data() + (first - start);
  // The run as cells (character low, colour high: a Cell's bytes), made and compared
  // whole: most runs redraw what is there already, and those write nothing.
  const std::uint8_t a = attr();
  std::array<std::uint16_t, screen_cols> run;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen characters at a time, each paired with the colour byte.
  const __m128i colour = _mm_set1_epi8(static_cast<char>(a));
  for (; i + 16 <= n; i += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run.data() + i), _mm_unpacklo_epi8(chars, colour));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(run.data() + i + 8), _mm_unpackhi_epi8(chars, colour));
  }
#endif
  for (; i < n; ++i) run[i] = static_cast<std::uint16_t>((a << 8) | static_cast<std::uint8_t>(from[i]));
  Cell* at = &cells_[row - 1][static_cast<std::size_t>(first - 1)];
  if (std::memcmp(at, run.data(), n * sizeof(Cell)) == 0) return;
  std::memcpy(static_cast<void*>(at), run.data(), n * sizeof(Cell));
  changed();
}

namespace {

// The columns of `count` cells from `col` that are on a row, as first index and length.
std::pair<int, int> on_row(int col, int count) {
  const int first = std::max(col, 1);
  const int last = std::min(col + count - 1, screen_cols);
  return {first, last - first + 1};
}

}  // namespace

void Screen::copy_cells(int row, int col, int count, Cell* to) const {
  const auto [first, n] = on_row(col, count);
  if (row < 1 || row > screen_rows || n <= 0) {
    std::fill(to, to + std::max(count, 0), Cell{});
    return;
  }
  std::fill(to, to + (first - col), Cell{});
  std::memcpy(static_cast<void*>(to + (first - col)), &cells_[row - 1][static_cast<std::size_t>(first - 1)],
              static_cast<std::size_t>(n) * sizeof(Cell));
  std::fill(to + (first - col) + n, to + count, Cell{});
}

void Screen::put_cells(int row, int col, const Cell* from, int count) {
  if (row < 1 || row > screen_rows) return;
  const auto [first, n] = on_row(col, count);
  if (n <= 0) return;
  Cell* at = &cells_[row - 1][static_cast<std::size_t>(first - 1)];
  const Cell* src = from + (first - col);
  const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(Cell);
  if (std::memcmp(at, src, bytes) == 0) return;
  std::memcpy(at, src, bytes);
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
