#pragma once
// Shared pieces of the fuzz targets: a scratch directory for the readers that take a
// file, and the one rule of what counts as an expected outcome.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace fd::fuzz {

// A directory of this process's own (parallel jobs each get one), removed at exit.
// Under /dev/shm when there is one: a file written per input stays off the disk.
inline const std::string& scratch_dir() {
  static const std::string dir = [] {
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/fueldesk-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    static std::string removed_at_exit;
    removed_at_exit = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(removed_at_exit, ec);
    });
    return pattern;
  }();
  return dir;
}

// Writes `bytes` as `name` in the scratch directory, after removing the file the last
// call wrote under another name, so that a reader looking a name up without regard to
// case finds only this one.
inline std::string put_file(std::string_view name, std::string_view bytes) {
  static std::string last_path;
  std::string path = scratch_dir() + "/" + std::string(name);
  if (!last_path.empty() && last_path != path) std::remove(last_path.c_str());
  last_path = path;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) std::abort();
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) std::abort();
  return path;
}

// Runs `f`; a Failure is what the programs' error trap takes over, so it is an expected
// outcome. Anything else escapes and libFuzzer reports it as a crash.
template <class F>
bool expect_failure(F&& f) {
  try {
    f();
    return true;
  } catch (const Failure&) {
    return false;
  }
}

// A broken invariant: reported as a crash with its reason.
[[noreturn]] inline void invariant_broken(const char* what) {
  fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}
#define FD_FUZZ_CHECK(cond) \
  do {                      \
    if (!(cond)) ::fd::fuzz::invariant_broken(#cond); \
  } while (0)

}  // namespace fd::fuzz
