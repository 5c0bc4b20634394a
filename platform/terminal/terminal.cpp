/*
 * Shows a Screen buffer through curses and reads keys from the same terminal. present compares the
 * buffer's version, cursor and beep count with what was last shown and draws only on a difference
 * or when force_ is set; both keyboard calls run it before they wait. active_ tells whether curses
 * owns the terminal: suspend and end clear it, which turns present into a no-op until resume. A
 * window smaller than the screen gets a message instead, and keys typed meanwhile are queued in
 * held_.
 */
#include "platform/terminal/terminal.h"

#include <curses.h>
#include <langinfo.h>

#include <chrono>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/keys.h"

namespace fd {

namespace {

// Reads the locale now in force, so it has to be asked again after a setlocale call.
bool utf8_codeset() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// Only the character type is taken from the user: number formatting must stay the
// "C" one whatever the user's language, or amounts would print with decimal commas.
void use_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  if (utf8_codeset()) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
  if (!utf8_codeset()) throw std::runtime_error("no UTF-8 locale available (C.UTF-8 is missing)");
}

}  // namespace

Terminal::Terminal(const Screen& screen) : screen_(screen) {
  // Must come first: wcwidth below and curses itself both go by the locale's character type.
  use_utf8_locale();
  for (int b = 0; b < 256; ++b) {
    wchar_t w = b == 0 ? L' ' : static_cast<wchar_t>(cp437_unicode[b]);
    // A glyph the terminal's font metrics call wide or unprintable would shift the row.
    glyphs_[b] = wcwidth(w) == 1 ? w : L'?';
  }
  // newterm returns null on failure where initscr would end the program, so the caller gets an
  // exception.
  if (!newterm(nullptr, stdout, stdin))
    throw std::runtime_error(std::string("cannot use the terminal (TERM=") +
                             (std::getenv("TERM") ? std::getenv("TERM") : "") + ")");
  active_ = true;
  // raw hands over Ctrl-C and the like as keys instead of signals, and nonl leaves Enter as a
  // carriage return.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  set_escdelay(25);  // Esc ends a field at once
  define_missing_keys();
  if (has_colors() && start_color() == OK) {
    // Both limits count: a terminal with 16 colours but only 64 pairs gets eight, and one with
    // fewer than 8 colours stays mono.
    if (COLORS >= 16 && COLOR_PAIRS >= pair_count(ColourMode::sixteen))
      mode_ = ColourMode::sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= pair_count(ColourMode::eight))
      mode_ = ColourMode::eight;
  }
  if (mode_ != ColourMode::mono) {
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);  // pair 0 is the PC's black on black
    // Attributes from 128 up only add blink, which does not change the pair. In eight mode bright
    // and normal text share a pair, so it is set twice to the same colours.
    for (int attr = 0; attr < 128; ++attr) {
      CellStyle s = cell_style(static_cast<std::uint8_t>(attr), mode_);
      if (s.pair != 0)
        init_pair(static_cast<short>(s.pair), static_cast<short>(s.fg), static_cast<short>(s.bg));
    }
  }
}

Terminal::~Terminal() {
  end();
}

bool Terminal::too_small() const {
  return LINES < screen_rows || COLS < screen_cols;
}

void Terminal::resized() {
  force_ = true;
}

void Terminal::screen_busy() {
  // A present made elsewhere also restarts the 100 ms, so a flood of writes causes about ten
  // redraws a second at most.
  if (std::chrono::steady_clock::now() - last_present_ >= std::chrono::milliseconds(100)) present();
}

void Terminal::present() {
  if (!active_) return;
  last_present_ = std::chrono::steady_clock::now();
  bool changed = false;
  if (too_small()) {
    if (force_ || !showing_message_) {
      draw_size_message();
      changed = true;
    }
  } else {
    if (force_ || showing_message_ || screen_.version() != shown_version_) {
      // draw_screen covers only its own rows and columns; anything left outside them by an earlier
      // window size has to be erased here.
      if (force_ || showing_message_) werase(stdscr);
      draw_screen();
      showing_message_ = false;
      changed = true;
    }
    int want = screen_.cursor_visible() ? 1 : 0;
    if (changed || want != cursor_state_ || cursor_row_ != screen_.cursor_row() ||
        cursor_col_ != screen_.cursor_col()) {
      // Drawing leaves the curses cursor at the start of the last row, so it is put back even when
      // the buffer's cursor has not moved.
      place_cursor();
      changed = true;
    }
  }
  if (screen_.beeps() != shown_beeps_) {
    shown_beeps_ = screen_.beeps();
    beep();
  }
  force_ = false;
  if (changed) wrefresh(stdscr);
}

void Terminal::draw_screen() {
  cchar_t row[screen_cols];
  for (int r = 1; r <= screen_rows; ++r) {
    for (int c = 1; c <= screen_cols; ++c) {
      Cell cell = screen_.cell(r, c);
      CellStyle s = cell_style(cell.attr, mode_);
      attr_t a = A_NORMAL;
      if (s.bold) a |= A_BOLD;
      if (s.blink) a |= A_BLINK;
      if (s.reverse) a |= A_REVERSE;
      wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
      setcchar(&row[c - 1], text, a, static_cast<short>(s.pair), nullptr);
    }
    mvwadd_wchnstr(stdscr, r - 1, 0, row, screen_cols);
  }
  shown_version_ = screen_.version();
}

void Terminal::draw_size_message() {
  werase(stdscr);
  std::string lines[2] = {"fueldesk needs a terminal of at least 80 x 25",
                          "this one is " + std::to_string(COLS) + " x " + std::to_string(LINES)};
  // In a window of 60 x 20 top is 9, and the 19 characters of the second line start at column 20.
  // With a single row, top is 0 and only the first line is written.
  int top = LINES / 2 - 1 < 0 ? 0 : LINES / 2 - 1;
  for (int i = 0; i < 2 && top + i < LINES; ++i) {
    int len = static_cast<int>(lines[i].size());
    int col = len < COLS ? (COLS - len) / 2 : 0;
    // Pair 0 is black on black in the colour modes, so text left in it would not be seen.
    if (mode_ != ColourMode::mono)
      wattr_set(stdscr, A_NORMAL, static_cast<short>(cell_style(make_attr(7, 0), mode_).pair), nullptr);
    mvwaddnstr(stdscr, top + i, col, lines[i].c_str(), COLS);
  }
  wattr_set(stdscr, A_NORMAL, 0, nullptr);
  curs_set(0);
  cursor_state_ = 0;
  showing_message_ = true;
}

void Terminal::place_cursor() {
  int want = screen_.cursor_visible() ? 1 : 0;
  if (want != cursor_state_) {
    curs_set(want);
    cursor_state_ = want;
  }
  cursor_row_ = screen_.cursor_row();
  cursor_col_ = screen_.cursor_col();
  wmove(stdscr, cursor_row_ - 1, cursor_col_ - 1);
}

void Terminal::suspend(bool leave_text) {
  if (!active_) return;
  // Saves the curses terminal modes that resume restores, so it has to come before endwin.
  def_prog_mode();
  endwin();
  active_ = false;
  if (leave_text) write_plain_text();
}

// After endwin the terminal may be back on its normal screen, which shows none of ours:
// the text rows, up to the last one holding anything, are written there plainly.
void Terminal::write_plain_text() {
  int last = 0;
  for (int r = 1; r <= screen_rows; ++r)
    for (int c = 1; c <= screen_cols; ++c)
      if (glyphs_[screen_.cell(r, c).ch] != L' ') last = r;
  std::string out = "\033[H\033[2J";
  for (int r = 1; r <= last; ++r) {
    std::wstring row;
    for (int c = 1; c <= screen_cols; ++c) row += glyphs_[screen_.cell(r, c).ch];
    // In a blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the whole row is
    // erased.
    row.erase(row.find_last_not_of(L' ') + 1);
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (wchar_t w : row) {
      const std::size_t n = std::wcrtomb(bytes, w, &state);
      out.append(bytes, n == static_cast<std::size_t>(-1) ? 0 : n);
    }
    out += "\r\n";
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void Terminal::resume() {
  if (active_) return;
  reset_prog_mode();
  active_ = true;
  clearok(curscr, TRUE);  // the other program drew over us
  force_ = true;
  // -1 matches neither state, so place_cursor sets the visibility again whatever the other program
  // did to it.
  cursor_state_ = -1;
  present();
}

void Terminal::end() {
  if (active_) endwin();
  active_ = false;
}

std::string TerminalKeyboard::read_key(bool wait) {
  for (;;) {
    terminal_.present();
    if (!held_.empty() && !terminal_.too_small()) {
      std::string k = held_.front();
      held_.pop_front();
      return k;
    }
    std::string k;
    if (!next_input(wait ? -1 : 0, k)) {
      if (!wait) return {};
      continue;  // interrupted by a signal
    }
    if (k.empty()) continue;
    if (terminal_.too_small()) {
      held_.push_back(k);
      continue;
    }
    return k;
  }
}

void TerminalKeyboard::hold(int milliseconds) {
  using std::chrono::steady_clock;
  const auto until = steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    terminal_.present();
    if (!held_.empty()) return;  // a key typed before the hold already ends it
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - steady_clock::now()).count();
    // A negative timeout would wait for ever, so the time left is checked before it is passed on.
    if (left <= 0) return;
    std::string k;
    if (!next_input(static_cast<int>(left), k)) continue;  // the time is up, or a signal: the clock decides
    if (k.empty()) continue;
    held_.push_back(k);
    return;
  }
}

bool TerminalKeyboard::next_input(int timeout, std::string& key) {
  wtimeout(stdscr, timeout);
  wint_t ch = 0;
  int status = wget_wch(stdscr, &ch);
  if (status == ERR) return false;
  bool function_key = status == KEY_CODE_YES;
  // An ordinary character can have the same number as KEY_RESIZE, so the status is tested as well.
  if (function_key && ch == KEY_RESIZE) {
    terminal_.resized();
    key.clear();
    return true;
  }
  key = pc_key(function_key, static_cast<std::uint32_t>(ch));
  return true;
}

}  // namespace fd
