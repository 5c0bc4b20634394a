// fueldesk: starts the programs in a data directory; see launcher.h and fueldesk(1).
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "packaging/fueldesk/launcher.h"

// Carries out what decide returns. A status ends the run at once; a Start is applied in the order
// variables, directory, program, and a successful execv never comes back.
int main(int argc, char** argv) {
  std::error_code ec;
  // The link leads to the real executable even when the command was started through PATH; without
  // it the current directory is used.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string exe_dir = ec ? std::string(".") : exe.parent_path().string();
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) {
    std::cerr << "fueldesk: cannot tell the current directory\n";
    return 1;
  }
  auto getenv = [](const std::string& name) -> std::optional<std::string> {
    const char* v = std::getenv(name.c_str());
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto decided = fd::launcher::decide(std::vector<std::string>(argv + 1, argv + argc),
                                      fd::launcher::find_layout(exe_dir), buf, getenv, std::cout, std::cerr);
  if (auto* status = std::get_if<int>(&decided)) return *status;
  const auto& start = std::get<fd::launcher::Start>(decided);
  for (const auto& [name, value] : start.environment) ::setenv(name.c_str(), value.c_str(), 1);
  if (::chdir(start.dir.c_str()) != 0) {
    std::cerr << "fueldesk: cannot change into " << start.dir << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  // execv wants an array ended by a null pointer. The pointers refer to strings inside decided,
  // which must stay alive until the call.
  std::vector<char*> args;
  for (const std::string& a : start.args) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The new program replaces this process, and text still buffered would be lost.
  std::cout.flush();
  ::execv(start.program.c_str(), args.data());
  std::cerr << "fueldesk: cannot start " << start.program << ": " << std::strerror(errno) << "\n";
  return 1;
}
