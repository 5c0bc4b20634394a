#include "common/data_lock.h"

#include <unistd.h>

#include <array>
#include <cstdlib>

#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/trap.h"

namespace fd {

bool writes_data(const std::string& program) {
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

std::unique_ptr<FileLock> take_data_lock(Context& ctx) {
  const std::string name = ctx.data_drive + data_lock_file_name;
  bool wait = false;
  for (;;) {
    if (auto held = ctx.files().lock(name, wait)) {
      held->write_holder(lock_holder_text(ctx.own_program) + "\r\n");
      return held;
    }
    std::string holder = ctx.files().read_text(name).value_or("");
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\r')) holder.pop_back();
    message_box(ctx);
    ctx.beep();
    const std::string answer =
        line_input(ctx, std::string(data_lock::busy) + holder.substr(0, data_lock::holder_width) + " " + data_lock::question, false);
    if (answer.empty() || (answer[0] != 'W' && answer[0] != 'w')) throw FatalEnd{};
    wait = true;
  }
}

}  // namespace fd
