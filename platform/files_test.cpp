/*
 * Runs FileSystem against real directories on disk, checking how old-style names become host paths
 * and how record, sequential and listing calls behave at their edges. Each test makes its own
 * temporary directory, puts files there with touch where it needs them, and builds a FileSystem on
 * that path. Failures are told apart by their number where the number matters, elsewhere just by
 * being thrown.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/failure.h"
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
  FileSystem fs(d.path());
  EXPECT_EQ(fs.host_path("CUSTOMER.QZD"), d.path() + "/customer.qzd");
  EXPECT_EQ(fs.read_text("Customer.Qzd").value(), "abc");
  // A new file gets the name as written.
  EXPECT_EQ(fs.host_path("NEW.QZD"), d.path() + "/NEW.QZD");
}

TEST(Files, NamesAreCutToEightPlusThree) {
  testing::TempDir d;
  FileSystem fs(d.path());
  EXPECT_EQ(fs.host_path("CUSTOMERLIST.SRTX"), d.path() + "/CUSTOMER.SRT");
  EXPECT_EQ(fs.host_path("MRGCON"), d.path() + "/MRGCON");
  // B is unmapped here, so the name lands in the current directory, cut to its first eight
  // letters.
  EXPECT_EQ(fs.host_path("B:LONGREPORTNAME"), d.path() + "/LONGREPO");
  EXPECT_THROW(fs.host_path("A.B.C"), Failure);
  EXPECT_THROW(fs.host_path(".QZD"), Failure);
}

TEST(Files, DriveLettersMapToDirectories) {
  testing::TempDir cur, b;
  touch(b.path() + "/CUSTOMER.QZD", "on b");
  touch(cur.path() + "/CUSTOMER.QZD", "here");
  FileSystem fs(cur.path(), {{'B', b.path()}});
  EXPECT_EQ(fs.read_text("B:CUSTOMER.QZD").value(), "on b");
  EXPECT_EQ(fs.read_text("b:customer.qzd").value(), "on b");
  EXPECT_EQ(fs.read_text("C:CUSTOMER.QZD").value(), "here");  // unmapped: current directory
  EXPECT_EQ(fs.read_text("CUSTOMER.QZD").value(), "here");
}

TEST(Files, RecordReadsPastEndAreZeroAndWritesExtend) {
  testing::TempDir d;
  FileSystem fs(d.path());
  auto f = fs.open_record("DATA.QZD");
  EXPECT_EQ(f->length(), 0u);
  std::string rec(256, 'x');
  // Record ten starts at 2304 and ends at 2560; the nine before it were never written, yet count
  // in the length.
  f->write_at(9 * 256, rec.data(), rec.size());
  EXPECT_EQ(f->length(), 2560u);
  // Filled with ones so that the zeros expected below must come from read_at.
  char buf[4] = {1, 1, 1, 1};
  f->read_at(5000, buf, 4);
  EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
  // Straddles the end: bytes 2558 and 2559 are data, the next two lie past it.
  f->read_at(2558, buf, 4);
  EXPECT_EQ(std::string(buf, 4), std::string("xx\0\0", 4));
}

TEST(Files, ListMatchesDosPatterns) {
  testing::TempDir d;
  for (auto n : {"1NAME.TMP", "2name.tmp", "XNAME.TMP", "10NAME.TMP", "NAME.TMP", "OTHER.SRT"})
    touch(d.path() + "/" + n);
  FileSystem fs(d.path());
  // "?" stands for exactly one character, which rules out both 10NAME.TMP and NAME.TMP.
  EXPECT_EQ(fs.list("?NAME.TMP"), (std::vector<std::string>{"1NAME.TMP", "2name.tmp", "XNAME.TMP"}));
  EXPECT_EQ(fs.list("*.SRT"), (std::vector<std::string>{"OTHER.SRT"}));
  EXPECT_TRUE(fs.list("*.NONE").empty());
}

TEST(Files, FailuresCarryTheirNumbers) {
  testing::TempDir d;
  FileSystem fs(d.path());
  try {
    fs.remove("GONE.QZD");
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::file_not_found);
  }
  try {
    // Opening creates a missing file but not a missing directory.
    fs.open_record("NOFOLDER\\X.QZD");
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::path_not_found);
  }
  EXPECT_FALSE(fs.read_text("MISSING.TXT").has_value());
  EXPECT_EQ(fs.length("MISSING.TXT"), 0u);
}

TEST(Files, ReadOnlyFileOpensAndRefusesWrites) {
  // Permission bits do not stop root, so the expected refusal would never come.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anything";
  testing::TempDir d;
  touch(d.path() + "/RO.QZD", "data");
  std::filesystem::permissions(d.path() + "/RO.QZD", std::filesystem::perms::owner_read);
  FileSystem fs(d.path());
  // Opening must succeed without write permission; the refusal belongs to the write.
  auto f = fs.open_record("RO.QZD");
  EXPECT_THROW(f->write_at(0, "x", 1), Failure);
}

}  // namespace
}  // namespace fd
