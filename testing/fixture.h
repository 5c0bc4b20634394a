#pragma once
// A program test's data directory (DataDir and its builders) and a run helper that
// drives a program's entry function with a key script.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/run.h"
#include "testing/data_dir.h"
#include "testing/virtual_platform.h"

namespace fd::testing {

struct RunResult {
  int status = 0;  // as a headless run: 0 chained, 1 fatal or printing lost, 3 keys ran out; crashed below
  bool crashed = false;  // the run stopped at an injected crash (Fixture::faults)
  std::string chain_target;
  std::array<std::string, 26> rows;   // 1-25, CP437 bytes, 80 columns each
  std::array<std::string, 26> attrs;  // 1-25, the attribute byte of each cell
  std::string printer;
  std::vector<std::size_t> printer_writes;  // where each printer write that landed began
  std::vector<std::string> children;
  std::vector<std::string> reports;  // what the run said on standard error about its end
  long beeps = 0;
  std::size_t keys_left = 0;

  const std::string& chained_to() const { return chain_target; }
  bool fatal() const { return status == 1; }
  bool keys_ran_out() const { return status == 3; }
  // Row r as CP437 bytes: column c is at index c - 1.
  const std::string& screen_row(int r) const { return rows.at(static_cast<std::size_t>(r)); }
  // Row r as UTF-8, trailing blanks cut.
  std::string screen_text(int r) const;
  // The whole screen as UTF-8 lines, for failure messages.
  std::string screen() const;
  // Whether any row shows `text` (UTF-8).
  bool shows(std::string_view text) const;
  // Row 23 (UTF-8) each time the program held the screen for a note (show_start_note).
  std::vector<std::string> held_notes;
};

// The data directory of a program test, and runs of the program on it.
class Fixture : public DataDir {
 public:
  // The date and time the programs see.
  DateTime clock{1991, 1, 15, 10, 30, 0};
  // Programs the run can start (all, when unset).
  std::optional<std::vector<std::string>> available_programs;
  // The first this-many printer writes of the next run fail (device fault).
  int printer_failures = 0;
  // ... counted from the first write after this many bytes have been printed.
  std::size_t printer_failures_after = 0;
  // The first this-many ends of the next run's printing fail (a job the printer lost).
  int printer_finish_failures = 0;
  // Runs in place of each child the next run starts, while the run waits for it.
  std::function<void(const std::string&)> on_child;
  // Pop-ups of the runs in place of the program's own (those left empty stay its own).
  PopUps pop_ups;
  // Writes of the next run go through this plan (testing/faults.h); not owned.
  WriteFaults* faults = nullptr;

  RunResult run(ProgramEntry entry, std::string_view keys);
};

}  // namespace fd::testing
