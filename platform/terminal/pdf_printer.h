#pragma once
// A printer that lays the run's output out as PDF pages on US letter paper.
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/printer.h"

namespace fd {

// Where a run's PDF goes: a file (written afresh each run) or, for a target ending in "/",
// a new file in that folder named after the program and the time its printing began,
// e.g. MONBILL-20261224-101500.pdf. A relative target is taken from `current_dir`.
// The PDF is written at finish(), once the widest line of the run is known: the font is
// sized so that line (at least 80 columns) fills the width of the page. A run that inks
// nothing writes no PDF; a PDF that cannot be written is a device fault.
std::unique_ptr<Printer> make_pdf_printer(const std::string& target, const std::string& current_dir,
                                          const std::string& program, std::function<DateTime()> now);

// FUELDESK_PRINTER as the host reads it: "pdf:TARGET" prints to PDF, anything else goes
// to make_host_printer.
std::unique_ptr<Printer> make_printer_from_setting(const std::string& setting, const std::string& current_dir,
                                                   const std::string& program, std::function<DateTime()> now);

}  // namespace fd
