#include "records/record_image.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files.h"
#include "testing/virtual_platform.h"

namespace fd {
namespace {

// A view shows what a copy of the record holds: whole records, a last record cut short
// by the file's end (its bytes, then zeros) and records past the end (zeros).
TEST(RecordImage, AViewHoldsWhatTheRecordCopyHolds) {
  testing::TempDir dir;
  std::ofstream(dir.path() + "/IMAGE.QZD", std::ios::binary) << "AAAABBBBCC";
  PosixFileSystem fs(dir.path());
  DataFile file(fs, "IMAGE.QZD", 4);
  const RecordImage image(file);
  for (int r : {1, 2, 3, 4}) EXPECT_EQ(image.view(r), image.record(r)) << r;
  EXPECT_EQ(image.view(2), "BBBB");
  EXPECT_EQ(image.view(3), std::string("CC\0\0", 4));
  EXPECT_EQ(image.view(4), std::string(4, '\0'));
}

// A record set past the end leaves zeros in the records between; the changed span goes
// back whole, and a reload shows what another writer left, longer or shorter.
TEST(RecordImage, SetPastTheEndAndReload) {
  testing::TempDir dir;
  const std::string path = dir.path() + "/IMAGE.QZD";
  std::ofstream(path, std::ios::binary) << "AAAABBBB";
  PosixFileSystem fs(dir.path());
  DataFile file(fs, "IMAGE.QZD", 4);
  RecordImage image(file);
  image.set(5, "EEEE");
  EXPECT_EQ(image.records(), 5);
  EXPECT_EQ(image.view(3), std::string(4, '\0'));
  EXPECT_EQ(image.view(4), std::string(4, '\0'));
  image.flush();
  auto on_disk = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(on_disk(), "AAAABBBB" + std::string(8, '\0') + "EEEE");
  for (const std::string& now : {std::string("XXXXYYYYZZZZWWWWVVVVUUUU"), std::string("QQQQ")}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << now;
    image.reload();
    EXPECT_EQ(image.records(), static_cast<int>(now.size() / 4)) << now;
    EXPECT_EQ(image.view(1), now.substr(0, 4)) << now;
    EXPECT_EQ(image.view(2), now.size() > 4 ? now.substr(4, 4) : std::string(4, '\0')) << now;
  }
}

}  // namespace
}  // namespace fd
