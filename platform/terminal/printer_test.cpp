#include "platform/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/failure.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable buffer.
    std::string tmpl = (fs::temp_directory_path() / "fdprintXXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  // A file that cannot be opened gives an empty string, just like an empty file, so tests for
  // absence ask fs::exists instead.
  std::string contents(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // More than a pipe holds, so a command that reads nothing is found out.
  static std::string big() { return std::string(1 << 20, 'x'); }

  static int failure_of(Printer& p, std::string_view bytes) {
    try {
      p.write(bytes);
    } catch (const Failure& f) {
      return f.number;
    }
    // 0 stands for a write that threw nothing.
    return 0;
  }

  std::string dir;
};

// The zero byte is added as a char because a literal converted to a string would end at it.
const std::string report_bytes = std::string("\xc9\xcd\xbb LINE 1\r\n\x0c") + '\0' + "END\r\n";

TEST_F(PrinterTest, DefaultAppendsToLpt1InTheCurrentDirectory) {
  // Two printers in turn on one file: the second must add to what the first left, not replace it.
  for (int run = 0; run < 2; ++run) {
    auto p = make_host_printer("", dir);
    p->write(report_bytes);
    p->write("more\r\n");
    p->finish();
  }
  EXPECT_EQ(contents(dir + "/LPT1.PRN"), report_bytes + "more\r\n" + report_bytes + "more\r\n");
}

TEST_F(PrinterTest, PathsAppendRelativeToTheCurrentDirectory) {
  fs::create_directory(dir + "/sub");
  std::ofstream(dir + "/sub/out.txt") << "before\n";
  auto rel = make_host_printer("sub/out.txt", dir);
  rel->write(report_bytes);
  rel->finish();
  EXPECT_EQ(contents(dir + "/sub/out.txt"), "before\n" + report_bytes);

  auto abs = make_host_printer(dir + "/abs.txt", "/nonexistent");
  abs->write("A");
  abs->finish();
  EXPECT_EQ(contents(dir + "/abs.txt"), "A");
}

TEST_F(PrinterTest, NothingPrintedLeavesNoFile) {
  make_host_printer("", dir)->finish();
  make_host_printer("|cat > " + dir + "/piped", dir)->finish();
  EXPECT_FALSE(fs::exists(dir + "/LPT1.PRN"));
  EXPECT_FALSE(fs::exists(dir + "/piped"));
}

TEST_F(PrinterTest, UnwritablePathIsADeviceFaultAndTheRetryWorks) {
  auto missing_dir = make_host_printer("nodir/out.txt", dir);
  EXPECT_EQ(failure_of(*missing_dir, "A"), failure::device_fault);
  fs::create_directory(dir + "/nodir");
  // The same printer object is used again, so a failed open must not leave it unusable, and the
  // file must end up with one A, not two.
  EXPECT_EQ(failure_of(*missing_dir, "A"), 0);
  missing_dir->finish();
  EXPECT_EQ(contents(dir + "/nodir/out.txt"), "A");

  fs::create_directory(dir + "/adir");
  auto a_directory = make_host_printer("adir", dir);
  EXPECT_EQ(failure_of(*a_directory, "A"), failure::device_fault);
}

TEST_F(PrinterTest, PipeGetsTheWholeRunAndItsEndAtFinish) {
  std::string out = dir + "/piped";
  auto p = make_host_printer("|cat > '" + out + "'", dir);
  p->write(report_bytes);
  p->write(big());
  p->finish();  // waits for the command
  EXPECT_EQ(contents(out), report_bytes + big());
  // Each run's output is one job for the command.
  p->write("second run");
  p->finish();
  // The > in the command truncates the file, so a command started anew leaves only the second
  // run's text.
  EXPECT_EQ(contents(out), "second run");
}

TEST_F(PrinterTest, DeadPipeIsADeviceFaultNotTheEndOfTheProgram) {
  struct sigaction before {};
  sigaction(SIGPIPE, nullptr, &before);
  // The command cannot open its output: it ends without reading.
  std::string out = dir + "/later/out";
  auto p = make_host_printer("|cat > '" + out + "'", dir);
  EXPECT_EQ(failure_of(*p, big()), failure::device_fault);
  struct sigaction after {};
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);  // only ignored while writing

  // The error trap repeats the step: the command starts again.
  fs::create_directory(dir + "/later");
  EXPECT_EQ(failure_of(*p, "again"), 0);
  p->finish();
  EXPECT_EQ(contents(out), "again");
}

// A command that fails its first time, for a printer that is fixed between tries; later
// runs of it write `out`.
std::string fails_once(const std::string& dir, const std::string& first_time) {
  return "|if [ -e '" + dir + "/fixed' ]; then cat > '" + dir + "/out'; else touch '" + dir + "/fixed'; " +
         first_time + "; fi";
}

// A command that took the job and then failed: a fault at finish, and the job is kept, so
// the next finish sends the whole of it again, until the run drops it.
TEST_F(PrinterTest, FailingCommandIsReportedAtFinishAndTheJobGoesAgain) {
  auto exit_status = [](Printer& p) -> std::string {
    try {
      p.finish();
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, failure::device_fault);
      return f.what();
    }
    return "";
  };
  auto fixed_later = make_host_printer(fails_once(dir, "cat >/dev/null; exit 3"), dir);
  fixed_later->write(report_bytes);
  fixed_later->write("END OF RUN\r\n");
  EXPECT_NE(exit_status(*fixed_later).find("exited with status 3"), std::string::npos);
  EXPECT_EQ(exit_status(*fixed_later), "");
  EXPECT_EQ(contents(dir + "/out"), report_bytes + "END OF RUN\r\n");

  auto broken = make_host_printer("|cat > /dev/null; exit 3", dir);
  broken->write("A");
  EXPECT_NE(exit_status(*broken).find("exited with status 3"), std::string::npos);
  EXPECT_NE(exit_status(*broken), "");  // still broken, the job still kept
  broken->drop();
  EXPECT_EQ(exit_status(*broken), "");  // nothing left to send
}

// A command that dies part way: the next write starts it again with the job from its start.
TEST_F(PrinterTest, CommandDyingMidJobGetsTheWholeJobAgain) {
  auto p = make_host_printer(fails_once(dir, "head -c 1 >/dev/null"), dir);
  EXPECT_EQ(failure_of(*p, "FIRST\r\n"), 0);  // taken by the pipe
  EXPECT_EQ(failure_of(*p, big()), failure::device_fault);
  EXPECT_EQ(failure_of(*p, big()), 0);  // the trap's repeat of the step
  p->finish();
  EXPECT_EQ(contents(dir + "/out"), "FIRST\r\n" + big());
}

// Several writes in one: a file that stops taking bytes part way (here at its size limit)
// has the fault fall on the part its last byte went into, that part's bytes staying as a
// lone write's would; the parts before it are taken. Parts given to a command go into the
// job, so a command that fails at its end gets them all again.
TEST_F(PrinterTest, PartsInOneWriteTakeWhatTheDeviceTook) {
  const std::string path = dir + "/limited";
  const std::string piece = "AAAA\r\nBBBB\r\nCCCC\r\n";
  const std::size_t ends[] = {6, 12, 18};
  struct Case {
    rlim_t limit;
    int parts;  // taken whole; all three: no fault
    std::string paper;
  } cases[] = {{6 + 9, 1, "HEAD\r\nAAAA\r\nBBB"}, {6 + 12, 2, "HEAD\r\nAAAA\r\nBBBB\r\n"}, {100, 3, "HEAD\r\n" + piece}};
  for (const Case& c : cases) {
    fs::remove(path);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit r{};
      getrlimit(RLIMIT_FSIZE, &r);
      r.rlim_cur = c.limit;
      setrlimit(RLIMIT_FSIZE, &r);
      auto p = make_host_printer(path, dir);
      p->write("HEAD\r\n");
      const Printer::PartsTaken t = p->write_parts(piece, ends);
      const bool faulted = t.fault && t.fault->number == failure::device_fault;
      _exit(static_cast<int>(t.parts) * 10 + (faulted ? 1 : 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.parts * 10 + (c.parts < 3 ? 1 : 0)) << c.limit;
    EXPECT_EQ(contents(path), c.paper) << c.limit;
  }

  auto p = make_host_printer(fails_once(dir, "cat >/dev/null; exit 1"), dir);
  p->write("HEAD\r\n");
  EXPECT_EQ(p->write_parts(piece, ends).parts, 3u);
  EXPECT_THROW(p->finish(), Failure);
  p->finish();
  EXPECT_EQ(contents(dir + "/out"), "HEAD\r\n" + piece);
}

TEST(MemoryPrinter, FailsTheNextWritesWithoutTakingTheirBytes) {
  MemoryPrinter p;
  p.write("A");
  // Both writes of B throw and leave nothing behind, so the bytes go from A straight to C.
  p.fail_next(2, failure::out_of_paper);
  for (int i = 0; i < 2; ++i) {
    try {
      p.write("B");
      FAIL() << "write " << i << " did not fail";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, failure::out_of_paper);
    }
  }
  p.write("C");
  EXPECT_EQ(p.bytes(), "AC");
}

}  // namespace
}  // namespace fd
