#pragma once
// One user at a time: a program that writes the data files (its start-up description
// says so, common/program.h, or it takes the lock itself) holds the lock file of the
// data directory (FUELDESK.LCK beside CUSTOMER.QZD) for as long as it runs. The lock
// file names its holder. A second program finding it busy says who holds it and asks
// whether to wait or leave; leaving ends the program (exit status 1). The menus take
// no lock, so a menu started by a program never waits on its parent.
#include <memory>
#include <string>
#include <vector>

#include "common/context.h"
#include "platform/files.h"

namespace fd {

inline constexpr const char* data_lock_file_name = "FUELDESK.LCK";

// "TICKENT USER fred PID 1234": what the lock file holds while a program runs.
std::string lock_holder_text(const std::string& program);

// Whether the holder text names this process or one of its ancestors.
bool held_by_own_line(const std::string& holder);

// Takes the lock of ctx's data drive for ctx.own_program; asks wait-or-leave while it
// is busy (leave only, when the holder is this process or one that started it). Throws
// FatalEnd when the user leaves, and after saying why when the lock file cannot be
// used (a read-only folder, a symbolic link...).
std::unique_ptr<FileLock> take_data_lock(Context& ctx);

namespace data_lock {
// One line: busy, the holder's text (at most 30 characters of it), the question.
inline constexpr const char* busy = "DATA IN USE: ";
inline constexpr const char* question = "W TO WAIT, ENTER TO LEAVE ";
// When the holder started this program (a writer chosen from the menu a printed report
// runs as its child), waiting would never end: leaving is all there is.
inline constexpr const char* leave_only = "CANNOT WAIT: ENTER TO LEAVE ";
inline constexpr std::size_t holder_width = 30;
// The lock file cannot be used: its name (with the data drive), why, and leaving.
inline constexpr const char* leave = " - ENTER TO LEAVE ";
inline constexpr std::size_t reason_width = 42;
std::string refused(const std::string& file, LockRefused::Why why, const std::string& system_reason);
// The questions at their widest, for the message-box check.
inline std::vector<std::string> widest_questions() {
  const std::string holder(holder_width, 'W');
  std::vector<std::string> out{std::string(busy) + holder + " " + question,
                               std::string(busy) + holder + " " + leave_only};
  using Why = LockRefused::Why;
  for (Why why :
       {Why::cannot_create, Why::no_access, Why::symbolic_link, Why::not_regular, Why::no_folder, Why::other})
    out.push_back(refused(std::string("F:") + data_lock_file_name, why, std::string(80, 'X')));
  return out;
}
}  // namespace data_lock

}  // namespace fd
