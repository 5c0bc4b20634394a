#pragma once
// The real terminal: curses presents the Screen buffer, which stays the one truth, and
// delivers the keys.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal/style.h"

namespace fd {

// Why the terminal named by TERM cannot show a full screen (no terminfo entry, or no way
// to place the cursor, as TERM=dumb); nullopt when it can. Asked before curses starts,
// since curses would draw a blank screen on such a terminal and wait.
std::optional<std::string> unusable_terminal();

class Terminal : public ScreenWatcher {
 public:
  // Takes over the controlling terminal; throws std::runtime_error when it cannot.
  explicit Terminal(const Screen& screen);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows what changed in the buffer since the last call, rings for new beeps.
  void present();
  // A run busy writing the screen is shown a few times a second.
  void screen_busy() override;
  // The window size changed: everything is drawn again.
  void resized();
  bool too_small() const;

  // Hands the terminal to another program and takes it back. With `leave_text` the
  // screen's text stays in view (a shell prints below what the program last showed).
  void suspend(bool leave_text = false);
  void resume();
  // Gives the terminal back for good.
  void end();

  ColourMode mode() const { return mode_; }

 private:
  void draw_screen();
  void draw_size_message();
  void place_cursor();
  void write_plain_text();

  const Screen& screen_;
  ColourMode mode_ = ColourMode::mono;
  bool active_ = false;
  bool force_ = true;
  bool showing_message_ = false;
  std::uint64_t shown_version_ = 0;
  long shown_beeps_ = 0;
  int cursor_state_ = -1;  // curs_set value last applied
  int cursor_row_ = 0, cursor_col_ = 0;
  wchar_t glyphs_[256];
  std::chrono::steady_clock::time_point last_present_{};
};

// Keys typed at the terminal, as the PC delivered them. While the terminal is too small
// to show the screen, a waiting read holds the keys typed until it is big enough again.
class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(Terminal& terminal) : terminal_(terminal) {}
  std::string read_key(bool wait) override;
  // Presents the screen and waits up to that long for a key, which is kept for read_key.
  void hold(int milliseconds) override;

 private:
  // Waits up to `timeout` ms (-1: as long as it takes) for input. False when none came
  // (the time ran out, or a signal); otherwise `key` is the key as the PC named it, or
  // empty for a resize (handled here) or a key it had no name for.
  bool next_input(int timeout, std::string& key);

  Terminal& terminal_;
  std::deque<std::string> held_;
};

}  // namespace fd
