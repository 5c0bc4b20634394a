#pragma once
// The files the suite itself reads or writes, known by their names: a notepad file, a
// list sent to a file or the printer file must never be one of them.
#include <optional>
#include <string>
#include <string_view>

namespace fd {

// `name` is a file name without its folder, in any case, as it will be used: the data
// and table files (*.QZD), sort files and their parts (*.SRT, *.S01...), help files,
// the name-link rebuild's work files (?NAME.TMP), TOOL.EXE, CALENDAR.PAD, MRGCON, the
// printer file LPT1.PRN, the lock file and the launcher's fueldesk.conf.
bool is_suite_file(std::string_view name);

// The default printer file: one of the suite's files, and the one a printer may use.
inline constexpr const char* default_printer_file = "LPT1.PRN";

// The suite's file a FUELDESK_PRINTER setting would print over (a file, or a PDF file;
// a relative one from `current_dir`), by its name or the name of the file a link leads
// to; nullopt when it names none (a command, a PDF folder, any other file).
std::optional<std::string> suite_file_printed_to(const std::string& setting, const std::string& current_dir);

}  // namespace fd
