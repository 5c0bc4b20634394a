#include "common/help.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/screen_save.h"
#include "platform/cp437.h"
#include "testing/machine.h"
#include "testing/screen_cells.h"

namespace fd {
namespace {

using testing::paint_screen;
using testing::same_cells;
using testing::screen_cells;

TEST(ScreenSave, DefaultRectangleComesBackWithItsColours) {
  testing::Machine m;
  paint_screen(m.vp.screen);
  const auto before = screen_cells(m.vp.screen);
  {
    ScreenSave s(m.ctx);
    EXPECT_EQ(m.row(25).substr(71, 8), " WAIT.. ");
    EXPECT_EQ(m.vp.screen.cell(25, 72).attr, make_attr(17, 7));
    EXPECT_EQ(s.top(), 2);
    EXPECT_EQ(s.bottom(), 21);
    EXPECT_EQ(s.left(), 2);
    EXPECT_EQ(s.right(), 76);
    for (int r = 2; r <= 21; ++r) m.ctx.at(r, 2, std::string(75, '.'));
  }
  EXPECT_TRUE(same_cells(screen_cells(m.vp.screen), before));
}

TEST(ScreenSave, OnlyTheRectangleIsSaved) {
  testing::Machine m;
  paint_screen(m.vp.screen);
  const std::string row5 = m.row(5);
  {
    ScreenSave s(m.ctx, 5, 6, 10, 20);
    for (int r = 1; r <= 24; ++r) m.ctx.at(r, 1, std::string(80, '.'));
  }
  EXPECT_EQ(m.row(4), std::string(80, '.'));
  EXPECT_EQ(m.row(5).substr(0, 9), std::string(9, '.'));
  EXPECT_EQ(m.row(5).substr(9, 11), row5.substr(9, 11));
  EXPECT_EQ(m.row(5).substr(20), std::string(60, '.'));
}

// A pop-up opened from inside another gives back what it covered, and the outer one
// then gives back the host's screen.
TEST(ScreenSave, SavesNest) {
  testing::Machine m;
  paint_screen(m.vp.screen);
  const auto host = screen_cells(m.vp.screen);
  {
    ScreenSave outer(m.ctx, whole_screen);
    m.ctx.at(5, 5, "OUTER POP-UP");
    const auto inside_outer = screen_cells(m.vp.screen);
    {
      ScreenSave inner(m.ctx);
      m.ctx.at(5, 5, "INNER POP-UP");
      m.ctx.at(10, 5, "MORE");
    }
    EXPECT_TRUE(same_cells(screen_cells(m.vp.screen), inside_outer));
  }
  EXPECT_TRUE(same_cells(screen_cells(m.vp.screen), host));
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


// The viewer gives back the whole screen: colours, the cells under the wait indicator,
// and whatever an answer typed at the last page's prompt ran over.
TEST(Help, ScreenIsExactlyAsItWasAfterwards) {
  testing::Machine m(std::string(50, 'x') + "{Enter}");
  m.ctx.own_program = "DEMO";
  { std::ofstream(m.path("DEMO.HLP"), std::ios::binary) << "ONE LINE\r\n"; }
  paint_screen(m.vp.screen);
  const auto before = screen_cells(m.vp.screen);
  show_help(m.ctx);
  EXPECT_TRUE(same_cells(screen_cells(m.vp.screen), before));
}

}  // namespace
}  // namespace fd
