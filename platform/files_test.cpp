#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "testing/faults.h"
#include "testing/virtual_platform.h"

namespace fd {
namespace {

// The stream is a temporary, so the file is written and closed before touch returns and the code
// under test sees all its bytes.
void touch(const std::string& path, const std::string& bytes = "") {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(Files, NamesMatchWhateverTheirCase) {
  testing::TempDir d;
  touch(d.path() + "/customer.qzd", "abc");
  PosixFileSystem fs(d.path());
  EXPECT_EQ(fs.host_path("CUSTOMER.QZD"), d.path() + "/customer.qzd");
  EXPECT_EQ(fs.read_text("Customer.Qzd").value(), "abc");
  // A new file gets the name as written.
  EXPECT_EQ(fs.host_path("NEW.QZD"), d.path() + "/NEW.QZD");
}

TEST(Files, NamesAreCutToEightPlusThree) {
  testing::TempDir d;
  PosixFileSystem fs(d.path());
  EXPECT_EQ(fs.host_path("CUSTOMERLIST.SRTX"), d.path() + "/CUSTOMER.SRT");
  EXPECT_EQ(fs.host_path("MRGCON"), d.path() + "/MRGCON");
  EXPECT_EQ(fs.host_path("B:LONGREPORTNAME"), d.path() + "/LONGREPO");
  EXPECT_THROW(fs.host_path("A.B.C"), Failure);
  EXPECT_THROW(fs.host_path(".QZD"), Failure);
}

TEST(Files, DriveLettersMapToDirectories) {
  testing::TempDir cur, b;
  touch(b.path() + "/CUSTOMER.QZD", "on b");
  touch(cur.path() + "/CUSTOMER.QZD", "here");
  PosixFileSystem fs(cur.path(), {{'B', b.path()}});
  EXPECT_EQ(fs.read_text("B:CUSTOMER.QZD").value(), "on b");
  EXPECT_EQ(fs.read_text("b:customer.qzd").value(), "on b");
  EXPECT_EQ(fs.read_text("C:CUSTOMER.QZD").value(), "here");  // unmapped: current directory
  EXPECT_EQ(fs.read_text("CUSTOMER.QZD").value(), "here");
}

TEST(Files, RecordReadsPastEndAreZeroAndWritesExtend) {
  testing::TempDir d;
  PosixFileSystem fs(d.path());
  auto f = fs.open_record("DATA.QZD");
  EXPECT_EQ(f->length(), 0u);
  std::string rec(256, 'x');
  f->write_at(9 * 256, rec.data(), rec.size());
  EXPECT_EQ(f->length(), 2560u);
  char buf[4] = {1, 1, 1, 1};
  f->read_at(5000, buf, 4);
  EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
  f->read_at(2558, buf, 4);
  EXPECT_EQ(std::string(buf, 4), std::string("xx\0\0", 4));
}

TEST(Files, ListMatchesDosPatterns) {
  testing::TempDir d;
  for (auto n : {"1NAME.TMP", "2name.tmp", "XNAME.TMP", "10NAME.TMP", "NAME.TMP", "OTHER.SRT"})
    touch(d.path() + "/" + n);
  PosixFileSystem fs(d.path());
  EXPECT_EQ(fs.list("?NAME.TMP"), (std::vector<std::string>{"1NAME.TMP", "2name.tmp", "XNAME.TMP"}));
  EXPECT_EQ(fs.list("*.SRT"), (std::vector<std::string>{"OTHER.SRT"}));
  EXPECT_TRUE(fs.list("*.NONE").empty());
}

TEST(Files, FailuresCarryTheirNumbers) {
  testing::TempDir d;
  PosixFileSystem fs(d.path());
  try {
    fs.remove("GONE.QZD");
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::file_not_found);
  }
  try {
    fs.open_record("NOFOLDER\\X.QZD");
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::path_not_found);
  }
  EXPECT_FALSE(fs.read_text("MISSING.TXT").has_value());
  EXPECT_EQ(fs.length("MISSING.TXT"), 0u);
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The old file stays, found whatever its case and with its permissions, until the new
// one is whole; a work file left by a stopped run is overwritten.
TEST(Files, ReplaceWritesBesideAndRenamesOver) {
  testing::TempDir d;
  touch(d.path() + "/customer.srt", "old");
  std::filesystem::permissions(d.path() + "/customer.srt", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::owner_write);
  touch(d.path() + "/customer.srt.new", "left by a stopped run, and longer than the new file");
  PosixFileSystem fs(d.path());
  fs.replace_file("CUSTOMER.SRT", "new");
  EXPECT_EQ(fs.read_text("customer.srt").value(), "new");
  EXPECT_EQ(names_in(d.path()), std::vector<std::string>{"customer.srt"});
  EXPECT_EQ(std::filesystem::status(d.path() + "/customer.srt").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  fs.replace_file("NEW.SRT", "");  // a new file, and an empty one
  EXPECT_EQ(fs.read_text("NEW.SRT").value(), "");

  // A file reached through a link is replaced where it lives; the link stays.
  std::filesystem::create_directory(d.path() + "/shared");
  touch(d.path() + "/shared/STMESS.QZD", "old");
  std::filesystem::create_symlink(d.path() + "/shared/STMESS.QZD", d.path() + "/STMESS.QZD");
  fs.replace_file("STMESS.QZD", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(d.path() + "/STMESS.QZD"));
  EXPECT_EQ(fs.read_text("shared/STMESS.QZD").value(), "new");
  EXPECT_EQ(names_in(d.path() + "/shared"), std::vector<std::string>{"STMESS.QZD"});
}

// A stop or a failure at either write (the work file, the rename) leaves the old file
// byte for byte or the new one; a failure takes its work file with it.
TEST(Files, ReplaceStoppedAtEachWriteLeavesOldOrNew) {
  struct Case {
    WriteFaults plan;
    const char* left;
    bool work_left;
  };
  const Case cases[] = {
      {testing::crash_after(1), "old", true},
      {testing::crash_after(2), "new", false},
      {testing::fail_write(1, EIO, false), "old", false},
      {testing::fail_write(2, EIO, false), "old", false},
      {testing::fail_write(1, ENOSPC, true), "old", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plan.crash_after ? "crash after " + std::to_string(c.plan.crash_after)
                                    : "fail at " + std::to_string(c.plan.fail_at));
    testing::TempDir d;
    touch(d.path() + "/CUSNAME.QZD", "old");
    PosixFileSystem disk(d.path());
    WriteFaults plan = c.plan;
    testing::FaultInjector fs(disk, plan);
    bool failed = false;
    try {
      fs.replace_file("CUSNAME.QZD", "new");
    } catch (const ProcessCrash&) {
    } catch (const Failure& f) {
      failed = true;
      EXPECT_EQ(f.number, c.plan.fail_errno == ENOSPC ? failure::disk_full : failure::device_io_error);
    }
    EXPECT_EQ(failed, c.plan.fail_at > 0);
    EXPECT_EQ(fs.read_text("CUSNAME.QZD").value(), c.left);
    EXPECT_EQ(std::filesystem::exists(d.path() + "/CUSNAME.QZD.new"), c.work_left);
    // The next run (a new process) replaces the file whatever was left.
    disk.replace_file("CUSNAME.QZD", "next");
    EXPECT_EQ(disk.read_text("CUSNAME.QZD").value(), "next");
    EXPECT_EQ(names_in(d.path()), std::vector<std::string>{"CUSNAME.QZD"});
  }
}

// Writing a file again in place empties it first, and a stop can fall right there: the
// harness counts the emptying as a write of its own.
TEST(Files, EmptyingAFileToWriteItAgainIsAWrite) {
  testing::TempDir d;
  touch(d.path() + "/STMESS.QZD", "old");
  PosixFileSystem disk(d.path());
  WriteFaults plan = testing::crash_after(1);
  testing::FaultInjector fs(disk, plan);
  EXPECT_THROW(fs.write_text("STMESS.QZD", "new"), ProcessCrash);
  EXPECT_EQ(fs.read_text("STMESS.QZD").value(), "");
}

// A real failure: a directory in the file's place cannot be renamed over.
TEST(Files, ReplaceThatFailsKeepsWhatWasThere) {
  testing::TempDir d;
  std::filesystem::create_directory(d.path() + "/CUSADDR.QZD");
  PosixFileSystem fs(d.path());
  EXPECT_THROW(fs.replace_file("CUSADDR.QZD", "new"), Failure);
  EXPECT_TRUE(std::filesystem::is_directory(d.path() + "/CUSADDR.QZD"));
  EXPECT_EQ(names_in(d.path()), std::vector<std::string>{"CUSADDR.QZD"});
}

TEST(Files, ReadOnlyFileOpensAndRefusesWrites) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anything";
  testing::TempDir d;
  touch(d.path() + "/RO.QZD", "data");
  std::filesystem::permissions(d.path() + "/RO.QZD", std::filesystem::perms::owner_read);
  PosixFileSystem fs(d.path());
  auto f = fs.open_record("RO.QZD");
  EXPECT_THROW(f->write_at(0, "x", 1), Failure);
  // Replacing it whole is refused as writing it in place is.
  EXPECT_THROW(fs.replace_file("RO.QZD", "new"), Failure);
  EXPECT_EQ(fs.read_text("RO.QZD").value(), "data");
}

}  // namespace
}  // namespace fd
