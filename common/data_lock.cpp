#include "common/data_lock.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "platform/process.h"

namespace fd {

namespace {
constexpr std::string_view posting_mark = " POSTING";
}  // namespace

std::string lock_holder_text(const std::string& program, LockHolder kind) {
  return program + " USER " + process::user_name() + " PID " + std::to_string(process::own_id()) +
         (kind == LockHolder::posting ? std::string(posting_mark) : std::string());
}

LockHolder lock_holder_kind(const std::string& holder) {
  std::string_view h = holder;
  while (!h.empty() && (h.back() == '\n' || h.back() == '\r')) h.remove_suffix(1);
  return h.ends_with(posting_mark) ? LockHolder::posting : LockHolder::run;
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

std::string lock_name(const Context& ctx) {
  return ctx.settings.data_drive + data_lock_file_name;
}

std::unique_ptr<FileLock> try_lock(Context& ctx, const std::string& name, bool wait) {
  try {
    return ctx.files().lock(name, wait);
  } catch (const LockRefused& r) {
    leave_refused(ctx, name, r);
  }
}

// The first line: a holder's name written over a longer one leaves the old tail after it
// until the file is cut.
std::string read_holder(Context& ctx, const std::string& name) {
  std::string holder = ctx.files().read_text(name).value_or("");
  holder = holder.substr(0, holder.find_first_of("\r\n"));
  return holder;
}

// Wait or leave: returns when the answer is W; leaving (or a holder that started this
// program, which waiting would never outlast) ends the program.
void ask_to_wait(Context& ctx, const char* busy, const std::string& holder) {
  message_box(ctx);
  ctx.beep();
  const bool own_line = held_by_own_line(holder);
  const std::size_t width =
      busy == data_lock::run_busy ? data_lock::run_holder_width : data_lock::holder_width;
  const std::string answer = line_input(ctx,
                                        std::string(busy) + holder.substr(0, width) + " " +
                                            (own_line ? data_lock::leave_only : data_lock::question),
                                        false);
  if (own_line || answer.empty() || (answer[0] != 'W' && answer[0] != 'w')) throw FatalEnd{};
}

using Clock = std::chrono::steady_clock;

// Row 25 while a posting waits longer than a moment; put back as it was when it ends.
class WaitingNote {
 public:
  explicit WaitingNote(Context& ctx) : ctx_(ctx), since_(Clock::now()) {}
  ~WaitingNote() {
    if (!shown_) return;
    for (int c = 1; c <= 80; ++c) {
      const Cell& was = saved_[static_cast<std::size_t>(c - 1)];
      ctx_.screen().put(25, c, was.ch, was.attr);
    }
  }
  WaitingNote(const WaitingNote&) = delete;
  WaitingNote& operator=(const WaitingNote&) = delete;
  void show(const std::string& holder) {
    if (Clock::now() - since_ < std::chrono::seconds(1) || holder == shown_holder_) return;
    if (!shown_)
      for (int c = 1; c <= 80; ++c) saved_.push_back(ctx_.screen().cell(25, c));
    shown_ = true;
    shown_holder_ = holder;
    std::string text = std::string(data_lock::waiting) + holder.substr(0, data_lock::holder_width + 8);
    text.resize(80, ' ');
    for (int c = 1; c <= 80; ++c)
      ctx_.screen().put(25, c, static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - 1)]));
  }

 private:
  Context& ctx_;
  Clock::time_point since_;
  bool shown_ = false;
  std::string shown_holder_;
  std::vector<Cell> saved_;
};

// Waits for the lock without a question while a posting holds it; a run holding it is
// asked about with `busy` first. A headless run is asked only when `ask_headless` (a
// program's start, as it always was); otherwise it waits for the run too.
std::unique_ptr<FileLock> wait_behind_postings(Context& ctx, const char* busy, bool ask_headless) {
  const std::string name = lock_name(ctx);
  WaitingNote note(ctx);
  const Clock::time_point started = Clock::now();
  for (;;) {
    if (auto held = try_lock(ctx, name, false)) return held;
    const std::string holder = read_holder(ctx, name);
    // A lock file just made has no name in it yet: give its holder a moment to write one.
    if (holder.empty() && Clock::now() - started < std::chrono::milliseconds(100)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (lock_holder_kind(holder) == LockHolder::run &&
        (ask_headless || !ctx.keyboard().scripted() || held_by_own_line(holder))) {
      ask_to_wait(ctx, busy, holder);
      if (auto held = try_lock(ctx, name, true)) return held;
      continue;
    }
    note.show(holder);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

std::unique_ptr<FileLock> take_data_lock(Context& ctx) {
  std::unique_ptr<FileLock> held = wait_behind_postings(ctx, data_lock::busy, true);
  held->write_holder(lock_holder_text(ctx.own_program) + "\r\n");
  return held;
}

void check_data_lock(Context& ctx) {
  wait_behind_postings(ctx, data_lock::busy, true);
}

PostingLock::PostingLock(Context& ctx) : ctx_(ctx), active_(ctx.data_lock.per_posting) {
  if (!active_ || ctx_.data_lock.depth++ > 0) return;
  try {
    ctx_.data_lock.held = wait_behind_postings(ctx_, data_lock::run_busy, false);
    ctx_.data_lock.held->write_holder(lock_holder_text(ctx_.own_program, LockHolder::posting) + "\r\n");
  } catch (...) {
    ctx_.data_lock.depth = 0;
    ctx_.data_lock.held.reset();
    throw;
  }
}

PostingLock::~PostingLock() {
  if (active_ && --ctx_.data_lock.depth == 0) ctx_.data_lock.held.reset();
}

}  // namespace fd
