#pragma once
// makedemo: a consistent demo data directory. The same seed gives the same files.
//
//   makedemo DIR [--customers N] [--seed S] [--install DIR] [--force]
//
// Writes the control file, the customer master and annex (N customers, default 40, at
// most 9999), the three link files sorted as the lookups expect, a year of open items up
// to yesterday with each customer's link record, and the balances, age classes, last
// delivery and payment dates and maintenance contracts that history gives (customers on
// automatic delivery are filled as their K factor and the degree days have it), the vendors
// and payables of the truck loads, the product and state-tax tables and the degree days
// of the last heating season and of the current one up to yesterday. Every date is
// relative to `today`, so the demo is of the current year. Then copies the files of the
// install folder (--install, or the source tree's `install` folder found from the
// executable; none found is no error). A directory that already holds a .QZD file, or any file the demo
// would write, is refused unless --force is given: a dealer's data is never clobbered.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace fd::makedemo {

inline constexpr int max_customers = 9999;

struct DemoOptions {
  int customers = 40;
  std::uint64_t seed = 1991;
  DateTime today{1991, 1, 15};  // every date of the demo is of the year up to this day
};

struct DemoFile {
  std::string name;
  std::string bytes;
};

// The data files of a demo directory (not the install files), in writing order.
std::vector<DemoFile> demo_files(const DemoOptions& options);

// The install folder beside the executable or of the source tree it was built from
// (found through the build directory's CMakeCache.txt); nullopt when there is none.
std::optional<std::string> find_install_dir(const std::string& exe_dir);

// The command; `exe_dir` is where the executable lives, `today` the date the programs
// would see. Exit status: 0 written, 2 usage error or refusal, 1 a file failed.
int run(const std::vector<std::string>& args, const std::string& exe_dir, const DateTime& today,
        std::ostream& out, std::ostream& err);

}  // namespace fd::makedemo
