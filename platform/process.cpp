#include "platform/process.h"

#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace fd::process {

namespace {

std::string name_of(uid_t uid) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buf(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  return std::to_string(static_cast<unsigned long>(uid));
}

}  // namespace

long own_id() {
  return static_cast<long>(::getpid());
}

std::string user_name() {
  const uid_t uid = ::getuid();
  // Asked at every posting: the user database is read once for each user id the process
  // runs as.
  static std::optional<std::pair<uid_t, std::string>> known;
  if (known && known->first == uid) return known->second;
  known.emplace(uid, name_of(uid));
  return known->second;
}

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

bool is_self_or_ancestor(long pid) {
  if (pid <= 0) return false;
  for (long p = own_id(), hops = 0; p > 1 && hops < 64; p = parent_of(p), ++hops)
    if (p == pid) return true;
  return false;
}

}  // namespace fd::process
