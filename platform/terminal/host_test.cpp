/*
 * Exercises the start and end of a run without a terminal, along with the screen dump and the
 * search for programs. Each fixture test works in its own temporary directory. The headless tests
 * steer make_host through environment variables, which the fixture saves on first change and
 * restores before the directory goes. Output is checked after finish(), because that is when the
 * printing is completed and the screen written; refused starts are checked by a null host and the
 * message on stderr.
 */
#include "platform/host.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/terminal/launch.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ScreenDump, TwentyFiveRowsOfEightyColumnsAsUtf8) {
  Screen s;
  s.put(1, 1, 0xC9);
  s.put(1, 2, 0xCD);
  s.put(1, 3, 0);  // NUL shows as a space
  s.put(1, 4, 'A');
  s.put(2, 1, 18);
  s.put(25, 80, 0xB2);
  std::string dump = screen_dump(s);
  std::vector<std::string> lines;
  std::stringstream in(dump);
  // getline drops the final newline without yielding an empty 26th line, so the closing newline is
  // checked on its own below.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(dump.back(), '\n');
  EXPECT_EQ(lines[0], "╔═ A" + std::string(76, ' '));
  EXPECT_EQ(lines[1], "↕" + std::string(79, ' '));
  EXPECT_EQ(lines[2], std::string(80, ' '));
  EXPECT_EQ(lines[24], std::string(79, ' ') + "▓");
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "fdhostXXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer.
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  void make_executable(const std::string& path) {
    // The temporary stream closes at the end of this statement, so the file is written before its
    // mode changes.
    std::ofstream(path) << "#!/bin/sh\n";
    ::chmod(path.c_str(), 0755);
  }

  std::string dir;
};

using FindProgram = TempDir;

TEST_F(FindProgram, BesideTheExecutableFirstThenOnPath) {
  make_executable(dir + "/HUBMENU");
  make_executable(dir + "/sh");  // shadows the one on PATH
  std::ofstream(dir + "/DATA") << "not a program";
  fs::create_directory(dir + "/SUBDIR");
  EXPECT_EQ(find_program("HUBMENU", dir), dir + "/HUBMENU");
  EXPECT_EQ(find_program("sh", dir), dir + "/sh");
  // SUBDIR holds no sh, so the search goes on to PATH and must find the system's one, not the
  // shadowing file in dir.
  auto sh = find_program("sh", dir + "/SUBDIR");
  ASSERT_TRUE(sh);
  EXPECT_NE(*sh, dir + "/sh");
  EXPECT_FALSE(find_program("DATA", dir));
  // A directory usually has execute permission too, so that bit alone must not make it a program.
  EXPECT_FALSE(find_program("SUBDIR", dir));
  EXPECT_FALSE(find_program("HUBMENU", dir + "/SUBDIR"));
  EXPECT_FALSE(find_program("", dir));
}

TEST(ExecutableDir, IsWhereThisTestRuns) {
  std::string d = executable_dir("whatever");
  // The name passed in plays no part while /proc/self/exe can be read; the directory comes from
  // that link.
  EXPECT_TRUE(fs::exists(d + "/" + fs::read_symlink("/proc/self/exe").filename().string()));
}

// Sets environment variables for one test and puts the old values back.
class HeadlessHost : public TempDir {
 protected:
  void TearDown() override {
    for (auto& [name, value] : saved_)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    TempDir::TearDown();
  }
  void set(const std::string& name, const std::string& value) {
    // Only the first change of a variable records its old value; a second set in the same test
    // would otherwise save the test's own value. nullopt records that it was not set at all.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  // Goes through set() first so that the old value is saved before the variable is removed.
  void unset(const std::string& name) {
    set(name, "");
    ::unsetenv(name.c_str());
  }
  std::string keys_file(const std::string& script) {
    std::ofstream(dir + "/keys") << script;
    return dir + "/keys";
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(HeadlessHost, RunsOnTheScriptAndTheEnvironment) {
  set("FUELDESK_KEYS", keys_file("A{Enter}\n{F1}"));
  set("FUELDESK_SCREEN", dir + "/screen.txt");
  set("FUELDESK_PRINTER", dir + "/printer.txt");
  set("FUELDESK_CLOCK", "1991-01-15 08:30:00");
  // The dump is written over the old file and then cut to its length; without the cut, the tail of
  // these 5000 bytes would remain and the comparison below would fail.
  std::ofstream(dir + "/screen.txt") << std::string(5000, 'x');  // a longer screen of an earlier run
  auto host = make_host("HEATLOG");
  ASSERT_TRUE(host);
  EXPECT_TRUE(host->headless());
  Platform& p = host->platform();

  EXPECT_EQ(p.keyboard.read_key(true), "A");
  EXPECT_EQ(p.keyboard.read_key(true), "\r");
  // The line break between {Enter} and {F1} in the script yields no key of its own.
  EXPECT_EQ(p.keyboard.read_key(true), key::f(1));
  EXPECT_THROW(p.keyboard.read_key(true), KeysExhausted);

  DateTime t = p.clock.now();
  EXPECT_EQ(std::make_tuple(t.year, t.month, t.day, t.hour), std::make_tuple(1991, 1, 15, 8));

  p.printer.write("LINE\r\n");
  p.screen.put(3, 34, 'D');

  ::testing::internal::CaptureStderr();
  p.programs.run_child("HUBMENU");
  p.programs.run_shell();
  // A headless chain only reports the name and returns true, so this process carries on and the
  // host can still be finished.
  EXPECT_TRUE(host->chain("HUBMENU"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "child HUBMENU\nchild SHELL\nchain HUBMENU\n");

  host->finish();
  EXPECT_EQ(contents(dir + "/printer.txt"), "LINE\r\n");
  EXPECT_EQ(contents(dir + "/screen.txt"), screen_dump(p.screen));
  // Rows 1 and 2 are blank, 80 spaces and a newline each, so row 3 starts at byte 81 * 2 = 162;
  // column 34 is 33 bytes further, at 195.
  EXPECT_EQ(contents(dir + "/screen.txt").substr(81 * 2 + 33, 1), "D");
}

// The screen may go to a device as well as to a file.
TEST_F(HeadlessHost, TheScreenGoesToADevice) {
  set("FUELDESK_KEYS", keys_file(""));
  set("FUELDESK_SCREEN", "/dev/null");
  auto host = make_host("HEATLOG");
  ASSERT_TRUE(host);
  ::testing::internal::CaptureStderr();
  // Only a regular file is cut to length after writing; ftruncate on a device would fail and cause
  // a message here.
  EXPECT_TRUE(host->finish());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(HeadlessHost, WithoutAClockSettingTheSystemClockRuns) {
  set("FUELDESK_KEYS", keys_file(""));
  unset("FUELDESK_CLOCK");
  unset("FUELDESK_SCREEN");
  auto host = make_host("HEATLOG");
  ASSERT_TRUE(host);
  EXPECT_GE(host->platform().clock.now().year, 2024);
}

TEST_F(HeadlessHost, AProgramIsAvailableWhenBesideThisOneOrOnPath) {
  set("FUELDESK_KEYS", keys_file(""));
  make_executable(dir + "/ONPATH");
  std::ofstream(dir + "/NOTEXEC") << "data";
  set("PATH", dir);
  auto host = make_host("HEATLOG");
  ASSERT_TRUE(host);
  Programs& programs = host->platform().programs;
  // The running test binary is its own neighbour: it is found in the executable's directory, as
  // PATH now names only dir.
  EXPECT_TRUE(programs.available(fs::read_symlink("/proc/self/exe").filename().string()));
  EXPECT_TRUE(programs.available("ONPATH"));
  EXPECT_FALSE(programs.available("NOTEXEC"));
  EXPECT_FALSE(programs.available("NOSUCHPG"));
}

// The menu itself, run headless from a directory where HEATLOG is its only neighbour.
TEST_F(HeadlessHost, MenuChainsOnlyToAnInstalledProgram) {
  std::string menu = executable_dir("") + "/HUBMENU";
  if (!fs::exists(menu)) GTEST_SKIP() << "HUBMENU is not built";
  // A copy rather than a link: /proc/self/exe resolves links, and the menu would then look for
  // neighbours in the build directory.
  fs::copy_file(menu, dir + "/HUBMENU");
  make_executable(dir + "/HEATLOG");
  // The command changes into dir first, so the relative keys, screen and err names land there.
  // PATH is cut to the system directories, leaving HEATLOG to be found beside the menu.
  auto run = [&](const std::string& keys) {
    std::ofstream(dir + "/keys") << keys;
    std::string cmd =
        "cd '" + dir +
        "' && env FUELDESK_SCREEN=screen FUELDESK_KEYS=keys PATH=/usr/bin:/bin ./HUBMENU 2>err >/dev/null";
    int status = std::system(cmd.c_str());
    // A menu ended by a signal gives -1, which matches neither expected status.
    return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(dir + "/err"));
  };
  EXPECT_EQ(run("11{Enter}"), std::make_pair(0, std::string("chain HEATLOG\n")));
  auto [status, err] = run("1{Enter}");
  EXPECT_EQ(status, 3) << err;  // the menu again after its message, and no keys left
  EXPECT_EQ(err.find("chain"), std::string::npos) << err;
  EXPECT_NE(contents(dir + "/screen").find("CLNTEDIT IS NOT INSTALLED"), std::string::npos)
      << contents(dir + "/screen");
}

TEST_F(HeadlessHost, RefusesToStartOnABadSetting) {
  struct Case {
    std::string keys_path, script, clock, message;
  };
  // Each message is a fragment to look for in stderr, not the whole text; an empty clock means the
  // variable is unset.
  const Case cases[] = {
      {"missing", "", "", "cannot read the key script"},
      {"keys", "AB{Return}", "", "unknown key {Return}"},
      {"keys", "AB{Enter", "", "unclosed {"},
      {"keys", "AB", "1991-02-30", "FUELDESK_CLOCK"},
      {"keys", "AB", "tomorrow", "FUELDESK_CLOCK"},
  };
  for (const auto& c : cases) {
    // The script goes to the same file each time; the first case fails because its path names a
    // different file that is never created.
    std::ofstream(dir + "/keys") << c.script;
    set("FUELDESK_KEYS", dir + "/" + c.keys_path);
    if (c.clock.empty())
      unset("FUELDESK_CLOCK");
    else
      set("FUELDESK_CLOCK", c.clock);
    ::testing::internal::CaptureStderr();
    auto host = make_host("HEATLOG");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(host) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// A printer file that is one of the suite's own (by its name, or through a link) would
// have the printing appended to it: the run does not start.
TEST_F(HeadlessHost, RefusesToPrintOverAFileOfTheSuite) {
  set("FUELDESK_KEYS", keys_file(""));
  std::ofstream(dir + "/CUSTOMER.QZD") << "master";
  fs::create_symlink(dir + "/CUSTOMER.QZD", dir + "/office.prn");
  // Most of these files do not exist, so the name alone must be enough. office.prn has a harmless
  // name and is refused for its link's target; AROPEN.QZD is relative and is taken from the
  // current directory.
  for (const std::string& printer : {dir + "/CUSTOMER.QZD", dir + "/customer.qzd", std::string("AROPEN.QZD"),
                                     "pdf:" + dir + "/TICKENT.HLP", dir + "/office.prn", dir + "/KEYS.S01"}) {
    SCOPED_TRACE(printer);
    set("FUELDESK_PRINTER", printer);
    ::testing::internal::CaptureStderr();
    auto host = make_host("HEATLOG");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(host);
    EXPECT_NE(err.find("is one of the suite's own files"), std::string::npos) << err;
  }
  EXPECT_EQ(contents(dir + "/CUSTOMER.QZD"), "master");
  // The accepted settings are the default printer file, an ordinary file, a command, a PDF folder
  // and a PDF file.
  for (const std::string& printer : {dir + "/LPT1.PRN", dir + "/month-end.prn", std::string("|lp"),
                                     "pdf:" + dir + "/", "pdf:" + dir + "/statements.pdf"}) {
    set("FUELDESK_PRINTER", printer);
    EXPECT_TRUE(make_host("HEATLOG")) << printer;
  }
}

}  // namespace
}  // namespace fd
