#pragma once
// fueldesk: the one command an office types. It finds the installed programs, takes the
// data directory (argument, FUELDESK_DATA, current directory), applies the drive
// settings of the directory's fueldesk.conf under those of the environment, and starts
// a program there; it also makes new and demo data directories.
//
//   fueldesk [DIR]               HUBMENU in DIR
//   fueldesk run PROGRAM [DIR]   one program in DIR (for key-script runs)
//   fueldesk new DIR             an empty data directory with the installation files
//   fueldesk demo DIR [--customers N]
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fd::launcher {

inline constexpr const char* config_file_name = "fueldesk.conf";

// Where the pieces are: the programs and the installation files (help, TOOL.exe,
// STMESS.QZD); an empty share dir means none was found.
struct Layout {
  std::string programs_dir;
  std::string share_dir;
};

// The installed layout next to the executable in exe_dir, else the build tree's.
Layout find_layout(const std::string& exe_dir);

// fueldesk.conf: blank lines, "# comments" and "drive L = DIR" (L from A to F, each at
// most once), which a comment may follow ("#" after a blank). A relative DIR is taken
// from the data directory. Anything else is refused with the line number, so a typing
// error is never taken for a setting.
struct Config {
  std::map<char, std::string> drives;
};
struct ConfigError {
  std::string message;
};
std::variant<Config, ConfigError> parse_config(const std::string& text, const std::string& data_dir);

// The empty control file of a new directory: colours, no data drive, a letterhead
// that says it is to be filled in.
std::string placeholder_control_file();

// What main carries out: set these variables, change into dir, exec the program.
struct Start {
  std::string program;  // full path
  std::string dir;
  std::map<std::string, std::string> environment;
  std::vector<std::string> args;  // argv, with argv[0]
};

using Getenv = std::function<std::optional<std::string>(const std::string&)>;

// Decides what a command line does. Messages go to err (and a note about a data
// directory without customers too); the result is an exit status or a Start.
std::variant<int, Start> decide(const std::vector<std::string>& args, const Layout& layout, const std::string& cwd,
                                const Getenv& getenv, std::ostream& out, std::ostream& err);

// The program names `fueldesk run` accepts.
const std::vector<std::string>& program_names();

}  // namespace fd::launcher
