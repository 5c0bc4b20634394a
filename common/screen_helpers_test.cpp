#include "common/screen_helpers.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/cp437.h"
#include "testing/machine.h"

namespace fd {
namespace {

TEST(RoundCents, HalvesUpAndKeepsLargeAmountsExact) {
  EXPECT_DOUBLE_EQ(round_cents(2.125), 2.13);
  EXPECT_DOUBLE_EQ(round_cents(-2.125), -2.13);
  EXPECT_DOUBLE_EQ(round_cents(12345.625), 12345.63);
  EXPECT_DOUBLE_EQ(round_cents(0.004), 0);
  EXPECT_DOUBLE_EQ(round_cents(0.005), 0.01);
  EXPECT_DOUBLE_EQ(round_cents(1234567.895), 1234567.9);
}

TEST(BlankNuls, OnlyNulsBecomeBlanks) {
  EXPECT_EQ(blank_nuls(std::string("AB\0\0C\0", 6)), "AB  C ");
  EXPECT_EQ(blank_nuls("SMITH"), "SMITH");
}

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

}  // namespace
}  // namespace fd
