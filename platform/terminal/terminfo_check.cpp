// Apart from terminal.cpp: <term.h> defines macros (lines, columns, ...) that would
// clash with ordinary names there.
#include "platform/terminal/terminal.h"  // before <term.h>, whose macros would rename its members

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace fd {

std::optional<std::string> unusable_terminal() {
  const char* env = std::getenv("TERM");
  const std::string term = env ? env : "";
  const std::string advice = "; a full-screen program needs one that can place the cursor (such as TERM=xterm-256color)";
  if (term.empty()) return "TERM is not set, so the terminal is unknown" + advice;
  int error = 0;
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) {
    if (error == 1) return "the terminal TERM=" + term + " is a hardcopy terminal" + advice;
    if (error == 0) return "the terminal type TERM=" + term + " has no terminfo entry" + advice;
    return "no terminfo database is found for TERM=" + term + advice;
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool can_place = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!can_place) return "the terminal TERM=" + term + " cannot place the cursor" + advice;
  return std::nullopt;
}

}  // namespace fd
