/*
 * Resolves a program name to an executable path and runs it as a foreground child on the same
 * terminal. Named children and the availability check go through one search, while the shell's
 * path comes straight from the environment. Either way the caller blocks until the child ends,
 * with the terminal suspended before the fork and resumed afterwards. The child's exit status is
 * not passed on.
 */
#include "platform/terminal/launch.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/failure.h"
#include "platform/terminal/terminal.h"

namespace fd {

namespace {

bool executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> find_program(const std::string& name, const std::string& beside_dir) {
  if (name.empty()) return std::nullopt;
  // A name with a slash is a path in its own right, so neither the folder nor PATH is tried.
  if (name.find('/') != std::string::npos) {
    if (executable_file(name)) return name;
    return std::nullopt;
  }
  if (!beside_dir.empty() && executable_file(beside_dir + "/" + name)) return beside_dir + "/" + name;
  const char* env = std::getenv("PATH");
  std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find(':', start);
    std::string_view dir = std::string_view(path).substr(start, end == std::string::npos ? end : end - start);
    // An empty PATH entry means the current directory: "/a::/b" tries /a, then ".", then /b.
    if (dir.empty()) dir = ".";
    std::string candidate(dir);
    candidate.append("/").append(name);
    if (executable_file(candidate)) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::nullopt;
}

void TerminalPrograms::run_child(const std::string& name) {
  auto path = find_program(name, beside_dir_);
  if (!path) throw Failure(failure::file_not_found, "cannot find program " + name);
  run(*path, name);
}

void TerminalPrograms::run_shell() {
  const char* shell = std::getenv("SHELL");
  std::string path = shell && *shell ? shell : "/bin/sh";
  // The shell starts below the notice the program printed for it.
  run(path, path, true);
}

bool TerminalPrograms::available(const std::string& name) {
  return find_program(name, beside_dir_).has_value();
}

void TerminalPrograms::run(const std::string& path, const std::string& arg0, bool leave_text) {
  char* argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
  terminal_.suspend(leave_text);
  // As system() does: Ctrl+C and Ctrl+\ in the child must not end this program too.
  struct sigaction ignore {
  }, saved_int{}, saved_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Ignored before the fork, so a Ctrl+C while the child is starting cannot end the parent.
  sigaction(SIGINT, &ignore, &saved_int);
  sigaction(SIGQUIT, &ignore, &saved_quit);
  pid_t pid = ::fork();
  // Ignored signals stay ignored across exec, hence the reset to default. _exit skips the exit
  // handlers and stdio buffers inherited from the parent.
  if (pid == 0) {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGQUIT, SIG_DFL);
    ::execv(path.c_str(), argv);
    ::_exit(127);
  }
  // The calls below may overwrite errno before the failure is thrown.
  int fork_errno = errno;
  if (pid > 0) {
    int status = 0;
    // A signal can interrupt the wait; stopping there would resume the terminal while the child
    // still uses it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &saved_int, nullptr);
  sigaction(SIGQUIT, &saved_quit, nullptr);
  terminal_.resume();
  if (pid < 0) {
    errno = fork_errno;
    throw Failure(failure::out_of_memory, "cannot start " + arg0);
  }
}

}  // namespace fd
