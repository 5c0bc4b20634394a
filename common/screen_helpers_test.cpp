#include "common/screen_helpers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/cp437.h"
#include "testing/machine.h"

namespace fd {
namespace {

// A half cent goes away from zero, so -2.125 becomes -2.13, not -2.12.
TEST(RoundCents, HalvesUpAndKeepsLargeAmountsExact) {
  EXPECT_DOUBLE_EQ(round_cents(2.125), 2.13);
  EXPECT_DOUBLE_EQ(round_cents(-2.125), -2.13);
  EXPECT_DOUBLE_EQ(round_cents(12345.625), 12345.63);
  EXPECT_DOUBLE_EQ(round_cents(0.004), 0);
  EXPECT_DOUBLE_EQ(round_cents(0.005), 0.01);
  EXPECT_DOUBLE_EQ(round_cents(1234567.895), 1234567.9);
}

// The inline path gives the very bits the floors give: halves, amounts read from singles,
// negatives and zeros, and the edge where it hands over to the floors.
TEST(RoundCents, SameBitsAsTheFloors) {
  std::vector<double> amounts{0.0, -0.0, 0.005, 0.015, 2.675, 9999.995, 10000.005, 99999.995, 1e15 - 0.5,
                              1e15, 1e15 + 2, 3e18, 1e300, std::numeric_limits<double>::infinity()};
  std::uint64_t x = 88172645463325252u;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const double cents = static_cast<double>(x % 2000000000) / 1000;  // up to 2,000,000 to a tenth cent
    amounts.push_back(cents);
    amounts.push_back(static_cast<float>(cents));
    amounts.push_back(cents + 0.005);
  }
  for (double a : amounts)
    for (double v : {a, -a}) {
      const double want = round_cents_by_floors(v), got = round_cents(v);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << v;
    }
  EXPECT_TRUE(std::isnan(round_cents(std::numeric_limits<double>::quiet_NaN())));
}

TEST(BlankNuls, OnlyNulsBecomeBlanks) {
  EXPECT_EQ(blank_nuls(std::string("AB\0\0C\0", 6)), "AB  C ");
  EXPECT_EQ(blank_nuls("SMITH"), "SMITH");
}

// 80 columns less the text, halved and rounded down: (80 - 21) / 2 gives 29.
TEST(CentreCol, HalfOfWhatIsLeft) {
  EXPECT_EQ(centre_col(std::string(20, 'x')), 30);
  EXPECT_EQ(centre_col(std::string(21, 'x')), 29);
  EXPECT_EQ(centre_col(""), 40);
}

TEST(Box, DrawsDoubleLines) {
  testing::Machine m;
  draw_box(m.ctx, {.row = 3, .col = 5, .width = 3, .height = 1});
  EXPECT_EQ(m.row(3).substr(4, 5), std::string("╔═══╗"_cp437));
  EXPECT_EQ(m.row(4).substr(4, 5), std::string("║   ║"_cp437));
  EXPECT_EQ(m.row(5).substr(4, 5), std::string("╚═══╝"_cp437));
}

TEST(MessageBox, RowsTwentyTwoToTwentyFourCursorAtPrompt) {
  testing::Machine m;
  message_box(m.ctx, "HELLO");
  EXPECT_EQ(m.row(22).substr(0, 1), std::string("╔"_cp437));
  EXPECT_EQ(m.row(22).substr(78, 1), std::string("╗"_cp437));
  EXPECT_EQ(m.row(23).substr(0, 8), std::string("║ HELLO"_cp437) + " ");
  EXPECT_EQ(m.row(24).substr(0, 1), std::string("╚"_cp437));
}

// The prompt row is the blank box row with the text written on it: a shorter prompt
// leaves nothing of the one before, a wide one starts a column early, a longer one is
// cut at the border; the cursor ends after the text.
TEST(MessageBox, EachPromptReplacesTheLastWhole) {
  struct Case {
    std::size_t length;
    int col;      // where the text starts
    std::size_t shown;
  };
  for (const Case c : {Case{0, 3, 0}, Case{5, 3, 5}, Case{75, 3, 75}, Case{76, 2, 76}, Case{77, 2, 77},
                       Case{90, 2, 77}}) {
    testing::Machine m;
    message_box(m.ctx, std::string(90, '#'));
    const std::string prompt(c.length, 'p');
    message_box(m.ctx, prompt);
    std::string row = std::string("║"_cp437) + std::string(77, ' ') + std::string("║"_cp437) + " ";
    row.replace(static_cast<std::size_t>(c.col - 1), c.shown, std::string(c.shown, 'p'));
    EXPECT_EQ(m.row(23), row) << c.length;
    EXPECT_EQ(m.vp.screen.cursor_row(), 23);
    EXPECT_EQ(m.vp.screen.cursor_col(), c.col + static_cast<int>(c.shown)) << c.length;
    EXPECT_EQ(m.ctx.screen_out.column(), c.col + static_cast<int>(c.shown)) << c.length;
    EXPECT_EQ(m.row(22), std::string("╔"_cp437) + std::string(77, '\xCD') + std::string("╗"_cp437) + " ");
  }
}

}  // namespace
}  // namespace fd
