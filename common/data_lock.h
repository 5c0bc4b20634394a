#pragma once
// The lock file of the data directory (FUELDESK.LCK beside CUSTOMER.QZD) has two kinds
// of holder. A run that must see one state (month end, sorts, rebuilds, the repair tool)
// holds it for as long as it runs; an entry program (its start-up description says
// which, common/program.h) holds it only around each write sequence (PostingLock), so
// several terminals post at once. The lock file names its holder and its kind. A
// program finding a run in the way says who holds it and asks whether to wait or leave;
// leaving ends the program (exit status 1). A posting in the way is waited for without
// a question. The menus take no lock, so a menu started by a program never waits on
// its parent.
#include <memory>
#include <string>
#include <vector>

#include "common/context.h"
#include "platform/files.h"

namespace fd {

inline constexpr const char* data_lock_file_name = "FUELDESK.LCK";

enum class LockHolder { run, posting };

// "OVERDUE USER fred PID 1234": what the lock file holds while a run holds it; a posting
// adds " POSTING" ("TICKENT USER fred PID 1234 POSTING").
std::string lock_holder_text(const std::string& program, LockHolder kind = LockHolder::run);
// The kind a holder text names; a text of no known kind (an older program's) is a run.
LockHolder lock_holder_kind(const std::string& holder);

// Whether the holder text names this process or one of its ancestors.
bool held_by_own_line(const std::string& holder);

// Takes the lock of ctx's data drive for ctx.own_program; asks wait-or-leave while it
// is busy (leave only, when the holder is this process or one that started it). Throws
// FatalEnd when the user leaves, and after saying why when the lock file cannot be
// used (a read-only folder, a symbolic link...).
std::unique_ptr<FileLock> take_data_lock(Context& ctx);

// At the start of a program that locks per posting: a run holding the lock is asked
// about as by take_data_lock (waiting ends when it is free; the lock is not kept), a
// posting is not (it ends in a moment).
void check_data_lock(Context& ctx);

// The data lock around one write sequence of a program that locks per posting
// (ctx.data_lock.per_posting); nothing for any other program, which holds it for its
// whole run or writes nothing. Nested holds share the outermost one. A posting in the
// way is waited for, with a note on row 25 after a second; a run in the way is asked
// about (run_question) on a terminal, and waited for in a headless run, whose script
// was written without knowing when a month end would start.
class PostingLock {
 public:
  explicit PostingLock(Context& ctx);
  ~PostingLock();
  PostingLock(const PostingLock&) = delete;
  PostingLock& operator=(const PostingLock&) = delete;

 private:
  Context& ctx_;
  bool active_ = false;
};

namespace data_lock {
// One line: busy, the holder's text (at most 30 characters of it), the question.
inline constexpr const char* busy = "DATA IN USE: ";
inline constexpr const char* question = "W TO WAIT, ENTER TO LEAVE ";
// When the holder started this program (a writer chosen from the menu a printed report
// runs as its child), waiting would never end: leaving is all there is.
inline constexpr const char* leave_only = "CANNOT WAIT: ENTER TO LEAVE ";
inline constexpr std::size_t holder_width = 30;
// A posting finding a run in the way (then the question), with less of the holder's
// text, so that the line fits the box.
inline constexpr const char* run_busy = "MONTH END RUNNING: ";
inline constexpr std::size_t run_holder_width = 27;
// Row 25 while a posting waits, after a second: the note and the holder.
inline constexpr const char* waiting = "WAITING FOR ";
// The lock file cannot be used: its name (with the data drive), why, and leaving.
inline constexpr const char* leave = " - ENTER TO LEAVE ";
inline constexpr std::size_t reason_width = 42;
std::string refused(const std::string& file, LockRefused::Why why, const std::string& system_reason);
// The questions at their widest, for the message-box check.
inline std::vector<std::string> widest_questions() {
  const std::string holder(holder_width, 'W');
  std::vector<std::string> out{std::string(busy) + holder + " " + question,
                               std::string(busy) + holder + " " + leave_only,
                               std::string(run_busy) + holder.substr(0, run_holder_width) + " " + question,
                               std::string(run_busy) + holder.substr(0, run_holder_width) + " " + leave_only};
  using Why = LockRefused::Why;
  for (Why why :
       {Why::cannot_create, Why::no_access, Why::symbolic_link, Why::not_regular, Why::no_folder, Why::other})
    out.push_back(refused(std::string("F:") + data_lock_file_name, why, std::string(80, 'X')));
  return out;
}
}  // namespace data_lock

}  // namespace fd
