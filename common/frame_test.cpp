/*
 * Checks the control settings, the frame and the chain to the menu on a simulated machine. Each
 * control test writes its own control file, runs the start-up code and then looks at ctx.settings
 * or at the screen cells. Rows come back as strings counted from 0, while cells are addressed from
 * 1, so index 29 of a row is column 30.
 */
#include "common/frame.h"

#include <gtest/gtest.h>

#include "common/trap.h"
#include "platform/cp437.h"
#include "records/customer.h"
#include "testing/machine.h"

namespace fd {
namespace {

void write_control(testing::Machine& m, const std::string& record1,
                   const std::vector<std::string>& letterhead) {
  // Padding each part to 64 characters puts every letterhead line at the start of a record of its
  // own.
  std::string all = fit(record1, 64);
  for (const std::string& l : letterhead) all += fit(l, 64);
  m.vp.files.write_text(control_file_name, all);
}

TEST(ReadControl, DriveLetterAndColours) {
  // The drive letter is the second character, followed by two digits for the foreground and two
  // for the background. The last two cases have equal colours, 7 and 7 or both blank, and expect 7
  // on 0.
  struct Case {
    std::string record1;
    std::string drive;
    int fg, bg;
  } cases[] = {
      {" B1401", "B:", 14, 1}, {" A0701", "A:", 7, 1}, {" F0102", "F:", 1, 2}, {" G1401", "", 14, 1},
      {" b1401", "", 14, 1},   {"  1401", "", 14, 1},  {" C0707", "C:", 7, 0}, {" D    ", "D:", 7, 0},
  };
  for (const Case& c : cases) {
    testing::Machine m;
    write_control(m, c.record1, {"DEALER"});
    read_control(m.ctx);
    EXPECT_EQ(m.ctx.settings.data_drive, c.drive) << c.record1;
    EXPECT_EQ(m.ctx.settings.fg_colour, c.fg) << c.record1;
    EXPECT_EQ(m.ctx.settings.bg_colour, c.bg) << c.record1;
  }
}

TEST(ReadControl, MissingFileGivesDefaultsAndIsNotCreated) {
  testing::Machine m;
  read_control(m.ctx);
  EXPECT_EQ(m.ctx.settings.data_drive, "");
  EXPECT_EQ(m.ctx.settings.fg_colour, 7);
  EXPECT_EQ(m.ctx.settings.bg_colour, 0);
  // Opening the file to read it could leave an empty one behind, so its absence is checked
  // afterwards.
  EXPECT_FALSE(m.vp.files.exists(control_file_name));
}

TEST(ReadControl, LetterheadEndsAtFirstDoubleSpace) {
  testing::Machine m;
  write_control(m, " A0701", {"ACME OIL CO  SINCE 1952", "1 MAIN ST", std::string(64, 'X')});
  read_control(m.ctx);
  EXPECT_EQ(m.ctx.settings.letterhead[0], "ACME OIL CO");
  EXPECT_EQ(m.ctx.settings.letterhead[1], "1 MAIN ST");
  EXPECT_EQ(m.ctx.settings.letterhead[2], std::string(64, 'X'));  // no double space: all 64
  // Eleven letters from column 34 end at column 44, with 33 columns free before them and 36 after.
  EXPECT_EQ(m.ctx.settings.letterhead_col, 34);
}

TEST(DrawFrame, LetterheadCentredInTitleColours) {
  testing::Machine m;
  write_control(m, " A1401", {"ABCDEFGHIJKLMNOPQRST"});
  start_program(m.ctx, "TEST");
  EXPECT_EQ(m.ctx.own_program, "TEST");
  EXPECT_EQ(m.row(2).substr(29, 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(m.row(2).substr(1, 28), std::string(28, ' '));
  // Columns 2 and 79 are the ends of the row inside the border and hold no letterhead, so they
  // show that the blanks take the title colours as well.
  EXPECT_EQ(m.vp.screen.cell(2, 2).attr, make_attr(4, 7));  // the whole title row
  EXPECT_EQ(m.vp.screen.cell(2, 79).attr, make_attr(4, 7));
  EXPECT_EQ(m.row(3).substr(63, 8), "Corvalen");
  EXPECT_EQ(m.row(1), std::string("╔"_cp437) + std::string(78, '\xCD') + std::string("╗"_cp437));
  EXPECT_EQ(m.row(23), std::string("╚"_cp437) + std::string(78, '\xCD') + std::string("╝"_cp437));
  EXPECT_EQ(m.row(12).substr(0, 1), std::string("║"_cp437));
  EXPECT_EQ(m.row(12).substr(79, 1), std::string("║"_cp437));
  // The border keeps the normal colours, 14 on 1.
  EXPECT_EQ(m.vp.screen.cell(12, 1).attr, make_attr(14, 1));
}

TEST(DrawFrame, NormalColoursWhenForegroundIsSeven) {
  testing::Machine m;
  write_control(m, " A0701", {"DEALER"});
  start_program(m.ctx, "TEST");
  EXPECT_EQ(m.vp.screen.cell(2, 2).attr, make_attr(7, 1));
}

TEST(ExitToMenu, ClosesFilesAndChainsToHubmenu) {
  testing::Machine m;
  bool closed = false;
  m.ctx.on_close_all = [&] { closed = true; };
  try {
    exit_to_menu(m.ctx);
    // Chaining leaves by an exception, so a plain return is the failure.
    FAIL();
  } catch (const ChainRequest& c) {
    EXPECT_EQ(c.program, "HUBMENU");
  }
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace fd
