/*
 * Turns the fueldesk command line into either an exit status, when the work is done or refused, or
 * a Start naming the program to run with its directory, arguments and settings; it does not run
 * that program itself. decide picks the command, and the ways that open existing data go through
 * prepare, which settles the directory and drive settings, and then check_customers, which looks
 * for customer data there. Making a new directory and exporting items are carried out here and end
 * in a status. Status 2 means the request or the data directory was refused, 1 that an installed
 * piece was not found or reading or writing failed. Messages go to err, so out carries only
 * results and help.
 */
#include "packaging/fueldesk/launcher.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "accounts/export.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/suite_files.h"
#include "records/customer.h"
#include "tools/makedemo/demo.h"

#ifndef FUELDESK_REL_PROGRAMS
// Both paths are joined to the directory of the executable, so an installed tree can be moved as a
// whole. A build may define its own value; an absolute one replaces the executable's directory in
// the join.
#define FUELDESK_REL_PROGRAMS "../libexec/fueldesk"
#endif
#ifndef FUELDESK_REL_SHARE
#define FUELDESK_REL_SHARE "../share/fueldesk"
#endif

namespace fs = std::filesystem;

namespace fd::launcher {

namespace {

// Printed to out with status 0 when help is asked for, and to err with status 2 by usage_error.
const char* const usage =
    "usage: fueldesk [DIR]                 start the main menu in a data directory\n"
    "       fueldesk run PROGRAM [DIR]     start one program there (FUELDESK_KEYS for a run without a terminal)\n"
    "       fueldesk new DIR               make an empty data directory\n"
    "       fueldesk demo DIR [--customers N]  make a demo data directory\n"
    "       fueldesk export [DIR] [--from MM/DD/YY] [--to MM/DD/YY] [--format journal|csv] [--output FILE]\n"
    "                                      the period's items as a journal (hledger, ledger) or CSV\n"
    "DIR defaults to $FUELDESK_DATA, else the current directory. See fueldesk(1).\n";

// Changes ASCII letters only and ignores the locale, so other bytes of a file name compare as they
// are.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The carriage return counts as space, so a settings file with CR LF line ends reads the same as
// one with LF.
std::string trim(const std::string& s) {
  const char* space = " \t\r";
  std::size_t b = s.find_first_not_of(space);
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(space) - b + 1);
}

// An absolute path comes back untouched; a relative one is joined to base and its "." and ".." are
// resolved as text, without looking at the disk. For example, "../data" from "/home/x" gives
// "/home/data". An empty path gives base with a slash at its end.
std::string absolute_from(const std::string& base, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return (fs::path(base) / path).lexically_normal().string();
}

// An error while looking, such as a directory that may not be searched, counts as no directory.
bool is_dir(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The entry of dir named `name` whatever its case, as the programs match names.
std::optional<std::string> find_entry(const std::string& dir, const std::string& name) {
  // The first match in directory order wins, and that order is not sorted, so two names that
  // differ only in case give either one. A directory that cannot be read gives the same answer as
  // one without the entry.
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (upper(it->path().filename().string()) == upper(name)) return it->path().string();
  return std::nullopt;
}

// An empty file gives an empty string; nullopt is kept for one that cannot be opened or fails
// while being read.
std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int usage_error(std::ostream& err, const std::string& what) {
  err << "fueldesk: " << what << "\n" << usage;
  return 2;
}

// The environment holds only the variables prepare sets or rewrites, not the caller's whole
// environment. A drive in it has been checked to be a directory.
struct DataDir {
  std::string dir;
  std::map<std::string, std::string> environment;
};

// The data directory and the settings the programs get there; an exit status when
// something is wrong with them.
std::variant<int, DataDir> prepare(const std::optional<std::string>& arg, const std::string& cwd,
                                   const Getenv& getenv, std::ostream& err) {
  DataDir d;
  // An argument that is given but empty means the current directory, even when FUELDESK_DATA is
  // set; the variable counts only when there is no argument.
  std::string given = arg ? *arg : getenv("FUELDESK_DATA").value_or("");
  if (given.empty()) given = cwd;
  d.dir = absolute_from(cwd, given);
  // The root keeps its slash; elsewhere it goes, so that names can be joined with "/" and messages
  // read cleanly.
  if (d.dir.size() > 1 && d.dir.back() == '/') d.dir.pop_back();
  if (!is_dir(d.dir)) {
    err << "fueldesk: " << given << " is not a directory\n";
    return 2;
  }

  Config config;
  // A settings file that is absent or cannot be read leaves no drives mapped; only one that is
  // read and does not parse is refused.
  if (auto text = read_file(d.dir + "/" + config_file_name)) {
    auto parsed = parse_config(*text, d.dir);
    if (auto* e = std::get_if<ConfigError>(&parsed)) {
      err << "fueldesk: " << d.dir << "/" << config_file_name << ": " << e->message << "\n";
      return 2;
    }
    config = std::get<Config>(parsed);
  }

  // The environment wins over the file; its relative paths are the caller's.
  for (char l = 'A'; l <= 'F'; ++l) {
    const std::string name = std::string("FUELDESK_DRIVE_") + l;
    std::string dir;
    std::string source;
    // An empty variable counts as unset. With FUELDESK_DRIVE_B=data the drive is "data" under the
    // caller's directory, while "drive B = data" in the settings file is "data" under the data
    // directory, since parse_config has already resolved it.
    if (auto v = getenv(name); v && !v->empty()) {
      dir = absolute_from(cwd, *v);
      source = name;
    } else if (auto it = config.drives.find(l); it != config.drives.end()) {
      dir = it->second;
      source = std::string(config_file_name) + " drive " + l;
    } else {
      continue;
    }
    // Only the directory that won is checked, so a stale entry in the settings file does no harm
    // while the environment overrides it. The source in the message tells the user which of the
    // two to correct.
    if (!is_dir(dir)) {
      err << "fueldesk: " << source << ": " << dir << " is not a directory\n";
      return 2;
    }
    d.environment[name] = dir;
  }
  // Made absolute here, while the caller's directory is still known, so that they name the same
  // files wherever the program runs.
  for (const char* name : {"FUELDESK_KEYS", "FUELDESK_SCREEN"})
    if (auto v = getenv(name); v && !v->empty()) d.environment[name] = absolute_from(cwd, *v);
  // A value that begins with "|" is left alone, and so is an absolute path. Otherwise the path
  // after any "pdf:" is put under the caller's directory and the prefix set back: from "/home/x",
  // "pdf:bill.pdf" becomes "pdf:/home/x/bill.pdf".
  if (auto v = getenv("FUELDESK_PRINTER"); v && !v->empty() && (*v)[0] != '|') {
    const bool pdf = v->rfind("pdf:", 0) == 0;
    const std::string path = pdf ? v->substr(4) : *v;
    if (!path.empty() && path[0] != '/') d.environment["FUELDESK_PRINTER"] = (pdf ? "pdf:" : "") + cwd + "/" + path;
  }
  return d;
}

// Whether the directory looks like data; a new one without customers yet gets a note.
// `hint`: how to make one follows a refusal.
int check_customers(const DataDir& d, std::ostream& err, bool hint = true) {
  auto control_path = find_entry(d.dir, control_file_name);
  std::string customers_dir = d.dir;
  if (control_path) {
    std::string control = read_file(*control_path).value_or("");
    // The second byte of the control file is read as the drive letter of the customer data. A "b"
    // there leads to FUELDESK_DRIVE_B; a letter that is not mapped, or another character, leaves
    // the search in the data directory itself.
    if (control.size() > 1) {
      const char letter = upper(control.substr(1, 1))[0];
      auto it = d.environment.find(std::string("FUELDESK_DRIVE_") + letter);
      if (letter >= 'A' && letter <= 'F' && it != d.environment.end()) customers_dir = it->second;
    }
  }
  // The customer file alone is enough. Without it the control file decides: present, the directory
  // passes as new with a note; absent, it is refused.
  if (find_entry(customers_dir, customer_file_name)) return 0;
  if (!control_path) {
    err << "fueldesk: " << d.dir << " is not a data directory: it holds no " << customer_file_name << " and no "
        << control_file_name << "\n";
    if (hint) err << "          (make one with: fueldesk new DIR, or fueldesk demo DIR)\n";
    return 2;
  }
  err << "fueldesk: no customer file " << customer_file_name << " in " << customers_dir
      << " yet; CLNTEDIT makes it with the first customer\n";
  return 0;
}

// The checks run in order and the first to fail gives the status: the directory and settings, the
// customer data, then the program file. The directory travels in the Start and not as an argument,
// so args holds only the program's name.
std::variant<int, Start> start(const std::string& program, const std::optional<std::string>& dir_arg,
                               const Layout& layout, const std::string& cwd, const Getenv& getenv,
                               std::ostream& err) {
  auto prepared = prepare(dir_arg, cwd, getenv, err);
  if (auto* status = std::get_if<int>(&prepared)) return *status;
  DataDir& d = std::get<DataDir>(prepared);
  if (int status = check_customers(d, err)) return status;
  Start s;
  s.program = layout.programs_dir + "/" + program;
  if (::access(s.program.c_str(), X_OK) != 0) {
    err << "fueldesk: " << program << " is not installed in " << layout.programs_dir << "\n";
    return 1;
  }
  s.dir = d.dir;
  s.environment = std::move(d.environment);
  s.args = {program};
  return s;
}

// Everything that could clash is looked up before the first write, so a refusal leaves the
// directory as it was.
int make_new(const std::string& dir_arg, const Layout& layout, const std::string& cwd, std::ostream& out,
             std::ostream& err) {
  if (layout.share_dir.empty()) {
    err << "fueldesk: the installation files (help files, TOOL.exe, STMESS.QZD) are not found\n";
    return 1;
  }
  const std::string dir = absolute_from(cwd, dir_arg);
  std::vector<fs::path> install;
  std::error_code ec;
  for (fs::directory_iterator it(layout.share_dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) install.push_back(it->path());
  // Sorted because directory order varies from one system to another; files are then copied in a
  // fixed order.
  std::sort(install.begin(), install.end());

  std::vector<std::string> writes{control_file_name};
  for (const fs::path& p : install) writes.push_back(p.filename().string());
  std::vector<std::string> clash;
  // When the directory does not exist yet the iterator starts with an error, the loop does not run
  // and there is no clash. Names are compared without regard to case, because the programs match
  // them so: an existing "control.qzd" clashes with the control file about to be written. Any
  // other .QZD file counts too, as a sign of existing data.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string up = upper(name);
    const bool data = up.size() > 4 && up.compare(up.size() - 4, 4, ".QZD") == 0;
    if (data || std::any_of(writes.begin(), writes.end(), [&](const std::string& w) { return upper(w) == up; }))
      clash.push_back(name);
  }
  if (!clash.empty()) {
    std::sort(clash.begin(), clash.end());
    err << "fueldesk: " << dir << " already holds";
    for (const std::string& c : clash) err << " " << c;
    err << "; nothing written\n";
    return 2;
  }

  fs::create_directories(dir, ec);
  if (ec || !is_dir(dir)) {
    err << "fueldesk: cannot make " << dir << (ec ? ": " + ec.message() : "") << "\n";
    return 1;
  }
  for (const fs::path& p : install) {
    // Without an overwrite option copy_file fails on an existing target, so a file that turned up
    // after the clash check is not replaced.
    fs::copy_file(p, fs::path(dir) / p.filename(), ec);
    if (ec) {
      err << "fueldesk: cannot copy " << p.string() << ": " << ec.message() << "\n";
      return 1;
    }
  }
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream f(dir + "/" + name, std::ios::binary | std::ios::trunc);
    f << bytes;
    // Closed before the test, because buffered bytes may reach the disk only now and a full disk
    // would show only in the state after the close.
    f.close();
    if (!f) err << "fueldesk: cannot write " << dir << "/" << name << "\n";
    return static_cast<bool>(f);
  };
  if (!write(control_file_name, placeholder_control_file())) return 1;
  // A settings file already there, in whatever case, is kept: it may hold the user's drive
  // mappings.
  if (!find_entry(dir, config_file_name) &&
      !write(config_file_name,
             "# fueldesk settings for this data directory (see fueldesk(1)).\n"
             "# Map a data drive letter of CONTROL.QZD to a directory; a relative one is\n"
             "# taken from this directory. FUELDESK_DRIVE_<L> in the environment wins.\n"
             "#drive B = /srv/dealer/data\n"))
    return 1;
  out << "fueldesk: made " << dir << " (" << install.size() << " installation files, " << control_file_name
      << " with a placeholder letterhead)\n";
  return 0;
}

// `fueldesk export`: every refusal is one line and exit 2, before anything is written.
int export_items(const std::vector<std::string>& args, const std::string& cwd, const Getenv& getenv,
                 std::ostream& out, std::ostream& err) {
  auto refuse = [&](const std::string& why) {
    err << "fueldesk export: " << why << "\n";
    return 2;
  };
  std::optional<std::string> dir_arg, from, to, output;
  accounts::Format format = accounts::Format::journal;
  // Starts at 1 because args[0] is the word "export". An option takes the next argument whatever
  // it looks like, and when an option is repeated the last value counts.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--from" || a == "--to" || a == "--format" || a == "--output") {
      if (i + 1 >= args.size()) return refuse(a + " takes a value");
      const std::string& v = args[++i];
      if (a == "--from") from = v;
      if (a == "--to") to = v;
      if (a == "--output") output = v;
      if (a == "--format") {
        if (v != "journal" && v != "csv") return refuse("--format is journal or csv, not " + v);
        format = v == "csv" ? accounts::Format::csv : accounts::Format::journal;
      }
    } else if (!a.empty() && a[0] == '-') {
      return refuse("no option " + a);
    } else if (dir_arg) {
      return refuse("one data directory, not " + *dir_arg + " and " + a);
    } else {
      dir_arg = a;
    }
  }
  accounts::Period period;
  // Pairs each text with the bound it fills, so both dates get the same check. A bound not given
  // stays empty and leaves that side of the period open.
  for (auto [text, key] : {std::pair{&from, &period.from}, std::pair{&to, &period.to}}) {
    if (!*text) continue;
    *key = accounts::period_date(**text);
    if (!*key) return refuse(**text + " is not a date MM/DD/YY");
  }
  // Equal dates pass; only a reversed period is refused.
  if (period.from && period.to && *period.from > *period.to) return refuse(*from + " is after " + *to);
  if (output && output->empty()) return refuse("--output takes a file name");
  // The export is written over its output file: never over one of the dealer's files.
  if (output) {
    // Both the name as typed and the name it resolves to are tested, so a link called "out.txt"
    // that points at one of the suite's files is refused too. weakly_canonical also accepts a
    // target that does not exist yet; if it fails, only the typed name is tested.
    const std::filesystem::path given = absolute_from(cwd, *output);
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::weakly_canonical(given, ec);
    for (const auto& name : {given.filename().string(), ec ? std::string() : target.filename().string()})
      if (!name.empty() && is_suite_file(name)) return refuse(*output + " is one of the suite's own files");
  }

  // A directory that is not data is one line too: the refusals of prepare are.
  auto prepared = prepare(dir_arg, cwd, getenv, err);
  if (auto* status = std::get_if<int>(&prepared)) return *status;
  DataDir& d = std::get<DataDir>(prepared);
  // The hint is turned off to keep a refusal to one line. The note about a customer file not made
  // yet gives 0, so the export goes on.
  if (int status = check_customers(d, err, false)) return status;

  // The environment may also hold the keys, screen and printer settings, so only the drive
  // variables are taken; the last character of the name is the letter, as in FUELDESK_DRIVE_B.
  std::map<char, std::string> drives;
  for (const auto& [name, dir] : d.environment)
    if (name.rfind("FUELDESK_DRIVE_", 0) == 0) drives[name.back()] = dir;
  PosixFileSystem files(d.dir, drives);
  DateTime now = SystemClock().now();
  // A fixed clock makes the "made" line repeatable. A setting that does not parse is passed over
  // and the system time stays.
  if (auto clock = getenv("FUELDESK_CLOCK"); clock && !clock->empty())
    if (auto fixed = parse_clock_setting(*clock)) now = *fixed;
  char made[32];
  std::snprintf(made, sizeof made, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  // Gives "everything", "from 01/01/24", "up to 01/31/24" or "from 01/01/24 to 01/31/24",
  // depending on which bounds were given.
  const std::string span = !from && !to
                               ? std::string("everything")
                               : (from ? "from " + *from : std::string("up")) + (to ? " to " + *to : "");
  // The whole text is built in memory first, so a failure while reading the data leaves the output
  // untouched.
  accounts::Exported exported;
  try {
    exported = accounts::export_items(
        files, period, format,
        {"fueldesk export of " + d.dir, "period: " + span, "made " + std::string(made)});
  } catch (const Failure& f) {
    err << "fueldesk export: " << f.what() << "\n";
    return 1;
  }
  // Notes go to err even on success, so that text piped from out is the export alone.
  for (const std::string& note : exported.notes) err << "fueldesk export: " << note << "\n";
  if (!output) {
    out << exported.text;
    // Flushed before the stream is tested; otherwise a failed write could still sit in the buffer
    // and the status would be 0.
    out.flush();
    return out ? 0 : 1;
  }
  // Written aside, synced and renamed over the old file, as every file replaced whole:
  // a stop or a full disk leaves the last export as it was or the new one whole. A link
  // stays a link (the file it names is replaced), the old file's permissions are kept.
  std::error_code ec;
  std::string path = absolute_from(cwd, *output);
  if (std::filesystem::is_symlink(path, ec))
    if (auto real = std::filesystem::weakly_canonical(path, ec); !ec) path = real.string();
  // The work file lies beside the target, after links are resolved, so the rename stays within one
  // directory. The mode of -1 stands when there is no old file whose permissions could be kept.
  FileSystem::Replacement r{path, path + ".new", -1};
  // A rename needs write permission on the directory, not on the file it replaces, so without this
  // test a read-only export would be replaced.
  if (std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), W_OK) != 0) {
    err << "fueldesk export: cannot write " << path << " (read-only)\n";
    return 1;
  }
  if (std::filesystem::is_regular_file(path, ec))
    r.mode = static_cast<int>(std::filesystem::status(path, ec).permissions() & std::filesystem::perms::mask);
  try {
    // The order matters: the old file is touched only once the new text has been written in full
    // to the work file.
    files.write_work_file(r, exported.text);
    files.put_in_place(r);
  } catch (const Failure& f) {
    err << "fueldesk export: cannot write " << path << " (" << f.what() << ")\n";
    return 1;
  }
  return 0;
}

}  // namespace

// These are the names "fueldesk run" accepts, in upper case because decide raises the typed name
// before looking it up. A program missing here cannot be started by name, even if its file is
// installed.
const std::vector<std::string>& program_names() {
  static const std::vector<std::string> names{
      "HUBMENU",  "CAREMENU", "CLNTEDIT", "TICKENT", "PAYPOST", "ITEMEDIT", "MONBILL",  "KEYORDER", "HISTVIEW",
      "ROSTER",   "OVERDUE",  "PAYLOG",   "HEATLOG", "NAMEIDX", "STREETIX", "JOINCLT",  "DUELIST", "YEAREND"};
  return names;
}

Layout find_layout(const std::string& exe_dir) {
  Layout l;
  const fs::path installed = (fs::path(exe_dir) / FUELDESK_REL_PROGRAMS).lexically_normal();
  std::error_code ec;
  // The presence of HUBMENU decides whether this is an installed tree; if it is absent, the
  // programs are expected beside the executable. With the default path, "/usr/bin" leads to
  // "/usr/libexec/fueldesk".
  l.programs_dir = fs::exists(installed / "HUBMENU", ec) ? installed.string() : exe_dir;
  const fs::path share = (fs::path(exe_dir) / FUELDESK_REL_SHARE).lexically_normal();
  if (fs::is_directory(share, ec))
    l.share_dir = share.string();
  else
    l.share_dir = makedemo::find_install_dir(exe_dir).value_or("");
  // share_dir may be left empty. make_new then refuses, while the demo command goes ahead without
  // its --install argument.
  return l;
}

// Stops at the first bad line and returns only that error. Given "drive b = office#2 # main", the
// comment goes from the second "#", the letter becomes B and the directory is "office#2" under
// data_dir. Whether the directory exists is left to prepare.
std::variant<Config, ConfigError> parse_config(const std::string& text, const std::string& data_dir) {
  Config c;
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    // A "#" that begins a word starts a comment, after a setting too; one inside a word
    // is part of it (a directory may be called "office#2").
    for (std::size_t at = raw.find('#'); at != std::string::npos; at = raw.find('#', at + 1))
      if (at == 0 || raw[at - 1] == ' ' || raw[at - 1] == '\t') {
        raw.erase(at);
        break;
      }
    const std::string line = trim(raw);
    if (line.empty()) continue;
    auto bad = [&](const std::string& why) {
      return ConfigError{"line " + std::to_string(number) + ": " + why + " (expected: drive L = DIR)"};
    };
    // The first "=" divides the line, so a directory name may itself hold one.
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return bad("no \"=\"");
    std::istringstream key(line.substr(0, eq));
    std::string word, letter, extra;
    // A missing word leaves its string empty, so "drive = x" fails on the size of the letter, and
    // a third word before the "=" lands in extra and is refused.
    key >> word >> letter >> extra;
    if (upper(word) != "DRIVE") return bad("unknown setting \"" + trim(line.substr(0, eq)) + "\"");
    if (letter.size() != 1 || !extra.empty() || upper(letter)[0] < 'A' || upper(letter)[0] > 'F')
      return bad("the drive is one letter from A to F");
    const char l = upper(letter)[0];
    const std::string dir = trim(line.substr(eq + 1));
    if (dir.empty()) return bad("no directory for drive " + std::string(1, l));
    // The letter is already in upper case here, so "drive b" and "drive B" count as the same
    // drive.
    if (c.drives.count(l)) return bad("drive " + std::string(1, l) + " is set twice");
    c.drives[l] = absolute_from(data_dir, dir);
  }
  return c;
}

// Builds five records of equal length: the settings, then four letterhead lines for the dealer to
// replace. Each starts as all spaces, so whatever no field sets stays blank.
std::string placeholder_control_file() {
  std::string settings(control::record_length, ' ');
  control::drive_letter.set(settings, " ");
  control::foreground.set(settings, "07");
  control::background.set(settings, "01");
  std::string out = settings;
  for (const char* line : {"YOUR COMPANY NAME", "STREET ADDRESS", "CITY, ST ZIP", "TELEPHONE"}) {
    std::string rec(control::record_length, ' ');
    control::letterhead_line.set(rec, line);
    out += rec;
  }
  return out;
}

// The command words are matched exactly and before a directory is considered, so a data directory
// called "new" or "run" has to be given as "./new" or "./run".
std::variant<int, Start> decide(const std::vector<std::string>& args, const Layout& layout,
                                const std::string& cwd, const Getenv& getenv, std::ostream& out,
                                std::ostream& err) {
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    out << usage;
    return 0;
  }
  if (!args.empty() && args[0] == "run") {
    if (args.size() < 2 || args.size() > 3) return usage_error(err, "run takes a program and a directory");
    const std::string name = upper(args[1]);
    const auto& names = program_names();
    // The name must be in the list before start joins it to the programs directory, so a path
    // typed in its place is refused as an unknown program.
    if (std::find(names.begin(), names.end(), name) == names.end())
      return usage_error(err, "no program " + args[1]);
    return start(name, args.size() == 3 ? std::optional(args[2]) : std::nullopt, layout, cwd, getenv, err);
  }
  if (!args.empty() && args[0] == "export") return export_items(args, cwd, getenv, out, err);
  if (!args.empty() && args[0] == "new") {
    if (args.size() != 2 || args[1].empty()) return usage_error(err, "new takes one directory");
    return make_new(args[1], layout, cwd, out, err);
  }
  if (!args.empty() && args[0] == "demo") {
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--customers"))
      return usage_error(err, "demo takes a directory and --customers N");
    if (args.size() == 4 && (!digits(args[3]) || args[3].size() > 4))
      return usage_error(err, "--customers takes a number from 1 to 9999");
    Start s;
    s.program = layout.programs_dir + "/makedemo";
    // Runs in the caller's directory because the demo directory may not exist yet; its path is
    // passed as an absolute argument.
    s.dir = cwd;
    s.args = {"makedemo", absolute_from(cwd, args[1])};
    if (!layout.share_dir.empty()) s.args.insert(s.args.end(), {"--install", layout.share_dir});
    if (args.size() == 4) s.args.insert(s.args.end(), {"--customers", args[3]});
    return s;
  }
  if (args.size() > 1) return usage_error(err, "too many arguments");
  if (!args.empty() && !args[0].empty() && args[0][0] == '-') return usage_error(err, "no option " + args[0]);
  // With no argument the directory is left open, and prepare then falls back to FUELDESK_DATA and
  // the current directory.
  return start("HUBMENU", args.empty() ? std::nullopt : std::optional(args[0]), layout, cwd, getenv, err);
}

}  // namespace fd::launcher
