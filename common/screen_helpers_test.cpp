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

TEST(CentreCol, HalfOfWhatIsLeft) {
  EXPECT_EQ(centre_col(std::string(20, 'x')), 30);
  EXPECT_EQ(centre_col(std::string(21, 'x')), 29);
  EXPECT_EQ(centre_col(""), 40);
}

TEST(Box, DrawsDoubleLines) {
  testing::Machine m;
  m.ctx.box_row = 3, m.ctx.box_col = 5, m.ctx.box_width = 3, m.ctx.box_height = 1;
  draw_box(m.ctx);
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

TEST(SaveRestore, DefaultRectangleComesBackExactly) {
  testing::Machine m;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) m.vp.screen.put(r, c, static_cast<std::uint8_t>('A' + (r + c) % 26));
  const std::string before_row2 = m.row(2), before_row21 = m.row(21), before_row22 = m.row(22);
  m.ctx.save_top = m.ctx.save_bottom = m.ctx.save_left = m.ctx.save_right = 0;
  save_screen_wait(m.ctx);
  EXPECT_EQ(m.row(25).substr(71, 8), " WAIT.. ");
  EXPECT_EQ(m.vp.screen.cell(25, 72).attr, make_attr(17, 7));
  EXPECT_EQ(m.ctx.save_top, 2);
  EXPECT_EQ(m.ctx.save_right, 76);
  for (int r = 1; r <= 25; ++r) m.ctx.at(r, 1, std::string(80, '.'));
  restore_screen(m.ctx);
  EXPECT_EQ(m.row(2).substr(1, 75), before_row2.substr(1, 75));
  EXPECT_EQ(m.row(21).substr(1, 75), before_row21.substr(1, 75));
  EXPECT_EQ(m.row(2).substr(0, 1), ".");  // column 1 was not saved
  EXPECT_EQ(m.row(2).substr(76, 4), "....");
  EXPECT_EQ(m.row(22), std::string(80, '.'));  // row 22 was not saved
  (void)before_row22;
  EXPECT_EQ(m.row(25).substr(71, 8), std::string(8, ' '));
}

TEST(Help, MissingFileShowsNoHelp) {
  testing::Machine m;
  m.ctx.own_program = "NOPROG";
  show_help(m.ctx);
  EXPECT_EQ(m.row(25).substr(1, 7), "NO HELP");
}

TEST(Help, TwentyLinesShowFourteenThenSix) {
  testing::Machine m("x{Enter}");
  m.ctx.own_program = "DEMO";
  {
    std::ofstream f(m.path("DEMO.HLP"), std::ios::binary);
    for (int i = 1; i <= 20; ++i) f << "LINE " << i << "\r\n";
  }
  // Stop after the first page: no key left for the second wait.
  testing::Machine first("");
  first.ctx.own_program = "DEMO";
  {
    std::ofstream f(first.path("DEMO.HLP"), std::ios::binary);
    for (int i = 1; i <= 20; ++i) f << "LINE " << i << "\r\n";
  }
  EXPECT_THROW(show_help(first.ctx), KeysExhausted);
  EXPECT_EQ(first.row(4).substr(9, 9), std::string(" ║LINE 1"_cp437) + " ");
  EXPECT_EQ(first.row(17).substr(11, 7), "LINE 14");
  EXPECT_EQ(first.row(18).substr(9, 3), std::string(" ╚═"_cp437));
  EXPECT_EQ(first.row(19).substr(9, 29), "Press any key, or ESC to exit");

  show_help(m.ctx);  // x turns the page, Enter answers the last page
  // The screen is restored afterwards, so look at what the last page left in the keys.
  EXPECT_EQ(m.vp.keyboard.remaining(), 0u);
}

TEST(Help, LastPageFramesBlankRowsAndAsksForReturn) {
  testing::Machine m("x");  // turns the page, then the keys run out at the prompt
  m.ctx.own_program = "DEMO";
  {
    std::ofstream f(m.path("DEMO.HLP"), std::ios::binary);
    for (int i = 1; i <= 20; ++i) f << "LINE " << i << "\r\n";
  }
  EXPECT_THROW(show_help(m.ctx), KeysExhausted);
  EXPECT_EQ(m.row(4).substr(11, 7), "LINE 15");
  EXPECT_EQ(m.row(9).substr(11, 7), "LINE 20");
  EXPECT_EQ(m.row(10).substr(9, 64),
            std::string(" ║"_cp437) + std::string(60, ' ') + std::string("║ "_cp437));
  EXPECT_EQ(m.row(17).substr(9, 64), m.row(10).substr(9, 64));
  EXPECT_EQ(m.row(19).substr(9, 32), "Press a return to EXIT          ");
}

TEST(Help, EscEndsAndRestoresScreen) {
  testing::Machine m("{Esc}");
  m.ctx.own_program = "DEMO";
  {
    std::ofstream f(m.path("DEMO.HLP"), std::ios::binary);
    for (int i = 1; i <= 30; ++i) f << "LINE " << i << "\r\n";
  }
  m.ctx.at(5, 20, "UNDERNEATH");
  show_help(m.ctx);
  EXPECT_EQ(m.row(5).substr(19, 10), "UNDERNEATH");
}

}  // namespace
}  // namespace fd
