// makedemo DIR [--customers N] [--seed S] [--install DIR] [--force]: a demo data directory.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tools/makedemo/demo.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string exe_dir = ec ? std::string(".") : exe.parent_path().string();
  // The date the programs would see: a fixed clock setting wins over the system's.
  fd::DateTime today = fd::SystemClock().now();
  if (const char* setting = std::getenv("FUELDESK_CLOCK"))
    if (auto fixed = fd::parse_clock_setting(setting)) today = *fixed;
  return fd::makedemo::run(args, exe_dir, today, std::cout, std::cerr);
}
