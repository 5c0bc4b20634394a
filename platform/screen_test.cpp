#include "platform/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fd {
namespace {

// A run drawn in one call lands exactly as cell-by-cell drawing would, clipped to the
// row, in the current colours; drawing it again changes nothing.
TEST(Screen, ARunIsTheCellsOneByOne) {
  struct Case {
    int col;
    int length;
  };
  for (const Case c : {Case{1, 80}, Case{3, 37}, Case{70, 20}, Case{-4, 30}, Case{81, 5}, Case{80, 1}}) {
    std::string text;
    for (int i = 0; i < c.length; ++i) text += static_cast<char>(0x41 + (i * 7) % 190);
    Screen run, cells;
    run.set_colour(14 + 16, 3);
    cells.set_colour(14 + 16, 3);
    run.put_text(5, c.col, text);
    for (int i = 0; i < c.length; ++i) cells.put(5, c.col + i, static_cast<std::uint8_t>(text[i]));
    for (int col = 1; col <= screen_cols; ++col) {
      ASSERT_EQ(run.cell(5, col).ch, cells.cell(5, col).ch) << c.col << " " << col;
      ASSERT_EQ(run.cell(5, col).attr, cells.cell(5, col).attr) << c.col << " " << col;
    }
    EXPECT_EQ(run.row_text(4), std::string(80, ' '));
    EXPECT_EQ(run.row_text(6), std::string(80, ' '));
    const auto drawn = run.version();
    run.put_text(5, c.col, text);
    EXPECT_EQ(run.version(), drawn);
    run.set_colour(7, 0);
    run.put_text(5, c.col, text);
    EXPECT_EQ(run.version() > drawn, c.col <= 80 && c.col + c.length > 1) << c.col;
  }
}

// Saved cells keep their own colours; cells off the screen are read as blanks and never
// put back anywhere.
TEST(Screen, CellsCopiedOutComeBackWithTheirColours) {
  Screen s;
  s.set_colour(2, 1);
  s.put_text(3, 1, std::string(80, 'a'));
  s.set_colour(4, 0);
  s.put_text(3, 10, "XY");
  std::vector<Cell> saved(17, Cell{'?', 0});
  s.copy_cells(3, -1, 14, saved.data());     // columns -1 to 12
  s.copy_cells(26, 1, 3, saved.data() + 14);  // no such row
  EXPECT_EQ(saved[0].ch, ' ');
  EXPECT_EQ(saved[1].ch, ' ');
  EXPECT_EQ(saved[2].ch, 'a');
  EXPECT_EQ(saved[2].attr, make_attr(2, 1));
  EXPECT_EQ(saved[11].ch, 'X');
  EXPECT_EQ(saved[11].attr, make_attr(4, 0));
  EXPECT_EQ(saved[16].ch, ' ');
  const std::string before = s.row_text(3);
  s.clear();
  s.put_cells(3, -1, saved.data(), 14);
  EXPECT_EQ(s.row_text(3).substr(0, 12), before.substr(0, 12));
  EXPECT_EQ(s.cell(3, 10).attr, make_attr(4, 0));
  EXPECT_EQ(s.cell(3, 1).attr, make_attr(2, 1));
  EXPECT_EQ(s.row_text(3).substr(12), std::string(68, ' '));
  const auto back = s.version();
  s.put_cells(3, -1, saved.data(), 14);
  EXPECT_EQ(s.version(), back);
}

}  // namespace
}  // namespace fd
