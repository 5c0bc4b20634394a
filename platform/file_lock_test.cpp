// The lock file of a data directory as several users meet it: created with the mode the
// umask allows, taken by another user without writing it, never reached through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files.h"
#include "testing/other_user.h"
#include "testing/virtual_platform.h"

namespace fd {
namespace {

using testing::as_user;
using testing::OtherUser;

constexpr const char* lock_name = "FUELDESK.LCK";

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes the lock as `who`, names itself in it and lets it go: 0 when taken and named,
// 1 when taken but the file could not be written, 2 when busy, 3 when refused.
int lock_and_name(const OtherUser& who, const std::string& dir, const std::string& holder,
                  std::string* said = nullptr) {
  auto r = as_user(who, [&](std::string& say) {
    try {
      PosixFileSystem fs(dir);
      auto held = fs.lock(lock_name, false);
      if (!held) return 2;
      return held->write_holder(holder) ? 0 : 1;
    } catch (const Failure& f) {
      say = f.what();
      return 3;
    }
  });
  if (said) *said = r.said;
  return r.status;
}

// A folder shared by a group (setgid, umask 002): whoever comes first creates the lock
// file, group-writable as every file of the folder, and every other member takes it and
// names itself after.
TEST(FileLock, EveryMemberOfASharedGroupFolderTakesTheLockInTurn) {
  if (!testing::can_switch_users()) GTEST_SKIP() << "needs root to act as two users";
  testing::TempDir d;
  ASSERT_EQ(::chown(d.path().c_str(), 0, testing::office_group), 0);
  ASSERT_EQ(::chmod(d.path().c_str(), 02775), 0);
  const std::string lock = d.path() + "/" + lock_name;

  std::string said;
  ASSERT_EQ(lock_and_name(testing::user_a, d.path(), "A\r\n", &said), 0) << said;
  struct stat st;
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(st.st_gid, testing::office_group);
  // So are the data files and reports a member makes.
  auto made = as_user(testing::user_a, [&](std::string&) {
    PosixFileSystem fs(d.path());
    fs.open_record("NEW.QZD")->write_at(0, "x", 1);
    fs.write_text("REPORT.TXT", "x");
    return 0;
  });
  EXPECT_EQ(made.status, 0);
  for (const char* name : {"NEW.QZD", "REPORT.TXT"}) {
    ASSERT_EQ(::stat((d.path() + "/" + name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
  }
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(lock_and_name(testing::user_b, d.path(), "B\r\n", &said), 0) << said;
    EXPECT_EQ(contents(lock), "B\r\n");
    EXPECT_EQ(lock_and_name(testing::user_a, d.path(), "A\r\n", &said), 0) << said;
    EXPECT_EQ(contents(lock), "A\r\n");
  }
}

// Made by another user whose umask left it read-only to the rest (root's 022): still
// taken, and still refused to a second holder, but its text stays as it was.
TEST(FileLock, AnotherUsersReadOnlyLockFileIsTakenWithoutWritingIt) {
  if (!testing::can_switch_users()) GTEST_SKIP() << "needs root to act as another user";
  testing::TempDir d;
  ASSERT_EQ(::chmod(d.path().c_str(), 0755), 0);
  const std::string lock = d.path() + "/" + lock_name;
  const mode_t saved = ::umask(022);
  {
    PosixFileSystem fs(d.path());
    auto held = fs.lock(lock_name, false);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->write_holder("ROOT\r\n"));
    // Held by this process: the other user finds it busy.
    EXPECT_EQ(lock_and_name(testing::user_b, d.path(), "B\r\n"), 2);
  }
  ::umask(saved);
  std::string said;
  EXPECT_EQ(lock_and_name(testing::user_b, d.path(), "B\r\n", &said), 1) << said;
  EXPECT_EQ(contents(lock), "ROOT\r\n");
}

// Each holder's text replaces the last one's whole, a shorter one too.
TEST(FileLock, TheHolderReplacesTheLastOnesText) {
  testing::TempDir d;
  PosixFileSystem fs(d.path());
  for (const char* holder : {"OVERDUE USER SOMEBODY PID 4242\r\n", "A\r\n"}) {
    auto held = fs.lock(lock_name, false);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->write_holder(holder));
    held.reset();
    EXPECT_EQ(contents(d.path() + "/" + lock_name), holder);
  }
}

// A folder the user may not write, without a lock file: refused as such, not as a
// failure of some file.
TEST(FileLock, AReadOnlyFolderWithoutALockFileIsRefusedAsSuch) {
  if (!testing::can_switch_users()) GTEST_SKIP() << "needs root to act as another user";
  testing::TempDir d;
  ASSERT_EQ(::chmod(d.path().c_str(), 0755), 0);
  auto r = as_user(testing::user_b, [&](std::string& say) {
    try {
      PosixFileSystem fs(d.path());
      fs.lock(lock_name, false);
    } catch (const LockRefused& f) {
      say = f.what();
      return f.why == LockRefused::Why::cannot_create ? 0 : 1;
    }
    return 2;
  });
  EXPECT_EQ(r.status, 0) << r.said;
  EXPECT_FALSE(std::filesystem::exists(d.path() + "/" + lock_name));
}

// A link is never followed (the holder's text would land on what it names), and
// nothing but a regular file is taken for the lock.
TEST(FileLock, OnlyARegularFileIsALockFile) {
  namespace fs = std::filesystem;
  using Why = LockRefused::Why;
  const struct {
    const char* what;
    std::function<void(const std::string& dir)> make;
    Why why;
  } cases[] = {
      {"a link to a file",
       [](const std::string& dir) { fs::create_symlink("../victim.txt", dir + "/data/" + lock_name); },
       Why::symbolic_link},
      {"a link to nothing",
       [](const std::string& dir) { fs::create_symlink("../absent.txt", dir + "/data/" + lock_name); },
       Why::symbolic_link},
      {"a folder", [](const std::string& dir) { fs::create_directory(dir + "/data/" + lock_name); },
       Why::not_regular},
      {"a pipe",
       [](const std::string& dir) { ASSERT_EQ(::mkfifo((dir + "/data/" + lock_name).c_str(), 0666), 0); },
       Why::not_regular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir d;
    fs::create_directory(d.path() + "/data");
    std::ofstream(d.path() + "/victim.txt") << "keep me";
    c.make(d.path());
    PosixFileSystem files(d.path() + "/data");
    try {
      files.lock(lock_name, false);
      ADD_FAILURE() << "taken";
    } catch (const LockRefused& r) {
      EXPECT_EQ(r.why, c.why) << r.what();
    }
    EXPECT_EQ(contents(d.path() + "/victim.txt"), "keep me");
    EXPECT_FALSE(fs::exists(d.path() + "/absent.txt"));
  }
}

}  // namespace
}  // namespace fd
