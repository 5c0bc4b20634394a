// One user at a time: a second program on a data directory whose lock is held.
#include "common/data_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "common/screen_helpers.h"
#include "common/trap.h"
#include "outside/CAREMENU/caremenu.h"
#include "outside/HUBMENU/hubmenu.h"
#include "outside/JOINCLT/joinclt.h"
#include "programs/CLNTEDIT/clntedit.h"
#include "programs/HEATLOG/heatlog.h"
#include "programs/HISTVIEW/histview.h"
#include "programs/ITEMEDIT/itemedit.h"
#include "programs/KEYORDER/keyorder.h"
#include "programs/MONBILL/monbill.h"
#include "programs/NAMEIDX/nameidx.h"
#include "programs/OVERDUE/overdue.h"
#include "programs/PAYLOG/paylog.h"
#include "programs/PAYPOST/paypost.h"
#include "programs/ROSTER/roster.h"
#include "programs/STREETIX/streetix.h"
#include "programs/TICKENT/tickent.h"
#include "records/open_items.h"
#include "records/sort_files.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "testing/other_user.h"

namespace fd {
namespace {

using testing::Fixture;

struct LockedDir : ::testing::Test {
  Fixture data;
  void SetUp() override {
    data.control();
    testing::CustomerSpec c;
    c.name = "ADAMS";
    data.customer(1, c);
    c.name = "BAKER";
    data.customer(2, c);
    testing::Ledger ledger(data);
    ledger.post({.customer = 1, .ticket = "A", .date = "01/02/91", .amount = 10});
    ledger.post({.customer = 2, .ticket = "B", .date = "01/03/91", .amount = 20});
    // A merge waiting for JOINCLT.
    data.write_file(merge_control_file_name, "S\r\n 1\r\n");
    data.write_file("S.S01", "  2 ,\"ADAMS\"\r\n");
  }

  // Every file of the directory but the lock file, with its bytes.
  std::map<std::string, std::string> data_files() const {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(data.dir())) {
      const std::string name = e.path().filename().string();
      if (name == data_lock_file_name) continue;
      std::ifstream in(e.path(), std::ios::binary);
      out[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
  }
};

// Another process holding the lock until released, as a second terminal's program would.
class OtherHolder {
 public:
  OtherHolder(const std::string& dir, const std::string& holder) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      PosixFileSystem fs(dir);
      auto held = fs.lock(data_lock_file_name, false);
      if (held) held->write_holder(holder + "\r\n");
      char c = held ? 'y' : 'n';
      if (::write(ready_[1], &c, 1) != 1) ::_exit(2);
      if (::read(release_[0], &c, 1) < 0) ::_exit(2);
      ::usleep(200 * 1000);  // still held a moment after the parent has asked
      ::_exit(0);
    }
    char c = 0;
    holding_ = pid_ > 0 && ::read(ready_[0], &c, 1) == 1 && c == 'y';
  }
  bool holding() const { return holding_; }
  pid_t pid() const { return pid_; }
  void release() {
    if (::write(release_[1], "x", 1) != 1) holding_ = false;
  }
  // The holder's exit status.
  int finish() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return WEXITSTATUS(status);
  }

 private:
  int ready_[2]{}, release_[2]{};
  pid_t pid_ = -1;
  bool holding_ = false;
};

struct Writer {
  const char* name;
  ProgramEntry entry;
};

const Writer writers[] = {{"CLNTEDIT", clntedit_main}, {"TICKENT", tickent_main},   {"PAYPOST", paypost_main},
                          {"ITEMEDIT", itemedit_main}, {"MONBILL", monbill_main},   {"OVERDUE", overdue_main},
                          {"KEYORDER", keyorder_main}, {"HEATLOG", heatlog_main},   {"NAMEIDX", nameidx_main},
                          {"STREETIX", streetix_main}, {"JOINCLT", joinclt_main}};

// A data directory shared by an office group: the folder setgid, every file 664.
void share_with_group(const std::string& dir) {
  namespace fs = std::filesystem;
  ASSERT_EQ(::chown(dir.c_str(), 0, testing::office_group), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 02775), 0);
  for (const auto& e : fs::directory_iterator(dir)) {
    ASSERT_EQ(::chown(e.path().c_str(), 0, testing::office_group), 0);
    ASSERT_EQ(::chmod(e.path().c_str(), 0664), 0);
  }
}

// `who` runs a program on the directory; 0 when it went back to the menu. What the
// screen showed comes back in `said`.
testing::ChildOutcome run_as(const testing::OtherUser& who, Fixture& data, ProgramEntry entry,
                             const std::string& keys) {
  return testing::as_user(who, [&](std::string& say) {
    testing::RunResult r = data.run(entry, keys);
    say = r.screen();
    return r.chained_to() == "HUBMENU" ? 0 : 10 + r.status;
  });
}

// In a folder shared by a group, a writer run by one member, or by root first, never
// locks the others out; each names itself by its user id when it can write the file.
TEST_F(LockedDir, EveryMemberOfTheOfficeGroupRunsTheWritersInTurn) {
  if (!testing::can_switch_users()) GTEST_SKIP() << "needs root to act as the office's users";
  share_with_group(data.dir());
  // Ticket entry takes the lock to post a line, and names itself.
  const std::string who_b = "TICKENT USER " + std::to_string(testing::user_b.uid) + " PID ";
  int ticket = 1000;
  // A new ticket number each time: the same one again would be asked about as a duplicate.
  auto a_line = [&] {
    return "1{Enter}{Enter}{Enter}150{Enter}{Enter}" + std::to_string(++ticket) +
           "{Enter}{Enter}{Enter}{Enter}{Enter}END{Enter}";
  };
  for (bool root_first : {false, true}) {
    SCOPED_TRACE(root_first ? "root first" : "a member first");
    std::filesystem::remove(data.path(data_lock_file_name));
    if (root_first) {
      const mode_t saved = ::umask(022);
      EXPECT_EQ(data.run(tickent_main, a_line()).chained_to(), "HUBMENU");
      ::umask(saved);
    } else {
      auto a = run_as(testing::user_a, data, tickent_main, a_line());
      EXPECT_EQ(a.status, 0) << a.said;
    }
    auto b = run_as(testing::user_b, data, tickent_main, a_line());
    EXPECT_EQ(b.status, 0) << b.said;
    EXPECT_EQ(b.said.find("AT LINE"), std::string::npos) << b.said;
    // Root's lock file is read-only to the others: taken, but left with root's name.
    EXPECT_EQ(data.file_bytes(data_lock_file_name).find(who_b) == 0, !root_first)
        << data.file_bytes(data_lock_file_name);
  }
}

// A lock file the program cannot make or use is named with the reason, in the box.
TEST_F(LockedDir, ALockFileThatCannotBeUsedIsNamedWithTheReason) {
  // A link to a file outside the data drive's folder: neither followed nor emptied.
  std::filesystem::create_directory(data.path("data"));
  data.write_file("victim.txt", "keep me");
  std::filesystem::create_symlink("../victim.txt", data.path("data/" + std::string(data_lock_file_name)));
  data.drives['B'] = data.path("data");
  data.control({.drive = 'B'});
  testing::RunResult r = data.run(nameidx_main, "{Enter}");
  EXPECT_TRUE(r.fatal());
  EXPECT_EQ(r.chained_to(), "");
  EXPECT_TRUE(r.shows("B:FUELDESK.LCK IS A SYMBOLIC LINK: NOT USED - ENTER TO LEAVE")) << r.screen();
  EXPECT_EQ(data.file_bytes("victim.txt"), "keep me");

  // A read-only data folder: the lock file cannot be created there.
  if (!testing::can_switch_users())
    GTEST_SKIP() << "needs root to act as a user who may not write the folder";
  data.drives.clear();
  data.control();
  ASSERT_EQ(::chmod(data.dir().c_str(), 0755), 0);
  auto ro = run_as(testing::user_b, data, tickent_main, "{Enter}");
  EXPECT_EQ(ro.status, 11) << ro.said;
  EXPECT_NE(ro.said.find("FUELDESK.LCK CANNOT BE CREATED: THE FOLDER IS READ-ONLY - ENTER TO LEAVE"),
            std::string::npos)
      << ro.said;
  EXPECT_EQ(ro.said.find("AT LINE"), std::string::npos) << ro.said;
}

TEST_F(LockedDir, EveryProgramThatWritesDataLeavesABusyDirectoryAsItFoundIt) {
  PosixFileSystem other(data.dir());
  auto held = other.lock(data_lock_file_name, false);
  ASSERT_TRUE(held);
  held->write_holder("PAYPOST USER ann PID 4242\r\n");
  const auto before = data_files();
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    testing::RunResult left = data.run(w.entry, "{Enter}");
    EXPECT_TRUE(left.fatal()) << left.screen();
    EXPECT_TRUE(left.shows("DATA IN USE: PAYPOST USER ann PID 4242 W TO WAIT, ENTER TO LEAVE")) << left.screen();
    EXPECT_EQ(left.chained_to(), "");
    EXPECT_TRUE(data_files() == before);
    EXPECT_EQ(data.file_bytes(data_lock_file_name), "PAYPOST USER ann PID 4242\r\n");
  }
}

// The programs that only read never ask for the lock: they open with another holder's.
TEST_F(LockedDir, ProgramsThatOnlyReadRunWhileTheLockIsHeld) {
  PosixFileSystem other(data.dir());
  auto held = other.lock(data_lock_file_name, false);
  ASSERT_TRUE(held);
  held->write_holder("PAYPOST USER ann PID 4242\r\n");
  for (const Writer& reader : {Writer{"ROSTER", roster_main}, Writer{"PAYLOG", paylog_main},
                               Writer{"HISTVIEW", histview_main}}) {
    SCOPED_TRACE(reader.name);
    testing::RunResult r = data.run(reader.entry, "");
    EXPECT_TRUE(r.keys_ran_out()) << r.screen();
    EXPECT_FALSE(r.shows("DATA IN USE")) << r.screen();
  }
}

// Free, the index rebuild and the merge run, name themselves in the lock file and free it.
TEST_F(LockedDir, TheIndexRebuildAndTheMergeTakeTheFreeLockAndGiveItBack) {
  const struct {
    const char* name;
    ProgramEntry entry;
    const char* menu;
  } cases[] = {{"NAMEIDX", nameidx_main, "CAREMENU"}, {"JOINCLT", joinclt_main, "HUBMENU"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RunResult r = data.run(c.entry, "");
    EXPECT_EQ(r.chained_to(), c.menu) << r.screen();
    EXPECT_NE(data.file_bytes(data_lock_file_name).find(std::string(c.name) + " USER "), std::string::npos);
    PosixFileSystem fs(data.dir());
    EXPECT_TRUE(fs.lock(data_lock_file_name, false));
  }
  EXPECT_TRUE(data.file_exists("S.SRT"));
  EXPECT_FALSE(data.file_exists(merge_control_file_name));
}

TEST_F(LockedDir, TheMenusTakeNoLock) {
  PosixFileSystem other(data.dir());
  auto held = other.lock(data_lock_file_name, false);
  ASSERT_TRUE(held);
  held->write_holder("TICKENT USER bob PID 7\r\n");
  testing::RunResult hub = data.run(hubmenu_main, "2{Enter}");
  EXPECT_EQ(hub.chained_to(), "TICKENT") << hub.screen();
  EXPECT_FALSE(hub.shows("DATA IN USE"));
  testing::RunResult care = data.run(caremenu_main, "0{Enter}");
  EXPECT_EQ(care.status, 0) << care.screen();
  EXPECT_FALSE(care.shows("DATA IN USE"));
}

TEST_F(LockedDir, ASecondProgramSaysWhoHoldsTheLockAndLeavesOrWaits) {
  PosixFileSystem other(data.dir());
  auto held = other.lock(data_lock_file_name, false);
  ASSERT_TRUE(held);
  held->write_holder("PAYPOST USER ann PID 4242\r\n");
  // A second lock on the same file is refused while the first is held.
  EXPECT_FALSE(other.lock(data_lock_file_name, false));

  testing::RunResult left = data.run(tickent_main, "{Enter}");
  EXPECT_TRUE(left.fatal()) << left.screen();
  EXPECT_TRUE(left.shows("DATA IN USE: PAYPOST USER ann PID 4242 W TO WAIT, ENTER TO LEAVE")) << left.screen();
  // A script that stops at the question ends as every run whose keys ran out.
  EXPECT_TRUE(data.run(tickent_main, "").keys_ran_out());

  held.reset();
  testing::RunResult ran = data.run(tickent_main, "END{Enter}");
  EXPECT_EQ(ran.chained_to(), "HUBMENU") << ran.screen();
  // The lock is free again once the program has ended.
  EXPECT_TRUE(other.lock(data_lock_file_name, false));
}

TEST_F(LockedDir, AnotherProcessHoldingTheLockIsWaitedForOnW) {
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PosixFileSystem fs(data.dir());
    auto held = fs.lock(data_lock_file_name, false);
    if (held) held->write_holder(lock_holder_text("CLNTEDIT") + "\r\n");
    char c = held ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
    if (::read(release[0], &c, 1) < 0) ::_exit(2);
    ::usleep(200 * 1000);  // still held a moment after the parent has asked
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  // The holder is named with its pid.
  EXPECT_NE(data.file_bytes(data_lock_file_name).find("CLNTEDIT USER "), std::string::npos);
  EXPECT_NE(data.file_bytes(data_lock_file_name).find("PID " + std::to_string(child)), std::string::npos);
  testing::RunResult left = data.run(tickent_main, "L{Enter}");
  EXPECT_TRUE(left.fatal());
  EXPECT_TRUE(left.shows("DATA IN USE: CLNTEDIT")) << left.screen();

  ASSERT_EQ(::write(release[1], "x", 1), 1);
  testing::RunResult waited = data.run(tickent_main, "W{Enter}END{Enter}");
  EXPECT_EQ(waited.chained_to(), "HUBMENU") << waited.screen();
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Ticket entry only waited for the run to end: it takes the lock when it posts.
  PosixFileSystem fs(data.dir());
  EXPECT_TRUE(fs.lock(data_lock_file_name, false));
}

TEST(DataLockHolder, OnlyThisProcessAndThoseThatStartedItAreItsOwnLine) {
  OtherHolder other(::testing::TempDir(), "OTHER");
  ASSERT_TRUE(other.holding());
  const struct {
    std::string holder;
    bool own;
  } cases[] = {
      {lock_holder_text("OVERDUE"), true},
      {"OVERDUE USER ann PID " + std::to_string(::getppid()), true},
      {"OVERDUE USER ann PID " + std::to_string(other.pid()), false},  // a process this one started
      {"OVERDUE USER ann", false},
      {"OVERDUE USER ann PID x", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(held_by_own_line(c.holder), c.own) << c.holder;
  other.release();
  EXPECT_EQ(other.finish(), 0);
}

// The menu chains to a program while another terminal's program holds the lock: the
// chained program names the holder, leaves on Enter, and on W waits for it.
TEST_F(LockedDir, AProgramChainedFromTheMenuWaitsForTheHolderOrLeaves) {
  OtherHolder other(data.dir(), "PAYPOST USER ann PID 4242");
  ASSERT_TRUE(other.holding());
  testing::RunResult menu = data.run(hubmenu_main, "2{Enter}");
  ASSERT_EQ(menu.chained_to(), "TICKENT") << menu.screen();

  testing::RunResult left = data.run(tickent_main, "{Enter}");
  EXPECT_TRUE(left.fatal());
  EXPECT_TRUE(left.shows("DATA IN USE: PAYPOST USER ann PID 4242 W TO WAIT, ENTER TO LEAVE")) << left.screen();

  menu = data.run(hubmenu_main, "2{Enter}");
  ASSERT_EQ(menu.chained_to(), "TICKENT") << menu.screen();
  other.release();
  testing::RunResult waited = data.run(tickent_main, "W{Enter}END{Enter}");
  EXPECT_EQ(waited.chained_to(), "HUBMENU") << waited.screen();
  EXPECT_EQ(other.finish(), 0);
}

// A key during the printed ageing run starts the menu as a child while the report holds
// the lock. The menu runs (it takes none); a writer chosen from it finds the report
// holding the lock and may leave; the report then goes on to its end.
TEST_F(LockedDir, TheMenuStartedByThePrintedAgeingRunRunsUnderItsLock) {
  int children = 0;
  data.on_child = [&](const std::string& name) {
    ++children;
    EXPECT_EQ(name, "HUBMENU");
    PosixFileSystem fs(data.dir());
    EXPECT_FALSE(fs.lock(data_lock_file_name, false));
    EXPECT_NE(data.file_bytes(data_lock_file_name).find("OVERDUE USER "), std::string::npos);
    testing::RunResult menu = data.run(hubmenu_main, "2{Enter}");
    EXPECT_EQ(menu.chained_to(), "TICKENT") << menu.screen();
    EXPECT_FALSE(menu.shows("DATA IN USE"));
    // Waiting for the report that waits for this menu would never end: W leaves too.
    testing::RunResult chosen = data.run(tickent_main, "W{Enter}");
    EXPECT_TRUE(chosen.fatal());
    EXPECT_TRUE(chosen.shows("DATA IN USE: OVERDUE USER ")) << chosen.screen();
    EXPECT_TRUE(chosen.shows(" CANNOT WAIT: ENTER TO LEAVE")) << chosen.screen();
  };
  testing::RunResult report = data.run(overdue_main, "01/31/91{Enter}P{Enter}N{Enter}{Enter}9999{Enter}S{Enter}{Hit}");
  data.on_child = nullptr;
  EXPECT_EQ(children, 1);
  EXPECT_EQ(report.status, 0) << report.screen();
  EXPECT_NE(report.printer.find("ADAMS"), std::string::npos);
  EXPECT_NE(report.printer.find("BAKER"), std::string::npos);
  PosixFileSystem fs(data.dir());
  EXPECT_TRUE(fs.lock(data_lock_file_name, false));
}

// An entry program posting holds the lock a moment: another program, an entry program or
// a run, waits for it without a question.
TEST_F(LockedDir, APostingInTheWayIsWaitedForWithoutAQuestion) {
  const struct {
    const char* name;
    ProgramEntry entry;
    const char* keys;
    const char* menu;
  } cases[] = {
      {"TICKENT", tickent_main,
       "1{Enter}{Enter}{Enter}150{Enter}{Enter}7001{Enter}{Enter}{Enter}{Enter}{Enter}END{Enter}", "HUBMENU"},
      {"NAMEIDX", nameidx_main, "", "CAREMENU"},
      {"HEATLOG", heatlog_main, "011591{Enter}40{Enter}25{Enter}END{Enter}", "HUBMENU"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OtherHolder other(data.dir(), "PAYPOST USER ann PID 4242 POSTING");
    ASSERT_TRUE(other.holding());
    other.release();  // held a moment more
    testing::RunResult r = data.run(c.entry, c.keys);
    EXPECT_EQ(r.chained_to(), c.menu) << r.screen();
    EXPECT_FALSE(r.shows("DATA IN USE")) << r.screen();
    EXPECT_EQ(other.finish(), 0);
  }
  testing::Ledger ledger(data);
  EXPECT_EQ(item::ticket.get(ledger.item_bytes(ledger.next_item_record() - 1)), fit("7001", 8));
}

// A keyboard with a person at it (a terminal), for the questions a script never meets.
class PersonKeyboard : public ScriptKeyboard {
 public:
  using ScriptKeyboard::ScriptKeyboard;
  bool scripted() const override { return !person_; }
  bool person_ = true;
};

struct Desk {
  Screen screen;
  PersonKeyboard keyboard;
  MemoryPrinter printer;
  PosixFileSystem files;
  FixedClock clock{{1991, 1, 15, 10, 30, 0}};
  RecordingPrograms programs;
  Platform platform{screen, keyboard, printer, files, clock, programs};
  Context ctx{platform};
  Desk(const std::string& dir, std::string_view keys, bool person) : keyboard(keys), files(dir) {
    keyboard.person_ = person;
    ctx.own_program = "TICKENT";
    ctx.data_lock.per_posting = true;
  }
  std::string row(int r) const {
    std::string out;
    for (int c = 1; c <= 80; ++c) out += static_cast<char>(screen.cell(r, c).ch);
    return out;
  }
};

// A run holding the lock when a line is to be posted: a clerk is asked, as at start-up,
// and leaves or waits; a headless run, whose script cannot know when a month end starts,
// waits without a question.
TEST_F(LockedDir, ARunInTheWayOfAPostingIsAskedAboutAtATerminalAndWaitedForHeadless) {
  {
    OtherHolder other(data.dir(), "OVERDUE USER ann PID 4242");
    ASSERT_TRUE(other.holding());
    Desk left(data.dir(), "{Enter}", true);
    EXPECT_THROW(PostingLock held(left.ctx), FatalEnd);
    EXPECT_NE(left.row(23).find("MONTH END RUNNING: OVERDUE USER ann PID 4242 W TO WAIT, ENTER TO LEAVE"),
              std::string::npos)
        << left.row(23);
    Desk waits(data.dir(), "W{Enter}", true);
    other.release();
    {
      PostingLock held(waits.ctx);
      EXPECT_NE(data.file_bytes(data_lock_file_name).find("TICKENT USER "), std::string::npos);
      EXPECT_NE(data.file_bytes(data_lock_file_name).find(" POSTING\r\n"), std::string::npos);
      // Nested holds share the one lock.
      PostingLock inner(waits.ctx);
      EXPECT_FALSE(PosixFileSystem(data.dir()).lock(data_lock_file_name, false));
    }
    EXPECT_TRUE(PosixFileSystem(data.dir()).lock(data_lock_file_name, false));
    EXPECT_EQ(other.finish(), 0);
  }
  OtherHolder other(data.dir(), "OVERDUE USER ann PID 4242");
  ASSERT_TRUE(other.holding());
  Desk headless(data.dir(), "", false);
  other.release();
  { PostingLock held(headless.ctx); }
  EXPECT_EQ(headless.row(23).find("MONTH END"), std::string::npos);
  EXPECT_EQ(other.finish(), 0);
}

TEST(DataLockHolder, TheLockFileSaysWhetherARunOrAPostingHoldsIt) {
  EXPECT_EQ(lock_holder_kind(lock_holder_text("TICKENT", LockHolder::posting)), LockHolder::posting);
  EXPECT_EQ(lock_holder_kind(lock_holder_text("TICKENT", LockHolder::posting) + "\r\n"), LockHolder::posting);
  EXPECT_EQ(lock_holder_kind(lock_holder_text("OVERDUE")), LockHolder::run);
  // An older program's text, or none: a run, asked about.
  EXPECT_EQ(lock_holder_kind("PAYPOST USER ann PID 4242"), LockHolder::run);
  EXPECT_EQ(lock_holder_kind(""), LockHolder::run);
  EXPECT_TRUE(held_by_own_line(lock_holder_text("TICKENT", LockHolder::posting)));
}

}  // namespace
}  // namespace fd
