#pragma once
// One user at a time: a program that writes the data files holds the lock file of the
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

// Whether `program` writes the data files and so runs under the lock.
bool writes_data(const std::string& program);

// "TICKENT USER fred PID 1234": what the lock file holds while a program runs.
std::string lock_holder_text(const std::string& program);

// Whether the holder text names this process or one of its ancestors.
bool held_by_own_line(const std::string& holder);

// Takes the lock of ctx's data drive for ctx.own_program; asks wait-or-leave while it
// is busy (leave only, when the holder is this process or one that started it). Throws
// FatalEnd when the user leaves.
std::unique_ptr<FileLock> take_data_lock(Context& ctx);

namespace data_lock {
// One line: busy, the holder's text (at most 30 characters of it), the question.
inline constexpr const char* busy = "DATA IN USE: ";
inline constexpr const char* question = "W TO WAIT, ENTER TO LEAVE ";
// When the holder started this program (a writer chosen from the menu a printed report
// runs as its child), waiting would never end: leaving is all there is.
inline constexpr const char* leave_only = "CANNOT WAIT: ENTER TO LEAVE ";
inline constexpr std::size_t holder_width = 30;
// The questions at their widest, for the message-box check.
inline std::vector<std::string> widest_questions() {
  const std::string holder(holder_width, 'W');
  return {std::string(busy) + holder + " " + question, std::string(busy) + holder + " " + leave_only};
}
}  // namespace data_lock

}  // namespace fd
