/*
 * Runs one program entry on a fresh virtual machine over the fixture's directory, then copies the
 * machine's end state into a RunResult that outlives it. Rows are kept as CP437 bytes and turned
 * into UTF-8 only when a test asks for text, so byte c - 1 of a stored row stays column c.
 */
#include "testing/fixture.h"

#include "platform/cp437.h"

namespace fd::testing {

std::string RunResult::screen_text(int r) const {
  std::string t = cp437_to_utf8(screen_row(r));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string RunResult::screen() const {
  std::string out;
  for (int r = 1; r <= 25; ++r) out += cp437_to_utf8(screen_row(r)) + "\n";
  return out;
}

bool RunResult::shows(std::string_view text) const {
  for (int r = 1; r <= 25; ++r)
    if (cp437_to_utf8(screen_row(r)).find(text) != std::string::npos) return true;
  return false;
}

RunResult Fixture::run(ProgramEntry entry, std::string_view keys) {
  VirtualPlatform vp(dir(), keys, clock, drives, faults);
  if (available_programs) vp.programs.set_available(*available_programs);
  if (printer_failures > 0) vp.printer.fail_after(printer_failures_after, printer_failures);
  vp.printer.fail_finish(printer_finish_failures);
  vp.programs.on_child = on_child;
  VirtualHost host(vp);
  RunResult r;
  try {
    r.status = run_program(host, entry, pop_ups);
    if (r.status == 0) r.chain_target = host.chained_to();
  } catch (const ProcessCrash&) {
    // The throw skips the status assignment, so -1 is set here and neither fatal() nor
    // keys_ran_out() holds; the screen, printer and reports up to the crash are still collected
    // below.
    r.crashed = true;
    r.status = -1;
  }
  for (int row = 1; row <= 25; ++row) {
    r.rows[row] = vp.screen.row_text(row);
    std::string a;
    for (int c = 1; c <= 80; ++c) a += static_cast<char>(vp.screen.cell(row, c).attr);
    r.attrs[row] = a;
  }
  r.printer = vp.printer.bytes();
  r.printer_writes = vp.printer.write_starts();
  r.children = vp.programs.started();
  r.reports = host.reports();
  r.beeps = vp.screen.beeps();
  r.keys_left = vp.keyboard.remaining();
  for (const std::string& row : vp.held) r.held_notes.push_back(cp437_to_utf8(row));
  return r;
}

}  // namespace fd::testing
