#include "poptools/poptools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/editor.h"
#include "common/picture.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "poptools/messages.h"
#include "poptools/tool_file.h"
#include "poptools/tools.h"
#include "records/fields.h"
#include "testing/machine.h"
#include "testing/screen_cells.h"

namespace fd {
namespace {

// Read in binary, so the CR LF pairs and padding blanks that the tests compare arrive unchanged.
std::string file(const testing::Machine& m, const std::string& name) {
  std::ifstream in(m.path(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const testing::Machine& m, const std::string& name, const std::string& bytes) {
  std::ofstream(m.path(name), std::ios::binary) << bytes;
}

// A machine with the installed TOOL.exe and a fresh adding-machine tape.
struct Desk : testing::Machine {
  explicit Desk(std::string_view keys = "", DateTime clock = {1991, 1, 15, 10, 30, 0}) : Machine(keys, clock) {
    write(*this, tool_file_name, installation_tool_file());
  }
  std::string text(int row, int col, int len) const { return vp.screen.text(row, col, len); }
  // Runs the pop-up until the keys run out, leaving its screen as it stands.
  void run_until_keys_end() { EXPECT_THROW(pop_up_tools(ctx, tape), KeysExhausted); }
  poptools::AddingMachine tape;
};

using testing::paint_screen;
using testing::same_cells;
using testing::screen_cells;

// Expected amounts go through format_picture() too, so the adding-machine tests check which
// picture and value are chosen, not how a picture is filled.
std::string shown(std::string_view picture, double value) {
  return format_picture(picture, {dbl(value)});
}

// ---- TOOL.exe

TEST(ToolFile, InstalledFileHoldsEveryRecordAndReadsBack) {
  // The file in the source tree must equal what installation_tool_file() builds: 53 records of 32
  // bytes, 1696 in all. A changed text therefore needs both to be changed together.
  std::ifstream in(std::string(FUELDESK_SOURCE_DIR) + "/install/TOOL.exe", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  ASSERT_EQ(bytes.str(), installation_tool_file()) << "install/TOOL.exe is not the file the texts make";
  ASSERT_EQ(bytes.str().size(), std::size_t{tool::records * tool::record_length});

  testing::Machine m;
  write(m, "tool.EXE", bytes.str());
  const ToolTexts t = read_tool_file(m.vp.files);
  EXPECT_EQ(t.fg, 15);
  EXPECT_EQ(t.bg, 1);
  // On disk each box character is one CP437 byte, so byte offsets are screen columns. A 22-column
  // frame line leaves exactly 10 of the 32 bytes blank.
  for (int n : {tool::menu_top, tool::menu_side, tool::menu_bottom, tool::adder_top, 16, 31})
    EXPECT_EQ(t.text(n, 32).substr(22), std::string(10, ' ')) << "record " << n << " is 22 wide";
  EXPECT_EQ(t.text(tool::menu_top, 1), std::string("╔"_cp437));
  EXPECT_EQ(t.text(tool::menu_first_line + 2, 18), " 1  ADDING MACHINE");
  // The weekday heading puts Monday first, over the seven three-character cells.
  EXPECT_EQ(t.text(34, 22), std::string("║ MO TU WE TH FR SA SU"_cp437));
  // Checks the right edge of records 32 to 39: corners at both ends, a joining piece on the two
  // rules (35 and 37) and a plain side elsewhere. A line one character too long or short would
  // move its edge away from offset 29.
  for (int n = tool::calendar_first; n <= tool::calendar_first + 7; ++n)
    EXPECT_EQ(t.text(n, 30).substr(29, 1), n == 32 ? std::string("╗"_cp437)
                                                  : n == 39 ? std::string("╝"_cp437)
                                                            : n == 35 || n == 37 ? std::string("╢"_cp437)
                                                                                 : std::string("║"_cp437));
  EXPECT_NE(t.text(tool::shell_notice, 32).find("EXIT"), std::string::npos);
  // Record 44 is shown from column 59, so offset 5 is column 64 and offset 17 is column 76, the
  // two places where colours() opens its fields.
  EXPECT_EQ(t.text(44, 20).substr(5, 2), "  ");   // where the text colour is typed
  EXPECT_EQ(t.text(44, 20).substr(17, 2), "  ");  // and the paper colour
}

// Without a file the texts are blank, the colours are 7 on 0, and reading must not create the
// file. Equal numbers such as " 3 3" also give 7 on 0, since text in its own paper colour could
// not be read. The four-byte files show that a file cut short is still accepted.
TEST(ToolFile, ColoursAndMissingRecords) {
  testing::Machine m;
  ToolTexts missing = read_tool_file(m.vp.files);
  EXPECT_EQ(missing.fg, 7);
  EXPECT_EQ(missing.bg, 0);
  EXPECT_EQ(missing.text(5, 18), std::string(18, ' '));
  EXPECT_FALSE(m.vp.files.exists(tool_file_name));

  write(m, tool_file_name, " 3 3");
  EXPECT_EQ(read_tool_file(m.vp.files).fg, 7);
  write(m, tool_file_name, "14 1");
  EXPECT_EQ(read_tool_file(m.vp.files).fg, 14);
  EXPECT_EQ(read_tool_file(m.vp.files).bg, 1);

  // Each number takes two characters, the last two of its text, so 7 becomes " 7" and 14 stays
  // "14"; the rest of the 32 bytes is blank.
  EXPECT_EQ(colour_record(14, 1), "14 1" + std::string(28, ' '));
  EXPECT_EQ(colour_record(7, 0), " 7 0" + std::string(28, ' '));
}

// ---- the menu and the host

TEST(ToolsMenu, ShowsTheMenuInItsColours) {
  Desk d("");
  d.run_until_keys_end();
  EXPECT_EQ(d.text(1, 58, 22), std::string("╔════════════════════╗"_cp437));
  EXPECT_EQ(d.text(15, 58, 1), std::string("╚"_cp437));
  EXPECT_EQ(d.text(5, 60, 18), " 1  ADDING MACHINE");
  EXPECT_EQ(d.text(14, 60, 12), " PICK A TOOL");
  EXPECT_EQ(d.vp.screen.cell(5, 60).attr, make_attr(15, 1));
}

TEST(ToolsMenu, AMissingToolFileShowsBlanksInSevenOnZero) {
  testing::Machine m("");
  poptools::AddingMachine tape;
  EXPECT_THROW(pop_up_tools(m.ctx, tape), KeysExhausted);
  EXPECT_EQ(m.vp.screen.text(5, 60, 18), std::string(18, ' '));
  EXPECT_EQ(m.vp.screen.cell(5, 60).attr, make_attr(7, 0));
  EXPECT_FALSE(m.vp.files.exists(tool_file_name));
}

// Every tool in turn, the shell and a choice out of range: the host's screen, colours,
// cursor, field and current customer are exactly as they were.
TEST(ToolsMenu, GivesTheHostBackExactlyAfterEveryTool) {
  Desk d("9{Enter}1{Enter}12+{Esc}2{Enter}{Esc}3{Enter}{Enter}{Esc}4{Enter}{Esc}5{Enter}"
         "6{Enter}{Enter}{Enter}0{Enter}");
  paint_screen(d.vp.screen);
  d.ctx.settings.fg_colour = 14, d.ctx.settings.bg_colour = 1;
  d.ctx.colour(3, 2);
  d.ctx.current_record = 9;
  EditorState& e = d.ctx.editor;
  e.edit_row = 7, e.edit_col = 20, e.edit_text = "FIELD", e.edit_result = 26;
  d.vp.screen.set_cursor(7, 22);
  const auto before = screen_cells(d.vp.screen);
  pop_up_tools(d.ctx, d.tape);
  EXPECT_EQ(d.vp.keyboard.remaining(), 0u);
  EXPECT_TRUE(same_cells(screen_cells(d.vp.screen), before));
  EXPECT_EQ(d.vp.screen.fg(), 3);
  EXPECT_EQ(d.vp.screen.bg(), 2);
  EXPECT_EQ(d.vp.screen.cursor_row(), 7);
  EXPECT_EQ(d.vp.screen.cursor_col(), 22);
  EXPECT_EQ(d.ctx.settings.fg_colour, 14);
  EXPECT_EQ(d.ctx.current_record, 9);
  EXPECT_EQ(d.ctx.editor.edit_text, "FIELD");
  EXPECT_EQ(d.ctx.editor.edit_row, 7);
  EXPECT_EQ(d.ctx.editor.edit_result, 26);
  EXPECT_EQ(d.vp.programs.started(), std::vector<std::string>{"SHELL"});
}

TEST(ToolsMenu, TheInterruptedFieldOpensAgainWithItsText) {
  Desk d("XY{Ctrl+P}0{Enter}{Enter}");
  d.ctx.at(1, 1, "HOST");
  const std::string row1 = d.vp.screen.row_text(1);
  HotKeys keys{{edit::ctrl('P'), [&] { pop_up_tools(d.ctx, d.tape); }}};
  EXPECT_EQ(ask_field(d.ctx, 6, 10, "ABCDEF", keys).code, edit::enter);
  EXPECT_EQ(d.ctx.editor.edit_text, "XYCDEF");
  EXPECT_EQ(d.text(6, 10, 6), "XYCDEF");
  EXPECT_EQ(d.vp.screen.row_text(1), row1);
}

// Only the first 32 bytes may change; every other record must stay byte for byte. The menu's new
// attribute comes from the copy in memory, because the file is not read again during the visit.
TEST(ToolsMenu, ColoursAreWrittenToRecordOne) {
  Desk d("6{Enter}14{Enter} 1{Enter}");
  d.run_until_keys_end();  // back at the menu, in the new colours
  EXPECT_EQ(file(d, tool_file_name).substr(0, 32), "14 1" + std::string(28, ' '));
  EXPECT_EQ(file(d, tool_file_name).substr(32), installation_tool_file().substr(32));
  EXPECT_EQ(d.vp.screen.cell(5, 60).attr, make_attr(14, 1));
}

// ---- adding machine

TEST(AddingMachine, AddsOnTheTapeAndTotals) {
  // The newest tape line is on row 7 and pushes older ones up. A tape line is a sign and a
  // 13-character amount; the display adds a divider and a mark, 15 characters in all.
  Desk d("1{Enter}12+3=");
  d.run_until_keys_end();
  EXPECT_EQ(d.text(6, 62, 14), "+" + shown("##,###,###.##", 12));
  EXPECT_EQ(d.text(7, 62, 14), "+" + shown("##,###,###.##", 3));
  EXPECT_EQ(d.text(10, 63, 15), shown("##,###,###.##", 15) + std::string("│T"_cp437));

  // The total reaches the tape only with the key after =, here +, and then carries T instead of a
  // sign.
  Desk next("1{Enter}12+3=+");
  next.run_until_keys_end();
  EXPECT_EQ(next.text(7, 62, 14), "T" + shown("##,###,###.##", 15));
}

TEST(AddingMachine, Cases) {
  struct Case {
    const char* keys;
    std::string display;
  };
  // All three pictures are 13 characters wide: extra decimals cost whole digits, so the mark stays
  // in column 77. The mark is blank while a number is still being typed. Dividing by zero shows 0,
  // and a typed comma is ignored.
  for (const Case& c : {
           Case{"8/0{Enter}", shown("##,###,###.##", 0) + std::string("│T"_cp437)},
           Case{"6*7{Enter}", shown("##,###,###.##", 42) + std::string("│T"_cp437)},
           Case{"10-4{Enter}", shown("##,###,###.##", 6) + std::string("│T"_cp437)},
           Case{"1.234", shown("#,###,###.###", 1.234) + std::string("│ "_cp437)},
           Case{"1.2345", shown("####,###.####", 1.2345) + std::string("│ "_cp437)},
           Case{"5+C", shown("##,###,###.##", 0) + std::string("│T"_cp437)},
           Case{"1,000+", shown("##,###,###.##", 1000) + std::string("│T"_cp437)},
       }) {
    SCOPED_TRACE(c.keys);
    Desk d(std::string("1{Enter}") + c.keys);
    d.run_until_keys_end();
    EXPECT_EQ(d.text(10, 63, static_cast<int>(c.display.size())), c.display);
  }
}

// A result or an entry the display cannot hold: an error inside the display, nothing on
// the tape, and the total as it was for the next key.
TEST(AddingMachine, OverflowIsShownInTheDisplayAndKeptOffTheTape) {
  const std::string error = std::string("     OVERFLOW│E"_cp437);
  const std::string entry_tail = std::string("│ "_cp437), total_tail = std::string("│T"_cp437);
  struct Case {
    const char* keys;
    std::string display;
    std::string last_tape_line;  // row 7 from column 62
  };
  for (const Case& c : {
           Case{"99999999+1+", error, "+" + shown("##,###,###.##", 99999999)},
           Case{"99999999+1+=", shown("##,###,###.##", 99999999) + total_tail, "+" + std::string(15, ' ')},
           Case{"99999999*99999999=", error, "+" + shown("##,###,###.##", 99999999)},
           Case{"0-99999999-", error, "+" + std::string(15, ' ')},
           // A ninth whole digit is refused where it is typed.
           Case{"999999999", shown("##,###,###.##", 99999999) + entry_tail, std::string(16, ' ')},
           // A total wider than the picture of a long decimal entry still shows, as usual.
           Case{"50000000+1.2345+", shown("##,###,###.##", 50000001.2345) + total_tail,
                "+" + shown("####,###.####", 1.2345)},
       }) {
    SCOPED_TRACE(c.keys);
    Desk d(std::string("1{Enter}") + c.keys);
    d.run_until_keys_end();
    EXPECT_EQ(d.text(10, 63, 15), c.display);
    EXPECT_EQ(d.text(7, 62, 16), fit(c.last_tape_line, 16));
    // Nothing runs over the frame.
    for (int row = 1; row <= 10; ++row)
      EXPECT_EQ(d.text(row, 78, 2), row == 8 ? std::string("═╣"_cp437) : std::string(" ║"_cp437))
          << "row " << row;
  }
  Desk beeps("1{Enter}999999999");
  beeps.run_until_keys_end();
  EXPECT_EQ(beeps.vp.screen.beeps(), 1);
}

TEST(AddingMachine, TheTapeIsKeptBetweenVisits) {
  Desk d("1{Enter}5+{Esc}0{Enter}");
  pop_up_tools(d.ctx, d.tape);
  d.keys("1{Enter}7+");
  d.run_until_keys_end();
  EXPECT_EQ(d.text(6, 62, 14), "+" + shown("##,###,###.##", 5));
  EXPECT_EQ(d.text(7, 62, 14), "+" + shown("##,###,###.##", 7));
  EXPECT_EQ(d.text(5, 62, 16), std::string(16, ' '));  // an empty tape line shows nothing
}

// ---- calendar

TEST(Calendar, WeekdaysAndMonthLengths) {
  // Weekdays count from Monday as 1: 1 March 1991 was a Friday, 5. The February cases cover the
  // century rule: 2000 is a leap year, 1900 is not.
  EXPECT_EQ(poptools::first_weekday(3, 1991), 5);
  EXPECT_EQ(poptools::first_weekday(2, 1992), 6);
  EXPECT_EQ(poptools::first_weekday(1, 2024), 1);
  EXPECT_EQ(poptools::days_in_month(2, 1991), 28);
  EXPECT_EQ(poptools::days_in_month(2, 1992), 29);
  EXPECT_EQ(poptools::days_in_month(2, 2000), 29);
  EXPECT_EQ(poptools::days_in_month(2, 1900), 28);
  EXPECT_EQ(poptools::days_in_month(12, 1990), 31);
}

TEST(Calendar, ShowsTheMonthWithTodayMarked) {
  Desk d("2{Enter}");
  d.run_until_keys_end();
  EXPECT_EQ(d.text(2, 54, 12), "JANUARY 1991");
  // January 1991 begins on a Tuesday.
  EXPECT_EQ(d.text(4, 50, 30), std::string("║     1  2  3  4  5  6│ YR  \x12║"_cp437));
  // The 1st is a Tuesday, so the 15th falls in the third week, on row 6. Each day takes three
  // columns from 51: Monday the 14th ends in column 53, and today ends in column 56 on paper 0.
  EXPECT_EQ(d.text(6, 51, 6), " 14 15");
  EXPECT_EQ(d.vp.screen.cell(6, 56).attr, make_attr(15, 0));
  EXPECT_EQ(d.vp.screen.cell(6, 53).attr, make_attr(15, 1));
  EXPECT_EQ(d.text(8, 50, 30), std::string("║ 28 29 30 31         │      ║"_cp437));
  // Five weeks fill rows 4 to 8, so the rule follows on row 9. The rows below move with the number
  // of weeks.
  EXPECT_EQ(d.text(9, 50, 2), std::string("╟─"_cp437));
}

TEST(Calendar, PagesByMonthAndYear) {
  struct Case {
    const char* keys;
    const char* title;
  };
  // Left and Right step by a month, Up and Down by a year. Starting in December makes Right carry
  // into the next year.
  for (const Case& c : {Case{"{Right}", "JANUARY 1991"}, Case{"{Up}", "DECEMBER 1989"},
                        Case{"{Down}", "DECEMBER 1991"}, Case{"{Left}", "NOVEMBER 1990"},
                        Case{"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}", "DECEMBER 2000"}}) {
    SCOPED_TRACE(c.keys);
    Desk d(std::string("2{Enter}") + c.keys, DateTime{1990, 12, 10, 9, 0, 0});
    d.run_until_keys_end();
    EXPECT_NE(d.text(2, 51, 28).find(c.title), std::string::npos) << d.text(2, 51, 28);
  }
  // December 1990 ends on a Monday: the 31st stands alone on the last row.
  Desk d("2{Enter}", DateTime{1990, 12, 10, 9, 0, 0});
  d.run_until_keys_end();
  // The 1st is a Saturday, so this month needs six rows, 4 to 9.
  EXPECT_EQ(d.text(9, 50, 22), std::string("║ 31                  "_cp437));
}

TEST(Calendar, NotesAreWrittenAndListed) {
  Desk d("2{Enter}N{Enter}FIRST NOTE{Enter}SECOND{Enter}{Esc}{Esc}0{Enter}");
  pop_up_tools(d.ctx, d.tape);
  EXPECT_EQ(file(d, "CALENDAR.PAD"), "FIRST NOTE" + std::string(18, ' ') + "SECOND" + std::string(22, ' '));

  d.keys("2{Enter}");
  d.run_until_keys_end();
  // January 1991 takes five rows: the command is on row 10, the notes from row 12.
  EXPECT_EQ(d.text(12, 51, 28), "FIRST NOTE" + std::string(18, ' '));
  EXPECT_EQ(d.text(13, 51, 28), "SECOND" + std::string(22, ' '));

  // Going back up over a note just written offers it again.
  Desk e("2{Enter}N{Enter}ONE{Enter}{Up}{Enter}{Esc}{Esc}0{Enter}");
  pop_up_tools(e.ctx, e.tape);
  EXPECT_EQ(file(e, "CALENDAR.PAD").substr(0, 28), "ONE" + std::string(25, ' '));
}

TEST(Calendar, NothingIsCreatedWithoutANote) {
  // Only a capital N edits the notes; any other command goes back to the menu.
  for (const char* keys : {"2{Enter}{Esc}0{Enter}", "2{Enter}n{Enter}0{Enter}"}) {
    Desk d(keys);
    pop_up_tools(d.ctx, d.tape);
    EXPECT_FALSE(d.vp.files.exists("CALENDAR.PAD")) << keys;
  }
}

// ---- notepad

TEST(Notepad, ANewFileGetsTheLineAndABlankOne) {
  Desk d("3{Enter}{Enter}HELLO, WORLD{Enter}{Esc}0{Enter}");
  pop_up_tools(d.ctx, d.tape);
  EXPECT_EQ(file(d, "note.pad"), "HELLO, WORLD" + std::string(27, ' ') + "\r\n" + std::string(39, ' ') + "\r\n");
}

TEST(Notepad, ReadsLinesWithCommasWhole) {
  Desk d("3{Enter}{Enter}");
  // The tool offers the name in small letters, so this also relies on file names matching in
  // either case.
  write(d, "NOTE.PAD", "ALPHA, BETA\r\nGAMMA\r\n");
  d.run_until_keys_end();
  EXPECT_EQ(d.text(2, 41, 24), "Enter Notepad File Name ");
  EXPECT_EQ(d.text(3, 41, 39), "ALPHA, BETA" + std::string(28, ' '));
  EXPECT_EQ(d.text(4, 41, 39), "GAMMA" + std::string(34, ' '));
  EXPECT_EQ(d.vp.screen.cursor_row(), 5);  // the empty line after the last
}

TEST(Notepad, ALongFileIsPagedSoTheEditedLineIsShown) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "LINE " + std::to_string(i) + "\r\n";
  Desk d("3{Enter}{Enter}");
  write(d, "note.pad", text);
  d.run_until_keys_end();
  EXPECT_EQ(d.vp.screen.cursor_row(), 21);
  EXPECT_EQ(d.text(21, 41, 7), "LINE 20");
  EXPECT_EQ(d.text(3, 41, 7), "LINE 2 ");

  Desk up("3{Enter}{Enter}" + std::string("{Up}") + "{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}");
  write(up, "note.pad", text);
  up.run_until_keys_end();
  EXPECT_EQ(up.vp.screen.cursor_row(), 3);
  EXPECT_EQ(up.text(3, 41, 7), "LINE 1 ");
}

TEST(Notepad, TheNameStaysInTheCurrentDirectory) {
  struct Case {
    const char* typed;
    const char* name;
  };
  // Everything up to the last slash, backslash or colon is dropped, then characters not allowed in
  // a name, and the rest is cut to eight and three. An empty result makes notepad() return without
  // opening a file.
  for (const Case& c : {Case{"note.pad    ", "note.pad"}, Case{"../../etc/pw", "pw"}, Case{"B:LETTER.TXT", "LETTER.TXT"},
                        Case{"longername.text", "longerna.tex"}, Case{"a b*c.d", "abc.d"}, Case{"..", ""},
                        Case{"    ", ""}, Case{"x.y.z", "x.y"}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(poptools::notepad_file_name(c.typed), c.name);
  }
  // A data file of the system is refused: the name is asked again.
  Desk d("3{Enter}CUSTOMER.QZD{Enter}");
  // The contents are compared afterwards to prove that the refused file was neither loaded nor
  // saved over.
  write(d, "CUSTOMER.QZD", std::string(512, 'x'));
  d.run_until_keys_end();
  EXPECT_EQ(d.vp.screen.beeps(), 1);
  EXPECT_EQ(d.text(3, 41, 39), "*** A SYSTEM FILE - TYPE ANOTHER NAME  ");
  EXPECT_EQ(file(d, "CUSTOMER.QZD"), std::string(512, 'x'));
  // Another name is taken and its lines replace the message.
  Desk again("3{Enter}CUSTOMER.QZD{Enter}NOTE.PAD{Enter}");
  write(again, "NOTE.PAD", "ALPHA BETA\r\n");
  again.run_until_keys_end();
  EXPECT_EQ(again.text(3, 41, 39), "ALPHA BETA" + std::string(29, ' '));
  EXPECT_EQ(again.vp.screen.cursor_row(), 4);
}

// Lines the cursor only passes over are written back as they were read, long or short; a
// changed line keeps what lies past the window. A file of a few bytes opens with its text.
TEST(Notepad, OnlyChangedLinesAreStored) {
  const std::string long_line = std::string(39, 'L') + "TAIL BEYOND THE WINDOW";
  struct Case {
    const char* keys;
    std::string before, after;
  };
  for (const Case& c : {
           Case{"{Up}{Up}{Up}{Down}{Down}{Down}", long_line + "\r\nAB\r\nCD\r\n",
                long_line + "\r\nAB\r\nCD\r\n\r\n"},
           Case{"{Up}{Up}{Up}Z{Down}", long_line + "\r\nAB\r\nCD\r\n",
                "Z" + long_line.substr(1) + "\r\nAB\r\nCD\r\n\r\n"},
           Case{"{Up}{Up}X{Enter}", long_line + "\r\nAB\r\nCD\r\n",
                long_line + "\r\nXB" + std::string(37, ' ') + "\r\nCD\r\n\r\n"},
           Case{"", "HI\r\n", "HI\r\n\r\n"},
           Case{"", "", "\r\n"},
       }) {
    SCOPED_TRACE(c.keys);
    Desk d(std::string("3{Enter}{Enter}") + c.keys + "{Esc}0{Enter}");
    write(d, "note.pad", c.before);
    pop_up_tools(d.ctx, d.tape);
    EXPECT_EQ(d.vp.keyboard.remaining(), 0u);
    EXPECT_EQ(file(d, "note.pad"), c.after);
  }
  Desk shows("3{Enter}{Enter}");
  write(shows, "note.pad", "HI\r\n");
  shows.run_until_keys_end();
  EXPECT_EQ(shows.text(3, 41, 3), "HI ");
}

// The name prompt: a short name is the whole name, Esc leaves without a file, and a name
// that is a folder is refused and asked again; the host is never ended.
TEST(Notepad, TheNamePrompt) {
  Desk shorter("3{Enter}x{Enter}{Esc}0{Enter}");
  pop_up_tools(shorter.ctx, shorter.tape);
  EXPECT_EQ(file(shorter, "x"), "\r\n");
  EXPECT_FALSE(shorter.vp.files.exists("xote.pad"));

  Desk cancel("3{Enter}{Esc}0{Enter}");
  pop_up_tools(cancel.ctx, cancel.tape);
  EXPECT_EQ(cancel.vp.keyboard.remaining(), 0u);
  EXPECT_FALSE(cancel.vp.files.exists("note.pad"));

  Desk folder("3{Enter}NOTES{Enter}");
  std::filesystem::create_directory(folder.path("NOTES"));
  folder.run_until_keys_end();
  EXPECT_EQ(folder.vp.screen.beeps(), 1);
  EXPECT_EQ(folder.text(3, 41, 39), fit(poptools::not_a_file_refused, 39));
  EXPECT_EQ(folder.vp.screen.cursor_row(), 2);  // the name is asked again
  EXPECT_TRUE(std::filesystem::is_directory(folder.path("NOTES")));
  for (const char* refusal : {poptools::system_file_refused, poptools::not_a_file_refused})
    EXPECT_LE(std::string(refusal).size(), 39u) << refusal;
}

// Every file the suite reads or writes is refused, not only the data files: help texts,
// the printer file, a sort's part files, the name rebuild's work files.
TEST(Notepad, EveryFileOfTheSuiteIsRefused) {
  for (const char* name : {"TICKENT.HLP", "LPT1.PRN", "CUSTOMER.S01", "QNAME.TMP", "FUELDESK.LCK"}) {
    SCOPED_TRACE(name);
    Desk d(std::string("3{Enter}") + name + "{Enter}");
    write(d, name, "KEEP\r\n");
    d.run_until_keys_end();
    EXPECT_EQ(d.vp.screen.beeps(), 1);
    EXPECT_EQ(d.text(3, 41, 39), "*** A SYSTEM FILE - TYPE ANOTHER NAME  ");
    EXPECT_EQ(file(d, name), "KEEP\r\n");
  }
}

// ---- typewriter

TEST(Typewriter, PrintsEachLineAndRetriesAfterAPrinterFault) {
  Desk d("4{Enter}DEAR SIR{Enter}{Enter}{Esc}0{Enter}");
  d.vp.printer.fail_next(1);
  pop_up_tools(d.ctx, d.tape);
  EXPECT_EQ(d.vp.printer.bytes(), "DEAR SIR" + std::string(70, ' ') + "\r\n");
  EXPECT_EQ(d.vp.keyboard.remaining(), 0u);

  Desk shown_line("4{Enter}LINE ONE{Enter}");
  shown_line.run_until_keys_end();
  EXPECT_EQ(shown_line.text(2, 30, 15), "TYPEWRITER MODE");
  EXPECT_EQ(shown_line.text(3, 2, 8), "LINE ONE");
}

TEST(Shell, ShowsTheNoticeAndStartsTheShell) {
  Desk d("5{Enter}");
  // Running out of keys shows that control came back to the menu, which was waiting for the next
  // choice.
  d.run_until_keys_end();
  EXPECT_EQ(d.vp.programs.started(), std::vector<std::string>{"SHELL"});
}

}  // namespace
}  // namespace fd
