#include "platform/terminal/keys.h"

#include <curses.h>

#include "platform/cp437.h"
#include "platform/keyboard.h"

namespace fd {

namespace {

std::string function_key_to_pc(std::uint32_t code) {
  if (code >= static_cast<std::uint32_t>(KEY_F(1)) && code <= static_cast<std::uint32_t>(KEY_F(10)))
    return key::f(static_cast<int>(code - KEY_F(0)));
  switch (code) {
    case KEY_UP:
      return key::up;
    case KEY_DOWN:
      return key::down;
    case KEY_LEFT:
      return key::left;
    case KEY_RIGHT:
      return key::right;
    // xterm's "Find"/"Select" are the Home/End of the six-key block on some terminfo
    // entries; A1/C1 (and A3/C3) are the corners of the numeric keypad.
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1:
      return key::home;
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1:
      return key::end;
    case KEY_PPAGE:
    case KEY_A3:
      return key::pgup;
    case KEY_NPAGE:
    case KEY_C3:
      return key::pgdn;
    case KEY_IC:
      return key::ins;
    case KEY_DC:
      return key::del;
    case KEY_ENTER:
      return key::enter;
    case KEY_BACKSPACE:
      return key::bksp;
    default:
      return {};
  }
}

}  // namespace

std::string pc_key(bool function_key, std::uint32_t code) {
  if (function_key) return function_key_to_pc(code);
  if (code == '\n' || code == '\r') return key::enter;
  if (code == 127 || code == '\b') return key::bksp;
  // NUL would read as the start of an extended key.
  if (code == 0) return {};
  if (code < 32) return std::string(1, static_cast<char>(code));
  int b = unicode_to_cp437(static_cast<char32_t>(code));
  // A pasted glyph of bytes 1-31 must not act as a control key.
  if (b < 32) return {};
  return std::string(1, static_cast<char>(b));
}

}  // namespace fd
