#include "common/editor.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "testing/machine.h"

namespace fd {
namespace {

struct EditCase {
  const char* name;
  std::string default_text;
  const char* keys;
  std::string text;
  int result;
  FieldKind kind = FieldKind::text;
};

// Names the case in test names instead of dumping its bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditorCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditorCases, GivesTextAndCode) {
  const EditCase& c = GetParam();
  testing::Machine m(c.keys);
  const FieldResult read = edit_at(m.ctx, 5, 10, c.default_text, c.kind);
  EXPECT_EQ(read.text, c.text);
  EXPECT_EQ(read.code, c.result);
  // The editor's state says the same, for a hot key's handler or a pop-up.
  EXPECT_EQ(m.ctx.editor.edit_text, c.text);
  EXPECT_EQ(m.ctx.editor.edit_result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EditorCases,
    ::testing::Values(
        EditCase{"DigitReplacesOneCharField", "X", "7{Enter}", "7", 99},
        EditCase{"TypingOnLastPositionKeepsOverwriting", "ab", "xyz{Enter}", "xz", 99},
        EditCase{"EndAtFirstPosition", std::string(13, ' '), "{End}", "END" + std::string(10, ' '), 99},
        EditCase{"EndOnShortField", "  ", "{End}", "EN", 99},
        EditCase{"EndElsewhereMovesToLast", "abcd", "{Right}{End}Z{Enter}", "abcZ", 99},
        EditCase{"InsertAtFirst", "ABCD", "{Ins}{Enter}", " ABC", 99},
        EditCase{"DeleteAtSecond", "ABCD", "{Right}{Del}{Enter}", "ACD ", 99},
        EditCase{"BackspaceBlanksAndMovesLeft", "ABCD", "{Right}{Right}{Bksp}{Bksp}{Enter}", "A  D", 99},
        EditCase{"RightOnLastPosition", "AB", "{Right}{Right}", "AB", 6},
        EditCase{"LeftAtFirst", "AB", "{Left}", "AB", 4}, EditCase{"Up", "AB", "{Up}", "AB", 5},
        EditCase{"Down", "AB", "{Down}", "AB", 7}, EditCase{"PageUp", "AB", "{PgUp}", "AB", 8},
        EditCase{"PageDown", "AB", "{PgDn}", "AB", 9},
        EditCase{"HomeThenType", "ABCD", "{Right}{Right}{Home}Z{Enter}", "ZBCD", 99},
        EditCase{"CtrlN", "AB", "{Ctrl+N}", "AB", 24}, EditCase{"CtrlO", "AB", "{Ctrl+O}", "AB", 25},
        EditCase{"CtrlP", "AB", "{Ctrl+P}", "AB", 26}, EditCase{"TabIsControlKey", "AB", "{Tab}", "AB", 19},
        EditCase{"F1IsEnter", "AB", "Z{F1}", "ZB", 99}, EditCase{"EscCode", "AB", "{Esc}", "AB", 1},
        EditCase{"CaretIsEsc", "AB", "^", "AB", 1}, EditCase{"AtSign", "AB", "@", "AB", 3},
        EditCase{"Question", "AB", "?", "AB", 98}, EditCase{"UpperHalfTypes", "A", "é{Enter}", "\x82", 99},
        // A number's first typed character replaces the default; a text is typed over.
        EditCase{"NumberTypedOverAmount", "164.85  ", "50{Enter}", "50      ", 99, FieldKind::number},
        EditCase{"NumberTypedOverPrice", " 1.099 ", "1.000{Enter}", "1.000  ", 99, FieldKind::number},
        EditCase{"TextTypedOverKeepsTail", "164.85  ", "50{Enter}", "504.85  ", 99},
        EditCase{"NumberEnterKeepsDefault", "164.85", "{Enter}", "164.85", 99, FieldKind::number},
        EditCase{"NumberRightFirstEditsInPlace", "164.85", "{Right}{Left}2{Enter}", "264.85", 99,
                 FieldKind::number},
        EditCase{"NumberEndStaysEnd", "164.85", "{End}", "END.85", 99, FieldKind::number},
        EditCase{"NumberBackspaceFirstEditsInPlace", "164.85", "{Bksp}2{Enter}", "264.85", 99,
                 FieldKind::number},
        EditCase{"NumberControlKeyKeepsDefault", "164.85", "{Ctrl+P}", "164.85", 26, FieldKind::number}),
    [](const auto& info) { return std::string(info.param.name); });

// A default that is only a suggestion: a character typed first starts the field afresh;
// a first key that moves or ends the edit keeps it to edit.
TEST(Editor, ReplacingDefault) {
  struct Case {
    const char* keys;
    const char* text;
  };
  for (const Case& c :
       {Case{"x{Enter}", "x       "}, Case{"{Enter}", "note.pad"}, Case{"{Right}X{Enter}", "nXte.pad"},
        Case{"{Del}{Enter}", "ote.pad "}, Case{"ab{Home}c{Enter}", "cb      "}}) {
    testing::Machine m(c.keys);
    edit_replacing_default(m.ctx, 5, 10, "note.pad");
    EXPECT_EQ(m.ctx.editor.edit_text, c.text) << c.keys;
  }
}

TEST(Editor, BackspaceAtFirstPositionBlanksAndBeeps) {
  testing::Machine m("{Bksp}{Enter}");
  edit_at(m.ctx, 5, 10, "ABC");
  EXPECT_EQ(m.ctx.editor.edit_text, " BC");
  EXPECT_EQ(m.vp.screen.beeps(), 1);
}

TEST(Editor, FinishedFieldShowsInNormalColours) {
  testing::Machine m("Q{Enter}");
  m.ctx.settings.fg_colour = 7;
  m.ctx.settings.bg_colour = 1;
  edit_at(m.ctx, 5, 10, "AB");
  EXPECT_EQ(m.row(5).substr(9, 2), "QB");
  EXPECT_EQ(m.vp.screen.cell(5, 10).attr, make_attr(7, 1));
  EXPECT_EQ(m.vp.screen.cell(5, 11).attr, make_attr(7, 1));
}

TEST(Editor, EscLeavesFieldReversedExceptFirstCell) {
  testing::Machine m("{Esc}");
  m.ctx.settings.fg_colour = 7;
  m.ctx.settings.bg_colour = 1;
  edit_at(m.ctx, 5, 10, "ABC");
  EXPECT_EQ(m.row(5).substr(9, 3), " BC");
  EXPECT_EQ(m.vp.screen.cell(5, 10).attr, make_attr(7, 1));
  EXPECT_EQ(m.vp.screen.cell(5, 11).attr, make_attr(1, 7));
  EXPECT_EQ(m.vp.screen.cell(5, 12).attr, make_attr(1, 7));
}

TEST(Editor, CursorCellShowsShadeOnBlankAndBlinks) {
  testing::Machine m("");  // the keys run out while the cursor is shown
  m.ctx.settings.fg_colour = 7;
  m.ctx.settings.bg_colour = 0;
  EXPECT_THROW(edit_at(m.ctx, 5, 10, " X"), KeysExhausted);
  EXPECT_EQ(m.vp.screen.cell(5, 10).ch, 0xB1);  // the shade block
  EXPECT_EQ(m.vp.screen.cell(5, 10).attr, make_attr(16, 7));
  EXPECT_EQ(m.vp.screen.cell(5, 11).ch, 'X');
  EXPECT_EQ(m.vp.screen.cell(5, 11).attr, make_attr(0, 7));
}

TEST(Editor, EditKeyHoldsLastKey) {
  testing::Machine m("a{PgDn}");
  edit_at(m.ctx, 5, 10, "  ");
  EXPECT_EQ(m.ctx.editor.edit_key, key::pgdn);
}

// A hot key's handler that edits a field of its own neither ends the host's field nor
// leaks into what it returns: the field opens again with its text and gives back its own.
TEST(Editor, FieldLoopReturnsItsOwnAnswerPastAHotKey) {
  testing::Machine m("AB{Ctrl+O}XY{Enter}C{Enter}");
  FieldResult inner;
  const HotKeys keys{{edit::ctrl('O'), [&] { inner = edit_at(m.ctx, 10, 10, "  "); }}};
  const FieldResult read = ask_field(m.ctx, 5, 10, "  ", keys);
  EXPECT_EQ(inner.text, "XY");
  EXPECT_EQ(read.code, edit::enter);
  EXPECT_EQ(read.text, "CB");
  EXPECT_EQ(m.row(5).substr(9, 2), "CB");
}

}  // namespace
}  // namespace fd
