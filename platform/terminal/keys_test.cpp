#include "platform/terminal/keys.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/keyboard.h"

namespace fd {
namespace {

struct KeyCase {
  bool function_key;
  std::uint32_t code;
  std::string pc;
};

TEST(TerminalKeys, DecodeToThePcKeys) {
  const KeyCase cases[] = {
      {true, KEY_UP, key::up},
      {true, KEY_DOWN, key::down},
      {true, KEY_LEFT, key::left},
      {true, KEY_RIGHT, key::right},
      {true, KEY_HOME, key::home},
      {true, KEY_END, key::end},
      {true, KEY_PPAGE, key::pgup},
      {true, KEY_NPAGE, key::pgdn},
      {true, KEY_IC, key::ins},
      {true, KEY_DC, key::del},
      {true, KEY_F(1), std::string{'\0', ';'}},
      {true, KEY_F(10), std::string{'\0', 'D'}},
      {true, KEY_ENTER, "\r"},
      {true, KEY_BACKSPACE, "\b"},
      // Home and End as other terminals name them
      {true, KEY_FIND, key::home},
      {true, KEY_SELECT, key::end},
      {true, KEY_A1, key::home},
      {true, KEY_C1, key::end},
      {true, KEY_A3, key::pgup},
      {true, KEY_C3, key::pgdn},
      // keys the PC had no code for
      {true, KEY_F(11), ""},
      {true, KEY_RESIZE, ""},
      {true, KEY_MOUSE, ""},
      {true, KEY_B2, ""},
      {false, '\n', "\r"},
      {false, '\r', "\r"},
      {false, 127, "\b"},
      {false, 8, "\b"},
      {false, 27, "\x1b"},
      {false, 9, "\t"},
      {false, 1, "\x01"},
      {false, 15, "\x0f"},
      {false, 26, "\x1a"},
      {false, 0, ""},  // would read as the start of an extended key
      {false, 'a', "a"},
      {false, '~', "~"},
      {false, ' ', " "},
      {false, U'é', "\x82"},
      {false, U'½', "\xab"},
      {false, U'╔', "\xc9"},
      {false, U'⌂', "\x7f"},
      {false, U'\u00a0', "\xff"},
      {false, U'€', ""},  // not in the code page
      {false, U'☺', ""},  // the glyph of byte 1 must not type Ctrl+A
      {false, U'↕', ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pc_key(c.function_key, c.code), c.pc)
        << (c.function_key ? "KEY_ code " : "character ") << c.code;
}

// What a curses screen of terminal type `term` makes of the bytes a key sends.
std::string decoded(const char* term, const std::string& bytes) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  FILE* in = ::fdopen(fds[0], "r");
  FILE* out = std::fopen("/dev/null", "w");
  std::string result = "no terminfo for " + std::string(term);
  if (SCREEN* screen = newterm(term, out, in)) {
    keypad(stdscr, TRUE);
    set_escdelay(25);
    define_missing_keys();
    if (::write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return "write failed";
    wtimeout(stdscr, 200);
    result.clear();
    wint_t ch = 0;
    for (int status; (status = wget_wch(stdscr, &ch)) != ERR; wtimeout(stdscr, 40))
      result += pc_key(status == KEY_CODE_YES, static_cast<std::uint32_t>(ch));
    endwin();
    delscreen(screen);
  }
  std::fclose(out);
  std::fclose(in);
  ::close(fds[1]);
  return result;
}

// tmux sends these whatever TERM says; PuTTY sends F1-F4 as ESC [ 11 ~ and on.
TEST(TerminalKeys, SequencesOutsideTheTerminfoEntryStillDecode) {
  const struct {
    const char* bytes;
    std::string pc;
  } cases[] = {
      {"\033[3~", key::del},   {"\033[2~", key::ins},  {"\033[5~", key::pgup},
      {"\033[6~", key::pgdn},  {"\033[1~", key::home}, {"\033[4~", key::end},
      {"\033[A", key::up},     {"\033OB", key::down},  {"\033[11~", key::f(1)},
      {"\033OP", key::f(1)},   {"\033[21~", key::f(10)},
  };
  for (const char* term : {"vt100", "ansi", "xterm"})
    for (const auto& c : cases) EXPECT_EQ(decoded(term, c.bytes), c.pc) << term << " " << c.bytes + 1;
  EXPECT_EQ(decoded("vt100", "\033"), "\x1b");  // Esc alone stays Esc
}

}  // namespace
}  // namespace fd
