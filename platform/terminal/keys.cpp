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

// tmux, PuTTY, rxvt and the consoles send these whatever TERM says; a terminfo entry
// such as vt100 or ansi lacks most of them, and an unknown sequence reads as Esc (which
// leaves the menu or abandons a line) followed by stray characters.
void define_missing_keys() {
  static constexpr struct {
    const char* seq;
    int code;
  } extra[] = {
      {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME},  {"\033[8~", KEY_END},
      {"\033[H", KEY_HOME},   {"\033[F", KEY_END},    {"\033OH", KEY_HOME},   {"\033OF", KEY_END},
      {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
      {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},  {"\033[D", KEY_LEFT},
      {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},
      {"\033OM", KEY_ENTER},  {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},
      {"\033OS", KEY_F(4)},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)}, {"\033[18~", KEY_F(7)},
      {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},
      {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},  {"\033[[E", KEY_F(5)},
  };
  for (const auto& k : extra)
    if (key_defined(k.seq) == 0) define_key(k.seq, k.code);
}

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
