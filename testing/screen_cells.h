#pragma once
// Whether a routine gave back exactly the screen it covered: paint every cell, take the
// cells, run it, compare. Header-only, for tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/screen.h"
#include "testing/fixture.h"

namespace fd::testing {

// Every cell a different character and colour from its neighbours, so a cell not given
// back shows.
inline void paint_screen(Screen& screen) {
  for (int r = 1; r <= screen_rows; ++r)
    for (int c = 1; c <= screen_cols; ++c)
      screen.put(r, c, static_cast<std::uint8_t>('A' + (r + c) % 26), make_attr((r + c) % 16, r % 8));
}

// All 25 rows, row by row.
inline std::vector<Cell> screen_cells(const Screen& screen) {
  std::vector<Cell> out;
  out.reserve(static_cast<std::size_t>(screen_rows * screen_cols));
  for (int r = 1; r <= screen_rows; ++r)
    for (int c = 1; c <= screen_cols; ++c) out.push_back(screen.cell(r, c));
  return out;
}

// The screen a program run ended on, the same way.
inline std::vector<Cell> screen_cells(const RunResult& run) {
  std::vector<Cell> out;
  out.reserve(static_cast<std::size_t>(screen_rows * screen_cols));
  for (int r = 1; r <= screen_rows; ++r)
    for (std::size_t c = 0; c < static_cast<std::size_t>(screen_cols); ++c)
      out.push_back(Cell{static_cast<std::uint8_t>(run.screen_row(r).at(c)),
                         static_cast<std::uint8_t>(run.attrs.at(static_cast<std::size_t>(r)).at(c))});
  return out;
}

// EXPECT_TRUE(same_cells(screen_cells(s), before)): on failure names the first cell that
// differs, with both characters and attributes.
inline ::testing::AssertionResult same_cells(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << "cell counts differ: " << a.size() << " and " << b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].ch == b[i].ch && a[i].attr == b[i].attr) continue;
    const int row = static_cast<int>(i) / screen_cols + 1, col = static_cast<int>(i) % screen_cols + 1;
    return ::testing::AssertionFailure()
           << "row " << row << ", column " << col << ": '" << a[i].ch << "' attr " << int{a[i].attr}
           << " against '" << b[i].ch << "' attr " << int{b[i].attr};
  }
  return ::testing::AssertionSuccess();
}

}  // namespace fd::testing
