/*
 * Keeps two programs from writing the data files at once, through a lock file that names its
 * holder. When the lock is busy, take_data_lock reads that text and held_by_own_line looks for the
 * process among this one's ancestors, which decides whether waiting is offered. The text is parsed
 * as well as shown, so its PID part must keep its form.
 */
#include "common/data_lock.h"

#include <unistd.h>

#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <cstdlib>

#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/trap.h"

namespace fd {

bool writes_data(const std::string& program) {
  // Names must match exactly; a further writer needs an entry here and a larger array size.
  static const std::array<const char*, 11> writers = {"CLNTEDIT", "TICKENT", "PAYPOST", "ITEMEDIT",
                                                      "MONBILL",  "OVERDUE", "KEYORDER", "JOINCLT",
                                                      "HEATLOG",  "NAMEIDX", "STREETIX"};
  for (const char* w : writers)
    if (program == w) return true;
  return false;
}

std::string lock_holder_text(const std::string& program) {
  const char* user = std::getenv("USER");
  return program + " USER " + (user && *user ? user : "?") + " PID " + std::to_string(::getpid());
}

namespace {

// The parent of `pid` from /proc; 0 when it cannot be read.
long parent_of(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  // pid (comm) state ppid ...: comm may hold spaces and parentheses, so from the last ')'.
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 1));
  std::string state;
  long ppid = 0;
  rest >> state >> ppid;
  return ppid;
}

}  // namespace

bool held_by_own_line(const std::string& holder) {
  // The last match counts, because the user name before it is free text.
  const std::size_t at = holder.rfind(" PID ");
  if (at == std::string::npos) return false;
  const long pid = std::strtol(holder.c_str() + at + 5, nullptr, 10);
  if (pid <= 0) return false;
  // Starts with this process itself and stops at PID 1, at a parent that cannot be read (0) or
  // after 64 steps.
  for (long p = ::getpid(), hops = 0; p > 1 && hops < 64; p = parent_of(p), ++hops)
    if (p == pid) return true;
  return false;
}

std::unique_ptr<FileLock> take_data_lock(Context& ctx) {
  const std::string name = ctx.data_drive + data_lock_file_name;
  bool wait = false;
  for (;;) {
    if (auto held = ctx.files().lock(name, wait)) {
      held->write_holder(lock_holder_text(ctx.own_program) + "\r\n");
      return held;
    }
    // If nothing can be read the holder is empty and matches no ancestor, so waiting is still
    // offered.
    std::string holder = ctx.files().read_text(name).value_or("");
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) holder.pop_back();
    message_box(ctx);
    ctx.beep();
    const bool own_line = held_by_own_line(holder);
    const std::string answer =
        line_input(ctx,
                   std::string(data_lock::busy) + holder.substr(0, data_lock::holder_width) + " " +
                       (own_line ? data_lock::leave_only : data_lock::question),
                   false);
    // A holder in the own line ends the program whatever was typed; otherwise only W goes round
    // again, now with a waiting lock call.
    if (own_line || answer.empty() || (answer[0] != 'W' && answer[0] != 'w')) throw FatalEnd{};
    wait = true;
  }
}

}  // namespace fd
