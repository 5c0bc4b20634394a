#include "common/data_lock.h"

#include <cstdlib>

#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "platform/process.h"

namespace fd {

std::string lock_holder_text(const std::string& program) {
  return program + " USER " + process::user_name() + " PID " + std::to_string(process::own_id());
}

bool held_by_own_line(const std::string& holder) {
  const std::size_t at = holder.rfind(" PID ");
  if (at == std::string::npos) return false;
  return process::is_self_or_ancestor(std::strtol(holder.c_str() + at + 5, nullptr, 10));
}

std::string data_lock::refused(const std::string& file, LockRefused::Why why,
                               const std::string& system_reason) {
  using Why = LockRefused::Why;
  std::string reason;
  switch (why) {
    case Why::cannot_create:
      reason = "CANNOT BE CREATED: THE FOLDER IS READ-ONLY";
      break;
    case Why::no_access:
      reason = "CANNOT BE OPENED: ACCESS DENIED";
      break;
    case Why::symbolic_link:
      reason = "IS A SYMBOLIC LINK: NOT USED";
      break;
    case Why::not_regular:
      reason = "IS NOT A REGULAR FILE: NOT USED";
      break;
    case Why::no_folder:
      reason = "CANNOT BE OPENED: NO SUCH FOLDER";
      break;
    case Why::other:
      reason = "CANNOT BE OPENED: ";
      for (char c : system_reason) reason += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      break;
  }
  return file + " " + reason.substr(0, reason_width) + leave;
}

namespace {

[[noreturn]] void leave_refused(Context& ctx, const std::string& name, const LockRefused& r) {
  message_box(ctx);
  ctx.beep();
  try {
    line_input(ctx, data_lock::refused(name, r.why, r.reason), false);
  } catch (const KeysExhausted&) {
    // Ends as the trap's fatal message does, answered or not.
  }
  throw FatalEnd{};
}

}  // namespace

std::unique_ptr<FileLock> take_data_lock(Context& ctx) {
  const std::string name = ctx.settings.data_drive + data_lock_file_name;
  bool wait = false;
  for (;;) {
    std::unique_ptr<FileLock> held;
    try {
      held = ctx.files().lock(name, wait);
    } catch (const LockRefused& r) {
      leave_refused(ctx, name, r);
    }
    if (held) {
      held->write_holder(lock_holder_text(ctx.own_program) + "\r\n");
      return held;
    }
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
    if (own_line || answer.empty() || (answer[0] != 'W' && answer[0] != 'w')) throw FatalEnd{};
    wait = true;
  }
}

}  // namespace fd
