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

}  // namespace
}  // namespace fd
