/*
 * Checks what the launcher decides, without starting a program: parse_config is given literal
 * text, and decide is given command lines against a throwaway tree of programs, share files and
 * data directories. The Launcher fixture builds that tree, puts a map in place of the environment
 * and captures both message streams; go runs one command line, and started and status unwrap the
 * two kinds of result. Each go clears the streams first, so a test has to look at one command's
 * messages before it issues the next. Entries put into env stay in force for the later commands of
 * the same test.
 */
#include "packaging/fueldesk/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing/virtual_platform.h"

namespace fd::launcher {
namespace {

namespace fs = std::filesystem;

// Parent folders are made first, so a test can name a path such as drive-b/CUSTOMER.QZD without
// preparing it. Writing the same path again replaces the old content, and the stream closes within
// the statement, so the next command finds the bytes in the file.
void write(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as the empty string, just like an empty one; tests that care
// about absence ask fs::exists instead.
std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An accepted text gives the empty string, in which no message can be found, so a setting that
// wrongly passes fails the caller's search.
std::string config_error(const std::string& text) {
  auto r = parse_config(text, "/data");
  if (auto* e = std::get_if<ConfigError>(&r)) return e->message;
  return "";
}

// Mixes line ends, blanks around the words and the case of both keyword and letter. "drive b" is
// stored under 'B', and the relative "archive/old" becomes "/data/archive/old", while the absolute
// directory is kept as written.
TEST(LauncherConfig, DrivesWithCommentsCaseAndRelativeDirectories) {
  auto r = parse_config("# office settings\r\n\n  drive b = /srv/dealer/data  \r\nDRIVE C=archive/old\n", "/data");
  ASSERT_TRUE(std::holds_alternative<Config>(r)) << std::get<ConfigError>(r).message;
  const auto& drives = std::get<Config>(r).drives;
  EXPECT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives.at('B'), "/srv/dealer/data");
  EXPECT_EQ(drives.at('C'), "/data/archive/old");
}

TEST(LauncherConfig, AnythingButADriveLineIsRefusedWithItsLine) {
  EXPECT_NE(config_error("drive B = /x\nprinter = |lp\n").find("line 2: unknown setting \"printer\""),
            std::string::npos);
  EXPECT_NE(config_error("drive G = /x\n").find("line 1: the drive is one letter from A to F"), std::string::npos);
  EXPECT_NE(config_error("drive BC = /x\n").find("one letter"), std::string::npos);
  EXPECT_NE(config_error("drive B C = /x\n").find("one letter"), std::string::npos);
  EXPECT_NE(config_error("drive B /x\n").find("no \"=\""), std::string::npos);
  EXPECT_NE(config_error("drive B =   \n").find("no directory for drive B"), std::string::npos);
  EXPECT_NE(config_error("drive B = /x\n\ndrive b = /y\n").find("line 3: drive B is set twice"), std::string::npos);
  // Shell text is only a directory name, never run.
  auto r = parse_config("drive A = $(touch /tmp/x)\n", "/data");
  ASSERT_TRUE(std::holds_alternative<Config>(r));
  EXPECT_EQ(std::get<Config>(r).drives.at('A'), "/data/$(touch /tmp/x)");
}

// The example of the README, as it stands there: its comment after a setting included.
TEST(LauncherConfig, TheReadmesExampleIsReadAsItStands) {
  const std::string readme = read(std::string(FUELDESK_SOURCE_DIR) + "/README.md");
  // The marker ends in a blank line, so the search for "\n\n" from intro finds that one, and
  // adding 2 lands on the example's first character. The example runs to the next blank line,
  // without its last newline, so a final line that has no line end must parse as well.
  const std::size_t intro = readme.find("read as data, never run:\n\n");
  ASSERT_NE(intro, std::string::npos);
  const std::size_t begin = readme.find("\n\n", intro) + 2;
  std::string example = readme.substr(begin, readme.find("\n\n", begin) - begin);
  ASSERT_NE(example.find("drive C = archive"), std::string::npos) << example;
  auto r = parse_config(example, "/data");
  ASSERT_TRUE(std::holds_alternative<Config>(r)) << std::get<ConfigError>(r).message << "\n" << example;
  const auto& drives = std::get<Config>(r).drives;
  EXPECT_EQ(drives.size(), 2u);
  EXPECT_EQ(drives.at('B'), "/srv/dealer/data");
  EXPECT_EQ(drives.at('C'), "/data/archive");
}

// A hash after a space or a tab starts a comment, and the blanks before it are dropped from the
// directory. Inside a word it is an ordinary character: "office#2" stays whole and, being
// relative, becomes "/data/office#2".
TEST(LauncherConfig, ACommentBeginsAtAHashThatBeginsAWord) {
  const struct {
    const char* line;
    const char* dir;
  } cases[] = {
      {"drive B = /srv/data # the server", "/srv/data"},
      {"drive B = /srv/data\t#tab", "/srv/data"},
      {"drive B = office#2", "/data/office#2"},
      {"drive B = office#2   # and a comment", "/data/office#2"},
  };
  for (const auto& c : cases) {
    auto r = parse_config(std::string(c.line) + "\n", "/data");
    ASSERT_TRUE(std::holds_alternative<Config>(r)) << c.line << ": " << std::get<ConfigError>(r).message;
    EXPECT_EQ(std::get<Config>(r).drives.at('B'), c.dir) << c.line;
  }
  // Only a comment is left of a setting whose "=" is commented out.
  EXPECT_NE(config_error("drive B # = /x\n").find("no \"=\""), std::string::npos);
  // Here the "=" stands before the hash and survives, so the complaint is about the missing
  // directory and not about the sign.
  EXPECT_NE(config_error("drive B = # /x\n").find("no directory for drive B"), std::string::npos);
}

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    layout.programs_dir = tmp.path() + "/libexec";
    layout.share_dir = tmp.path() + "/share";
    // Just these three are installed, which leaves other programs of the suite, such as PAYLOG, to
    // be asked for and found missing.
    for (const char* p : {"HUBMENU", "OVERDUE", "makedemo"}) {
      write(layout.programs_dir + "/" + p, "#!/bin/sh\n");
      ::chmod((layout.programs_dir + "/" + p).c_str(), 0755);
    }
    write(layout.share_dir + "/OVERDUE.HLP", "help");
    write(layout.share_dir + "/STMESS.QZD", "messages");
    write(layout.share_dir + "/TOOL.exe", "tool");
    fs::create_directories(layout.share_dir + "/examples");  // not an installation file
    // The two directories are siblings, so "../data" from cwd reaches data. Both start empty: each
    // test writes the files that turn one into a data directory.
    data = tmp.path() + "/data";
    cwd = tmp.path() + "/here";
    fs::create_directories(data);
    fs::create_directories(cwd);
  }

  // The lookup reads env at the moment decide asks, so a change made between two commands counts
  // for the second. A name that is not in the map gives nullopt, which is different from a
  // variable set to nothing.
  std::variant<int, Start> go(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    auto getenv = [this](const std::string& name) -> std::optional<std::string> {
      auto it = env.find(name);
      return it == env.end() ? std::nullopt : std::optional(it->second);
    };
    return decide(args, layout, cwd, getenv, out, err);
  }

  // For command lines that should end in a Start. An exit status is recorded as a failure together
  // with the messages, and an empty Start comes back so that the test can go on.
  Start started(const std::vector<std::string>& args) {
    auto r = go(args);
    if (auto* status = std::get_if<int>(&r)) {
      ADD_FAILURE() << "exit " << *status << ": " << err.str();
      return {};
    }
    return std::get<Start>(r);
  }

  // The counterpart for command lines that should end at once; -1 is none of the statuses the
  // tests expect (0, 1 and 2).
  int status(const std::vector<std::string>& args) {
    auto r = go(args);
    if (!std::holds_alternative<int>(r)) {
      ADD_FAILURE() << "started " << std::get<Start>(r).program;
      return -1;
    }
    return std::get<int>(r);
  }

  testing::TempDir tmp;
  Layout layout;
  std::string data, cwd;
  std::map<std::string, std::string> env;
  std::ostringstream out, err;
};

// The relative argument is resolved against cwd and tidied: "../data" seen from "here" must come
// out as the plain path of data, with no ".." left in it. The customer file is written once in
// small and once in capital letters, and both spellings count.
TEST_F(Launcher, StartsTheMenuInTheDirectoryFromArgumentSettingOrCurrent) {
  write(data + "/customer.qzd", "");
  Start s = started({"../data"});
  EXPECT_EQ(s.program, layout.programs_dir + "/HUBMENU");
  EXPECT_EQ(s.dir, data);
  EXPECT_EQ(s.args, std::vector<std::string>{"HUBMENU"});
  EXPECT_EQ(err.str(), "");

  env["FUELDESK_DATA"] = data;
  EXPECT_EQ(started({}).dir, data);
  env.erase("FUELDESK_DATA");
  write(cwd + "/CUSTOMER.QZD", "");
  EXPECT_EQ(started({}).dir, cwd);
}

TEST_F(Launcher, ADirectoryWithoutDataIsRefused) {
  EXPECT_EQ(status({data}), 2);
  EXPECT_NE(err.str().find("is not a data directory: it holds no CUSTOMER.QZD and no CONTROL.QZD"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(status({data + "/missing"}), 2);
  EXPECT_NE(err.str().find("is not a directory"), std::string::npos);
}

// A control file alone is enough to start, but the user gets a note. The placeholder names no data
// drive, so the customers are looked for in the directory itself.
TEST_F(Launcher, ANewDirectoryStartsWithANoteThatItHasNoCustomers) {
  write(data + "/Control.Qzd", placeholder_control_file());
  Start s = started({data});
  EXPECT_EQ(s.dir, data);
  EXPECT_NE(err.str().find("no customer file CUSTOMER.QZD in " + data + " yet"), std::string::npos) << err.str();
}

TEST_F(Launcher, TheCustomersAreLookedForUnderTheDataDriveOfTheControlFile) {
  std::string control = placeholder_control_file();
  // The second byte of the control file holds the letter of the data drive. The placeholder leaves
  // it blank, and a small letter is accepted as well.
  control[1] = 'b';
  write(data + "/CONTROL.QZD", control);
  write(tmp.path() + "/drive-b/CUSTOMER.QZD", "");
  // A relative directory in the file counts from the data directory, so "../drive-b" must end up
  // beside data and not inside it.
  write(data + "/fueldesk.conf", "drive B = ../drive-b\n");
  Start s = started({data});
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(s.environment.at("FUELDESK_DRIVE_B"), tmp.path() + "/drive-b");

  // The environment wins; its relative paths are the caller's. There: no customers.
  fs::create_directories(cwd + "/elsewhere");
  env["FUELDESK_DRIVE_B"] = "elsewhere";
  s = started({data});
  EXPECT_EQ(s.environment.at("FUELDESK_DRIVE_B"), cwd + "/elsewhere");
  EXPECT_NE(err.str().find("no customer file CUSTOMER.QZD in " + cwd + "/elsewhere"), std::string::npos)
      << err.str();
}

// The customer file is there from the start, so the drive settings are the one thing left that can
// stop these commands.
TEST_F(Launcher, BadDriveSettingsStopTheStart) {
  write(data + "/CUSTOMER.QZD", "");
  write(data + "/fueldesk.conf", "drive B = /nonexistent/dir\n");
  EXPECT_EQ(status({data}), 2);
  EXPECT_NE(err.str().find("fueldesk.conf drive B: /nonexistent/dir is not a directory"), std::string::npos)
      << err.str();
  write(data + "/fueldesk.conf", "drive B == x\n");
  EXPECT_EQ(status({data}), 2);
  // The file is emptied so that the refusal that follows can come only from the environment.
  write(data + "/fueldesk.conf", "");
  env["FUELDESK_DRIVE_C"] = "/nonexistent/dir";
  EXPECT_EQ(status({data}), 2);
  EXPECT_NE(err.str().find("FUELDESK_DRIVE_C: /nonexistent/dir is not a directory"), std::string::npos);
}

// The program will run in the data directory, where "keys.txt" would name another file; it is
// therefore joined to the caller's directory first. Absolute paths pass unchanged. For "pdf:out/"
// the prefix and the closing slash are kept, and only the part between them is resolved.
TEST_F(Launcher, CallersRelativeFilesAreMadeAbsoluteBeforeTheChangeOfDirectory) {
  write(data + "/CUSTOMER.QZD", "");
  env["FUELDESK_KEYS"] = "keys.txt";
  env["FUELDESK_SCREEN"] = "/abs/screen";
  env["FUELDESK_PRINTER"] = "pdf:out/";
  Start s = started({"run", "overdue", data});
  EXPECT_EQ(s.program, layout.programs_dir + "/OVERDUE");
  EXPECT_EQ(s.environment.at("FUELDESK_KEYS"), cwd + "/keys.txt");
  EXPECT_EQ(s.environment.at("FUELDESK_SCREEN"), "/abs/screen");
  EXPECT_EQ(s.environment.at("FUELDESK_PRINTER"), "pdf:" + cwd + "/out/");
  // A pipe command is not a path, so there is nothing to resolve: the variable is left out of the
  // Start instead of being set again.
  env["FUELDESK_PRINTER"] = "|lp -d office";
  EXPECT_EQ(started({"run", "OVERDUE", data}).environment.count("FUELDESK_PRINTER"), 0u);
  env["FUELDESK_PRINTER"] = "month.prn";
  EXPECT_EQ(started({"run", "OVERDUE", data}).environment.at("FUELDESK_PRINTER"), cwd + "/month.prn");
}

// Status 2 is for a command line that is refused, including names with a path in them, which could
// otherwise lead out of the programs directory. Status 1 is for a name the suite knows whose
// program is not there.
TEST_F(Launcher, RunTakesOnlyTheSuitesProgramsAndSaysWhenOneIsNotInstalled) {
  write(data + "/CUSTOMER.QZD", "");
  EXPECT_EQ(status({"run", "/bin/sh", data}), 2);
  EXPECT_EQ(status({"run", "../HUBMENU", data}), 2);
  EXPECT_EQ(status({"run", "PAYLOG", data}), 1);
  EXPECT_NE(err.str().find("PAYLOG is not installed"), std::string::npos);
  EXPECT_EQ(status({"run"}), 2);
  EXPECT_EQ(status({"--bogus"}), 2);
  EXPECT_EQ(status({data, "extra"}), 2);
}

TEST_F(Launcher, NewMakesAnEmptyDataDirectoryAndNeverOverwrites) {
  const std::string dir = tmp.path() + "/office/new";
  EXPECT_EQ(status({"new", dir}), 0) << err.str();
  EXPECT_EQ(read(dir + "/OVERDUE.HLP"), "help");
  EXPECT_EQ(read(dir + "/STMESS.QZD"), "messages");
  EXPECT_EQ(read(dir + "/TOOL.exe"), "tool");
  EXPECT_FALSE(fs::exists(dir + "/examples"));
  const std::string control = read(dir + "/CONTROL.QZD");
  // Five blocks of 64 bytes: the first begins with the drive and colour settings, and the
  // letterhead starts in the second, at offset 64.
  ASSERT_EQ(control.size(), 5u * 64);
  EXPECT_EQ(control.substr(0, 6), "  0701");
  EXPECT_EQ(control.substr(64, 17), "YOUR COMPANY NAME");
  // The settings file that "new" writes must itself be accepted, or the fresh directory could not
  // be started.
  EXPECT_TRUE(std::holds_alternative<Config>(parse_config(read(dir + "/fueldesk.conf"), dir)));
  EXPECT_FALSE(fs::exists(dir + "/CUSTOMER.QZD"));

  write(dir + "/CONTROL.QZD", "the dealer's own");
  EXPECT_EQ(status({"new", dir}), 2);
  EXPECT_NE(err.str().find("already holds CONTROL.QZD OVERDUE.HLP STMESS.QZD TOOL.exe"), std::string::npos)
      << err.str();
  EXPECT_EQ(read(dir + "/CONTROL.QZD"), "the dealer's own");

  // Any data file, whatever its case, is a dealer's directory.
  write(data + "/aropen.qzd", "items");
  EXPECT_EQ(status({"new", data}), 2);
  // The refusal comes before anything is written, so the dealer's directory gains no placeholder
  // control file.
  EXPECT_FALSE(fs::exists(data + "/CONTROL.QZD"));
}

// The target need not exist yet. A relative one is made absolute from cwd, and the share directory
// is handed on so that makedemo can take the installation files from it. A customer count that is
// only partly a number, "3x", is refused here and does not reach makedemo.
TEST_F(Launcher, DemoRunsMakedemoWithTheInstalledFiles) {
  Start s = started({"demo", "demo"});
  EXPECT_EQ(s.program, layout.programs_dir + "/makedemo");
  EXPECT_EQ(s.args, (std::vector<std::string>{"makedemo", cwd + "/demo", "--install", layout.share_dir}));
  s = started({"demo", "/d", "--customers", "300"});
  EXPECT_EQ(s.args.back(), "300");
  EXPECT_EQ(status({"demo", "/d", "--customers", "3x"}), 2);
  EXPECT_EQ(status({"demo", "/d", "--force"}), 2);
}

// The export's command line: refusals are one line and exit 2; the journal goes to
// standard output or to --output, taken from the caller's directory.
TEST_F(Launcher, ExportRefusesBadDatesAndDirectoriesInOneLine) {
  write(data + "/CONTROL.QZD", placeholder_control_file());
  // These 256 blanks are compared again at the end, to show that none of the refused commands
  // wrote to the customer file, whether under its own name or through the link.
  write(data + "/CUSTOMER.QZD", std::string(256, ' '));
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"export", data, "--from", "13/01/91"}, "13/01/91 is not a date MM/DD/YY"},
      {{"export", data, "--to", "1/31/91"}, "1/31/91 is not a date MM/DD/YY"},
      {{"export", data, "--from", "02/01/91", "--to", "01/31/91"}, "02/01/91 is after 01/31/91"},
      {{"export", data, "--format", "xml"}, "--format is journal or csv, not xml"},
      {{"export", data, "--to"}, "--to takes a value"},
      {{"export", data, "--since", "x"}, "no option --since"},
      {{"export", data, data}, "one data directory"},
      {{"export", data + "/missing"}, "is not a directory"},
      {{"export", cwd}, "is not a data directory"},
      {{"export", data, "--output", data + "/customer.qzd"}, "is one of the suite's own files"},
      {{"export", data, "--output", "books.txt"}, "is one of the suite's own files"},  // a link to one
  };
  // The link has to be in cwd before the loop runs, because "--output books.txt" is resolved there
  // and is recognised by what it points to.
  std::filesystem::create_symlink(data + "/CUSTOMER.QZD", cwd + "/books.txt");
  for (const auto& c : cases) {
    EXPECT_EQ(status(c.args), 2) << c.message;
    const std::string said = err.str();
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_EQ(read(data + "/CUSTOMER.QZD"), std::string(256, ' '));
}

TEST_F(Launcher, ExportWritesTheJournalToStandardOutputOrAFile) {
  write(data + "/CONTROL.QZD", placeholder_control_file());
  write(data + "/CUSTOMER.QZD", std::string(256, ' '));
  // With a fixed clock the "made" line is predictable, so the whole output can be compared. The
  // blank customer file adds no entries, which leaves the three heading lines.
  env["FUELDESK_CLOCK"] = "1991-02-01 08:30:00";
  EXPECT_EQ(status({"export", data, "--from", "01/01/91", "--to", "01/31/91"}), 0) << err.str();
  EXPECT_EQ(out.str(), "; fueldesk export of " + data + "\n; period: from 01/01/91 to 01/31/91\n; made 1991-02-01 08:30:00\n");
  EXPECT_EQ(err.str(), "");
  // Both relative paths count from cwd. With --output given, nothing may appear on standard
  // output.
  EXPECT_EQ(status({"export", "../data", "--format", "csv", "--output", "items.csv"}), 0) << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(read(cwd + "/items.csv").substr(0, 19), "record,customer_rec");
  // Written again: replaced whole, its work file gone.
  write(cwd + "/items.csv", std::string(100000, 'x'));
  EXPECT_EQ(status({"export", "../data", "--format", "csv", "--output", "items.csv"}), 0) << err.str();
  EXPECT_EQ(read(cwd + "/items.csv").substr(0, 19), "record,customer_rec");
  EXPECT_FALSE(std::filesystem::exists(cwd + "/items.csv.new"));
}

}  // namespace
}  // namespace fd::launcher
