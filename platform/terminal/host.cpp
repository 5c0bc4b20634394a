#include "platform/host.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/suite_files.h"
#include "platform/terminal/launch.h"
#include "platform/terminal/pdf_printer.h"
#include "platform/terminal/terminal.h"

namespace fd {

std::string screen_dump(const Screen& screen) {
  std::string out;
  out.reserve(screen_rows * (3 * screen_cols + 1));
  for (int r = 1; r <= screen_rows; ++r) {
    append_cp437_as_utf8(out, screen.row_text(r));
    out += '\n';
  }
  return out;
}

namespace {

// "/usr/bin/X" gives "/usr/bin", "/X" gives "/" and a bare "X" gives ".".
std::string directory_part(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string current_dir() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) throw std::runtime_error("cannot tell the current directory");
  return buf;
}

// Unset and empty both come back as "", so callers treat an empty variable as not set.
std::string setting(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::unique_ptr<Clock> clock_from_environment() {
  std::string text = setting("FUELDESK_CLOCK");
  if (text.empty()) return std::make_unique<SystemClock>();
  auto t = parse_clock_setting(text);
  if (!t)
    throw std::runtime_error("FUELDESK_CLOCK \"" + text + "\" is not a date and time YYYY-MM-DD HH:MM:SS");
  return std::make_unique<FixedClock>(*t);
}

// Read with the system calls: a stream would set up the C++ locales, a tenth of a start.
std::string read_key_script(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  bool ok = fd >= 0;
  char buf[8192];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    ok = n >= 0;
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  if (!ok) throw std::runtime_error("cannot read the key script FUELDESK_KEYS=" + path);
  return text;
}

std::string program_name = "fueldesk";

void report(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program_name.c_str(), what.c_str());
}

// What both kinds of run share: the screen buffer, printer, files and clock.
struct Devices {
  explicit Devices(const std::string& dir)
      // The clock is made after the printer, but the printer asks it only once printing starts.
      : printer(make_printer_from_setting(setting("FUELDESK_PRINTER"), dir, program_name,
                                          [this] { return clock->now(); })),
        files(PosixFileSystem::from_environment(dir)),
        clock(clock_from_environment()) {}

  // The end of the run's printing, files on disk, the screen for FUELDESK_SCREEN; false
  // when printing or files were lost.
  bool wind_down() {
    bool ended_well = true;
    try {
      printer->finish();
    } catch (const Failure& f) {
      report(std::string("the printing was lost: ") + f.what());
      printer->drop();
      ended_well = false;
    }
    try {
      files.sync_all();
    } catch (const Failure& f) {
      report(std::string("data files may not be on disk: ") + f.what());
      ended_well = false;
    }
    std::string dump_path = setting("FUELDESK_SCREEN");
    if (!dump_path.empty() && !write_screen(dump_path, screen_dump(screen)))
      report("cannot write the screen to FUELDESK_SCREEN=" + dump_path);
    return ended_well;
  }

  // Written over the last run's screen and then cut to its length: a file emptied by
  // O_TRUNC and written again is pushed to the disk at close (ext4's guard for files
  // replaced that way), a wait on a busy disk that outweighed the rest of a start.
  static bool write_screen(const std::string& path, const std::string& dump) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < dump.size();) {
      const ssize_t n = ::write(fd, dump.data() + done, dump.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<std::size_t>(n);
    }
    struct stat st {};
    if (ok && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
      ok = ::ftruncate(fd, static_cast<off_t>(dump.size())) == 0;
    return ::close(fd) == 0 && ok;
  }

  Screen screen;
  std::unique_ptr<Printer> printer;
  PosixFileSystem files;
  std::unique_ptr<Clock> clock;
};

// Children are only recorded, but whether a program is installed is answered as on the
// terminal, so a headless menu refuses the same programs the terminal menu does.
class HeadlessPrograms : public RecordingPrograms {
 public:
  // The base echoes each child to standard error. Its list of available names plays no part here,
  // as available() looks for real files.
  explicit HeadlessPrograms(std::string beside_dir)
      : RecordingPrograms(true), beside_dir_(std::move(beside_dir)) {}
  bool available(const std::string& name) override { return find_program(name, beside_dir_).has_value(); }

 private:
  std::string beside_dir_;
};

class HeadlessHost : public Host {
 public:
  HeadlessHost(const std::string& dir, std::string_view script, std::string beside_dir)
      : devices_(dir), keyboard_(script), programs_(std::move(beside_dir)), platform_{devices_.screen,
                                                                                      keyboard_,
                                                                                      *devices_.printer,
                                                                                      devices_.files,
                                                                                      *devices_.clock,
                                                                                      programs_} {}
  ~HeadlessHost() override { finish(); }  // wind_down reports its failures itself

  Platform& platform() override { return platform_; }
  bool headless() const override { return true; }
  bool chain(const std::string& name) override {
    std::fprintf(stderr, "chain %s\n", name.c_str());
    return true;
  }
  bool finish() override {
    if (finished_) return true;
    finished_ = true;
    return devices_.wind_down();
  }
  void report(const std::string& what) override { fd::report(what); }

 private:
  // Declared first because platform_ is built from the members above it, and destroyed last for
  // the same reason.
  Devices devices_;
  ScriptKeyboard keyboard_;
  HeadlessPrograms programs_;
  Platform platform_;
  bool finished_ = false;
};

class TerminalHost : public Host {
 public:
  // Members are built in declaration order: beside_dir_ comes last, so the parameter is moved from
  // only after programs_ has been given it.
  TerminalHost(const std::string& dir, std::string beside_dir)
      : devices_(dir),
        terminal_(devices_.screen),
        keyboard_(terminal_),
        programs_(terminal_, beside_dir),
        platform_{devices_.screen, keyboard_, *devices_.printer, devices_.files, *devices_.clock, programs_},
        beside_dir_(std::move(beside_dir)) {
    devices_.screen.watch(&terminal_);
  }
  ~TerminalHost() override {
    finish();
    // terminal_ is destroyed before the screen in devices_, so the screen must let go of its
    // watcher first.
    devices_.screen.watch(nullptr);
  }

  Platform& platform() override { return platform_; }
  bool headless() const override { return false; }

  bool chain(const std::string& name) override {
    terminal_.present();  // the next program starts on this screen, as the PC left it
    terminal_.suspend();
    // Must come before the exec, which replaces the process without running destructors: piped
    // print output, unsynced files and the screen dump would otherwise be left undone.
    devices_.wind_down();
    char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
    std::string beside = beside_dir_ + "/" + name;
    // A bare name is tried beside this program first. A name with a slash is already a path and
    // goes straight to execvp, which then does no PATH search.
    if (name.find('/') == std::string::npos && ::access(beside.c_str(), X_OK) == 0)
      ::execv(beside.c_str(), argv);
    ::execvp(name.c_str(), argv);
    // Reached only when both ways of starting failed. The program carries on, and finished_ is
    // still false, so finish() winds down again at the real end.
    terminal_.resume();
    return false;
  }

  bool finish() override {
    if (finished_) return true;
    finished_ = true;
    terminal_.end();  // messages of the wind-down land on the user's own screen
    for (const std::string& what : held_reports_) fd::report(what);
    return devices_.wind_down();
  }
  // While the program has the terminal a message would be drawn over; it waits for finish().
  void report(const std::string& what) override {
    if (finished_)
      fd::report(what);
    else
      held_reports_.push_back(what);
  }

 private:
  Devices devices_;
  Terminal terminal_;
  TerminalKeyboard keyboard_;
  TerminalPrograms programs_;
  Platform platform_;
  std::string beside_dir_;
  std::vector<std::string> held_reports_;
  bool finished_ = false;
};

}  // namespace

std::string executable_dir(const char* argv0) {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // readlink adds no terminating NUL, so the string is built from the length it returned.
  if (n > 0) return directory_part(std::string(buf, static_cast<std::size_t>(n)));
  std::string self = argv0 ? argv0 : "";
  if (self.find('/') == std::string::npos) {
    // Without a slash the shell found the program on PATH, so the same search is repeated, with no
    // directory beside it to try first.
    auto found = find_program(self, "");
    if (!found) return ".";
    self = *found;
  }
  std::string dir = directory_part(self);
  // A relative result is anchored to the current directory: "bin/X" started in "/home" gives
  // "/home/bin".
  if (dir[0] != '/') dir = current_dir() + "/" + dir;
  return dir;
}

std::unique_ptr<Host> make_host(const char* argv0) {
  if (argv0 && *argv0) program_name = std::string(argv0).substr(std::string(argv0).rfind('/') + 1);
  try {
    std::string dir = current_dir();
    if (auto own = suite_file_printed_to(setting("FUELDESK_PRINTER"), dir))
      throw std::runtime_error("FUELDESK_PRINTER=" + setting("FUELDESK_PRINTER") + ": " + *own +
                               " is one of the suite's own files; print to another file");
    std::string keys = setting("FUELDESK_KEYS");
    if (!keys.empty())
      return std::make_unique<HeadlessHost>(dir, read_key_script(keys), executable_dir(argv0));
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
      throw std::runtime_error("needs a terminal (or FUELDESK_KEYS for a run without one)");
    if (auto why = unusable_terminal()) throw std::runtime_error(*why);
    return std::make_unique<TerminalHost>(dir, executable_dir(argv0));
  } catch (const std::exception& e) {
    report(e.what());
    return nullptr;
  }
}

}  // namespace fd
