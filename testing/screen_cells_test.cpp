/*
 * Tests the paint, capture and compare helpers on a bare Screen and on a hand-filled RunResult,
 * including that a mismatch is reported by its position.
 */
#include "testing/screen_cells.h"

#include <gtest/gtest.h>

namespace fd {
namespace {

using testing::paint_screen;
using testing::same_cells;
using testing::screen_cells;

TEST(ScreenCells, NeighboursDifferInCharacterAndColour) {
  Screen s;
  paint_screen(s);
  // Row 3, columns 5 and 6 have sums 8 and 9, giving 'I' and 'J'.
  EXPECT_NE(s.cell(3, 5).ch, s.cell(3, 6).ch);
  EXPECT_NE(s.cell(3, 5).attr, s.cell(3, 6).attr);
  EXPECT_NE(s.cell(3, 5).attr, s.cell(4, 5).attr);
}

TEST(ScreenCells, TheFirstDifferingCellIsNamed) {
  Screen s;
  paint_screen(s);
  const auto before = screen_cells(s);
  EXPECT_TRUE(same_cells(screen_cells(s), before));
  // Painting uses capitals only, so 'x' is sure to differ. The second change, further down, must
  // not be the one reported.
  s.put(3, 5, 'x', s.cell(3, 5).attr);
  s.put(20, 1, 'y');
  const auto result = same_cells(screen_cells(s), before);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("row 3, column 5: 'x'"), std::string::npos)
      << result.message();
}

TEST(ScreenCells, ARunsScreenReadsAsItsCells) {
  testing::RunResult run;
  for (int r = 1; r <= screen_rows; ++r) {
    run.rows[static_cast<std::size_t>(r)] = std::string(screen_cols, static_cast<char>('A' + r));
    run.attrs[static_cast<std::size_t>(r)] =
        std::string(screen_cols, static_cast<char>(make_attr(r % 16, 1)));
  }
  const auto cells = screen_cells(run);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(screen_rows * screen_cols));
  // Index 164 is two full rows of 80 plus 4, which is row 3, column 5.
  EXPECT_EQ(cells[80 * 2 + 4].ch, 'A' + 3);
  EXPECT_EQ(cells[80 * 2 + 4].attr, make_attr(3, 1));
}

}  // namespace
}  // namespace fd
