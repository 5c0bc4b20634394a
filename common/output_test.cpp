/*
 * Prints through the channels, mostly on a testing::Machine, and compares the printer bytes,
 * screen cells or file text left behind. Many printer tests compare one accumulated string, so the
 * order of the prints matters and an open line carries its column into the next call. Refusals are
 * set with fail_next just before the step that must meet them, and scripted keys answer the dialog
 * and the line input.
 */
#include "common/output.h"

#include <gtest/gtest.h>

#include "common/input_line.h"
#include "common/trap.h"
#include "platform/cp437.h"
#include "testing/machine.h"

namespace fd {
namespace {

// All four numbers share one line. The two blanks before 12.25 are the trailing blank of .5 and
// the sign place of 12.25.
TEST(PlainPrint, NumbersCarrySignAndTrailingBlank) {
  testing::Machine m;
  PrinterChannel& p = m.ctx.printer_out;
  print_items(p, {i16(5), semi});
  print_items(p, {i16(-3), semi});
  print_items(p, {sng(0.5), semi});
  print_items(p, {sng(12.25)});
  print_items(p, {"PAGE ", i16(1)});
  print_items(p, {"PAGE ", i16(12)});
  EXPECT_EQ(m.vp.printer.bytes(), " 5 -3  .5  12.25 \r\nPAGE  1 \r\nPAGE  12 \r\n");
}

// 40 characters leave column 41, and the zone at 43 takes 2 spaces. From column 1 the comma goes
// to 15. After 71 characters the column is 72, past the last zone start, so "V" opens a new line.
TEST(PlainPrint, CommaMovesToNextZone) {
  testing::Machine m;
  PrinterChannel& p = m.ctx.printer_out;
  print_items(p, {std::string(40, 'x'), comma, "Y"});
  print_items(p, {comma, "Z"});
  print_items(p, {std::string(71, 'w'), comma, "V"});
  EXPECT_EQ(m.vp.printer.bytes(), std::string(40, 'x') + "  Y\r\n" + std::string(14, ' ') + "Z\r\n" +
                                      std::string(71, 'w') + "\r\nV\r\n");
}

// Three cases: a tab ahead (column 3 to 5, 2 spaces), a tab behind (column 20, so a new line and
// 12 spaces), and a tab at the column itself (3), which writes nothing.
TEST(PlainPrint, TabMovesOrStartsNewLine) {
  testing::Machine m;
  PrinterChannel& p = m.ctx.printer_out;
  print_items(p, {"AB", tab(5), "C"});
  print_items(p, {std::string(19, 'x'), tab(13), "D"});
  print_items(p, {"EF", tab(3), "G"});
  EXPECT_EQ(m.vp.printer.bytes(),
            "AB  C\r\n" + std::string(19, 'x') + "\r\n" + std::string(12, ' ') + "D\r\nEFG\r\n");
}

TEST(PlainPrint, WidthBreaksLinesAndNumbersDoNotSplit) {
  testing::Machine m;
  PrinterChannel& p = m.ctx.printer_out;
  print_items(p, {std::string(85, 'a')});
  // 77 characters leave column 78; " 1234 " would end at 83, so the number moves whole to the next
  // line.
  print_items(p, {std::string(77, 'b'), i16(1234)});
  EXPECT_EQ(m.vp.printer.bytes(),
            std::string(80, 'a') + "\r\n" + "aaaaa\r\n" + std::string(77, 'b') + "\r\n 1234 \r\n");
  set_printer_width(m.ctx.printer_out, 96);
  print_items(p, {std::string(90, 'c')});
  EXPECT_NE(m.vp.printer.bytes().find(std::string(90, 'c') + "\r\n"), std::string::npos);
}

// The picture's literals after its last field are still written, then the line ends; `semi` keeps
// the second line open for the "!".
TEST(PrintUsing, OpenLineAndLineEnd) {
  testing::Machine m;
  PrinterChannel& p = m.ctx.printer_out;
  print_using(p, "######.## ~~~~~", {dbl(12.5)});
  print_using(p, "DETAIL RECORDS ####", {i16(0), semi});
  print_items(p, {"!"});
  EXPECT_EQ(m.vp.printer.bytes(), "    12.50 ~~~~~\r\nDETAIL RECORDS    0!\r\n");
}

TEST(ScreenChannel, LineEndOnRow24Scrolls) {
  testing::Machine m;
  m.ctx.at(1, 1, "TOP");
  m.ctx.at(2, 1, "SECOND");
  m.ctx.locate(24, 1);
  m.ctx.print({"LAST"});
  EXPECT_EQ(m.row(1).substr(0, 6), "SECOND");
  EXPECT_EQ(m.row(23).substr(0, 4), "LAST");
  EXPECT_EQ(m.row(24), std::string(80, ' '));
  EXPECT_EQ(m.vp.screen.cursor_row(), 24);
}

TEST(ScreenChannel, TextPastColumn80ContinuesOnNextRow) {
  testing::Machine m;
  m.ctx.locate(3, 78);
  m.ctx.print({"ABCDE", semi});
  EXPECT_EQ(m.row(3).substr(77, 3), "ABC");
  EXPECT_EQ(m.row(4).substr(0, 2), "DE");
}

// A run of text lands as the same cells, colours and cursor as written a character at a
// time; writing what is already there is no change, so nothing is presented again.
TEST(ScreenChannel, RowRunsMatchCellByCellAndSkipRepeats) {
  // The columns cover a run inside the row, one ending exactly at 80, one starting there, two
  // starting left of column 1, and an empty text.
  struct Case {
    int col;
    const char* text;
  } cases[] = {{1, "HELLO"}, {76, "ABCDE"}, {80, "Z"}, {0, "XY"}, {-3, "ABCDEF"}, {40, ""}};
  for (const Case& c : cases) {
    testing::Machine m;
    Screen by_cell;
    m.vp.screen.set_colour(14, 1);
    by_cell.set_colour(14, 1);
    m.ctx.screen_out.locate(5, c.col);
    by_cell.set_cursor(m.vp.screen.cursor_row(), m.vp.screen.cursor_col());
    m.ctx.screen_out.write_text(c.text);
    const std::string text = c.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int col = c.col + static_cast<int>(i);
      by_cell.put(5, col, static_cast<std::uint8_t>(text[i]));
      by_cell.set_cursor(5, col + 1 > 80 ? 80 : col + 1);
    }
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(m.vp.screen.cell(5, col).ch, by_cell.cell(5, col).ch) << c.col << " " << col;
      EXPECT_EQ(m.vp.screen.cell(5, col).attr, by_cell.cell(5, col).attr) << c.col << " " << col;
    }
    EXPECT_EQ(m.vp.screen.cursor_col(), by_cell.cursor_col()) << c.col;
    EXPECT_EQ(m.vp.screen.cursor_row(), by_cell.cursor_row()) << c.col;
  }
  testing::Machine m;
  m.ctx.at(23, 2, "SAME MESSAGE");
  const std::uint64_t drawn = m.vp.screen.version();
  m.ctx.at(23, 2, "SAME MESSAGE");
  EXPECT_EQ(m.vp.screen.version(), drawn);
  m.ctx.at(23, 2, "SAME MESSAGF");
  EXPECT_GT(m.vp.screen.version(), drawn);
}

TEST(Stream, DiskFileGetsCrLfAndNoWidth) {
  testing::Machine m;
  {
    // The inner block ends the stream's life: its destructor flushes and closes the file before
    // read_text looks at it.
    auto out = StreamChannel::open("REPORT.TXT", m.vp.platform, m.ctx.screen_out);
    print_items(*out, {std::string(100, 'z')});
    print_items(*out, {"A", comma, "B"});
  }
  EXPECT_EQ(m.vp.files.read_text("REPORT.TXT").value(),
            std::string(100, 'z') + "\r\nA" + std::string(13, ' ') + "B\r\n");
}

TEST(Stream, Lpt1GoesToPrinter) {
  testing::Machine m;
  auto out = StreamChannel::open("lpt1:", m.vp.platform, m.ctx.screen_out);
  print_items(*out, {"X"});
  EXPECT_EQ(m.vp.printer.bytes(), "X\r\n");
}

TEST(LineInput, QuestionFormEchoesAndTrims) {
  // Backspace takes the first "s" away. The answer loses its outer blanks, but row 10 still shows
  // them as typed.
  testing::Machine m("  yes{Bksp}s {Enter}");
  m.ctx.locate(10, 1);
  std::string answer = line_input(m.ctx, "CONTINUE");
  EXPECT_EQ(answer, "yes");
  EXPECT_EQ(m.row(10).substr(0, 16), "CONTINUE?   yes ");
  EXPECT_EQ(m.vp.screen.cursor_row(), 11);
}

// "abcd" fills columns 76 to 79 and the frame stands at 80; the six keys "e" to "j" are refused
// with a beep each.
TEST(LineInput, TheAnswerStopsBeforeTheFrame) {
  testing::Machine m("abcdefghij{Enter}");
  m.ctx.at(18, 80, "║"_cp437);
  m.ctx.locate(18, 70);
  EXPECT_EQ(line_input(m.ctx, "NAME"), "abcd");  // "NAME? " ends at column 75
  EXPECT_EQ(m.row(18).substr(69, 10), "NAME? abcd");
  EXPECT_EQ(m.row(18).substr(79, 1), std::string("║"_cp437));
  EXPECT_EQ(m.row(19).substr(0, 1), " ");
  EXPECT_EQ(m.vp.screen.beeps(), 6);
}

TEST(LineInput, PlainFormAndNoPrompt) {
  testing::Machine m("N{Enter}{Enter}");
  m.ctx.locate(5, 1);
  // With false the prompt stands as given, without the "? " that the default form adds, even to an
  // empty prompt.
  EXPECT_EQ(line_input(m.ctx, "FORMS ALIGNED OK? (Y or N) ", false), "N");
  EXPECT_EQ(m.row(5).substr(0, 28), "FORMS ALIGNED OK? (Y or N) N");
  m.ctx.locate(7, 1);
  EXPECT_EQ(line_input(m.ctx, ""), "");
  EXPECT_EQ(m.row(7).substr(0, 2), "? ");
}

// Counts the writes the printer gets, so a statement can be seen to arrive whole.
class CountingPrinter : public Printer {
 public:
  void write(std::string_view bytes) override {
    writes.emplace_back(bytes);
  }
  std::vector<std::string> writes;
};

TEST(PrinterChannel, EachStatementIsOneWrite) {
  CountingPrinter printer;
  PrinterChannel p(printer);
  print_items(p, {"AB", tab(10), i16(7), comma, "C"});
  print_using(p, "##.## \\  \\", {dbl(1.5), std::string("WXYZ"), semi});
  // The line before stays open at column 11, so tab(30) gives 19 spaces; 51 characters fill
  // columns 30 to 80 and 9 go below.
  print_items(p, {tab(30), std::string(60, 'x')});  // breaks at the width, still one write
  ASSERT_EQ(printer.writes.size(), 3u);
  EXPECT_EQ(printer.writes[0], "AB        7   C\r\n");
  EXPECT_EQ(printer.writes[1], " 1.50 WXYZ");
  EXPECT_EQ(printer.writes[2], std::string(19, ' ') + std::string(51, 'x') + "\r\n" + std::string(9, 'x') + "\r\n");
}

TEST(PrinterChannel, RefusedStatementIsPrintedOnceWhenRepeated) {
  // Two refusals, each answered with Enter at the printer dialog.
  testing::Machine m("{Enter}{Enter}");
  PrinterChannel& p = m.ctx.printer_out;
  print_items(p, {"HEAD", semi});
  m.vp.printer.fail_next(1);
  int tries = 0;
  // A statement that continues an open line: its repeat must start at the same column.
  run_step(m.ctx, 300, [&] {
    ++tries;
    // "HEAD" leaves column 5. The refused write puts the column back there, so the repeat again
    // needs 5 spaces to reach column 10; from column 1 it would write 9.
    print_items(p, {tab(10), "LINE"});
  });
  m.vp.printer.fail_next(1);
  run_step(m.ctx, 301, [&] {
    ++tries;
    print_using(p, "TOTAL ###.##", {dbl(12.5)});
  });
  EXPECT_EQ(tries, 4);
  EXPECT_EQ(m.vp.printer.bytes(), "HEAD     LINE\r\nTOTAL  12.50\r\n");
  EXPECT_EQ(p.column(), 1);
}

// Outside a print statement, write_text and line_end are statements themselves, so the refused
// line end is repeated without a second form feed.
TEST(PrinterChannel, TextAndLineEndOfTheirOwnAreWrittenAtOnce) {
  testing::Machine m("{Enter}");
  PrinterChannel& p = m.ctx.printer_out;
  p.write_text("\f");
  m.vp.printer.fail_next(1);
  run_step(m.ctx, 302, [&] { p.line_end(); });
  EXPECT_EQ(m.vp.printer.bytes(), "\f\r\n");
}

}  // namespace
}  // namespace fd
