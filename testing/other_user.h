#pragma once
// Part of a test run in a child process as another user, for what only another user
// meets: the permissions of a folder shared by a group, another user's files. Switching
// users needs root; a test calls can_switch_users() and skips without it.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace fd::testing {

struct OtherUser {
  uid_t uid;
  gid_t gid;
  mode_t umask = 002;
};
// Ids with no name on the machine: the holder of a lock is then named by number.
inline constexpr gid_t office_group = 54320;
inline constexpr OtherUser user_a{54321, office_group};
inline constexpr OtherUser user_b{54322, office_group};

inline bool can_switch_users() {
  return ::geteuid() == 0;
}

struct ChildOutcome {
  int status = -1;   // the body's return value; -1 when the child did not end normally
  std::string said;  // what the body put in `say`, for the test's messages
};

// Runs `body` in a child process as `who` (its only group `who.gid`, its umask).
inline ChildOutcome as_user(const OtherUser& who, const std::function<int(std::string& say)>& body) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    ::close(out[0]);
    const gid_t groups[] = {who.gid};
    if (::setgroups(1, groups) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0) ::_exit(90);
    ::umask(who.umask);
    std::string said;
    int status = 91;
    try {
      status = body(said);
    } catch (...) {
      said += " (the child threw)";
    }
    for (std::size_t at = 0; at < said.size();) {
      const ssize_t n = ::write(out[1], said.data() + at, said.size() - at);
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    ::_exit(status);
  }
  ::close(out[1]);
  ChildOutcome r;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) r.said.append(buf, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace fd::testing
