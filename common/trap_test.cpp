/*
 * Checks how failures of different numbers leave run_step, and what they leave on the test
 * machine's screen, printer and keyboard. A machine's keys are scripted up front, so the number of
 * {Enter} items decides whether a dialog is answered or runs out of keys. Row text is indexed from
 * 0 while screen columns count from 1, so substr(1) starts at column 2.
 */
#include "common/trap.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "testing/machine.h"

namespace fd {
namespace {

TEST(Trap, MinorFailureSkipsRestOfStepAndGoesOn) {
  testing::Machine m;
  int stored = 0, after = 0;
  run_step(m.ctx, 100, [&] {
    throw Failure(failure::overflow);
    stored = 1;
  });
  after = 1;
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(after, 1);
}

TEST(Trap, MissingHelpShowsNoHelpAndGoesOn) {
  testing::Machine m;
  run_step(m.ctx, help_step_base + 5, [&] { throw Failure(failure::file_not_found); });
  EXPECT_EQ(m.row(25).substr(1, 7), "NO HELP");
}

TEST(Trap, PrinterFaultAsksAndRepeatsStep) {
  testing::Machine m("{Enter}{Enter}");
  // Two refused writes use up the two Enters and the third try prints; each refusal beeps once.
  m.vp.printer.fail_next(2);
  int tries = 0;
  run_step(m.ctx, 200, [&] {
    ++tries;
    m.vp.printer.write("LINE\r\n");
  });
  EXPECT_EQ(tries, 3);
  EXPECT_EQ(m.vp.printer.bytes(), "LINE\r\n");  // printed once, when the printer came back
  const std::string message = "*** THERE IS A PROBLEM WITH YOUR PRINTER,PLEASE FIX AND PRESS ENTER";
  EXPECT_EQ(m.row(23).substr(1, message.size()), message);
  EXPECT_EQ(m.vp.screen.beeps(), 2);
}

// The end of the run's printing is a printer step too: each Enter sends the job again.
// With no key to answer, the printing is given up and the run told what was lost.
TEST(Trap, AJobLostAtTheEndAsksAndSendsItAgain) {
  const std::string message = "*** THERE IS A PROBLEM WITH YOUR PRINTER,PLEASE FIX AND PRESS ENTER";
  testing::Machine m("{Enter}{Enter}");
  m.vp.printer.fail_finish(2);
  finish_printing(m.ctx);
  EXPECT_EQ(m.vp.printer.finishes(), 3);
  EXPECT_EQ(m.row(23).substr(1, message.size()), message);

  // One Enter for two faults: the first finish fails and is answered, the second fails with no key
  // left, so the job is dropped after two finishes.
  testing::Machine unattended("{Enter}");
  unattended.vp.printer.fail_finish(2);
  try {
    finish_printing(unattended.ctx);
    FAIL() << "the printing was not given up";
  } catch (const PrintingLost& lost) {
    EXPECT_EQ(lost.what, "printer: the job was not printed");
  }
  EXPECT_EQ(unattended.vp.printer.finishes(), 2);
  EXPECT_EQ(unattended.vp.printer.drops(), 1);

  // A fault in the middle of a run no key answers is given up the same way.
  testing::Machine mid_run("");
  mid_run.vp.printer.fail_next(1);
  EXPECT_THROW(run_step(mid_run.ctx, 200, [&] { mid_run.vp.printer.write("LINE\r\n"); }), PrintingLost);
  EXPECT_EQ(mid_run.vp.printer.drops(), 1);
}

TEST(Trap, MissingDataFileEndsWithFileAccessError) {
  testing::Machine m("{Enter}");
  EXPECT_THROW(run_step(m.ctx, 123, [&] { throw Failure(failure::file_not_found); }), FatalEnd);
  EXPECT_EQ(m.row(22).substr(2, 22), "**** FILE ACCESS ERROR");
  // Each number prints with a blank on both sides, so the text up to the step number fills 23
  // columns; the comma adds five blanks up to column 28, and the border lands at column 80.
  std::string expected = std::string("║*** "_cp437) + " 53  AT LINE  123 " + std::string(5, ' ') +
                         " PLEASE RECORD & CALL SUPPORT,Press ENTER";
  expected.resize(79, ' ');
  expected += std::string("║"_cp437);
  EXPECT_EQ(m.row(23), expected);
  // The fatal message took the Enter, as it waits for a key before it throws.
  EXPECT_EQ(m.vp.keyboard.remaining(), 0u);
}

TEST(Trap, FatalMessagesByNumber) {
  struct Case {
    int number;
    std::string message;
  } cases[] = {{7, "** PROGRAM / DATA TO BIG:  LINE= 40"},
               {14, "** PROGRAM / DATA TO BIG:  LINE= 40"},
               {8, "** PROGRAM ERROR"},
               {23, "** PROGRAM ERROR"},
               {29, "** PROGRAM ERROR"},
               {49, "** PROGRAM ERROR"},
               {50, "**** FILE ACCESS ERROR"},
               {61, "**** FILE ACCESS ERROR"}};
  // The size message carries the step number with its leading sign blank, hence "LINE= 40"; rows
  // are compared only over the length of the expected text.
  for (const Case& c : cases) {
    testing::Machine m("{Enter}");
    EXPECT_THROW(run_step(m.ctx, 40, [&] { throw Failure(c.number); }), FatalEnd) << c.number;
    EXPECT_EQ(m.row(22).substr(2, c.message.size()), c.message) << c.number;
  }
}

// Running out of keys at the fatal message still gives FatalEnd, unlike the printer dialog, where
// it gives PrintingLost.
TEST(Trap, FatalEndsEvenWhenKeysRunOut) {
  testing::Machine m("");
  EXPECT_THROW(run_step(m.ctx, 40, [&] { throw Failure(failure::file_not_found); }), FatalEnd);
}

}  // namespace
}  // namespace fd
