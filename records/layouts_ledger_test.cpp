/*
 * Checks the ledger layouts as a table and then pins one link file by position. The first test
 * marks the bytes claimed by the fields in a bitmap, so overlaps and gaps are reported by byte
 * number. The second is needed because misnumbered slots could still tile a record.
 */
#include "records/layouts_ledger.h"

#include <gtest/gtest.h>

#include <set>

#include "records/open_items.h"

namespace fd {
namespace {

// Fields inside the record and apart, names unique, and every data record shown whole.
TEST(LedgerLayouts, WellFormedAndDataRecordsCoverEveryByte) {
  const std::vector<FileLayout> layouts = ledger_layouts();
  std::set<std::string> files;
  for (const FileLayout& l : layouts) {
    SCOPED_TRACE(l.file_name);
    EXPECT_TRUE(files.insert(l.file_name).second);
    ASSERT_LT(l.data_kind, l.kinds.size());
    for (const RecordKind& k : l.kinds) {
      std::vector<bool> used(static_cast<std::size_t>(l.record_length), false);
      std::set<std::string> names;
      for (const FieldDesc& f : k.fields) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // Fatal checks, because offset and width index the bitmap below.
        ASSERT_GE(f.offset, 0);
        ASSERT_LE(f.offset + f.width, l.record_length) << f.name;
        for (int b = f.offset; b < f.offset + f.width; ++b) {
          EXPECT_FALSE(used[static_cast<std::size_t>(b)]) << k.name << " byte " << b;
          used[static_cast<std::size_t>(b)] = true;
        }
      }
      // Compared by address, so k has to stay a reference into l.kinds; a copy would not match and
      // the coverage check would silently drop out.
      if (&k == &l.kinds[l.data_kind]) {
        for (std::size_t b = 0; b < used.size(); ++b) EXPECT_TRUE(used[b]) << k.name << " byte " << b;
      }
    }
    for (int r = 1; r <= 300; ++r) ASSERT_LT(l.kind_index(r), l.kinds.size());
  }
  EXPECT_EQ(files.size(), 9u);
}

TEST(LedgerLayouts, SlotsOfTheSecondHalfStartAtByte256) {
  for (const FileLayout& l : ledger_layouts()) {
    if (l.file_name != arolink_file_name) continue;
    const RecordKind& links = l.kind(2);
    ASSERT_EQ(links.fields.size(), 256u);
    EXPECT_EQ(links.fields[128].name, "slot_129");
    // Index 128 is the 129th slot; 256 / 128 gives two bytes for each slot before it.
    EXPECT_EQ(links.fields[128].offset, 256);
    EXPECT_EQ(l.kind(1).name, "unused");
    return;
  }
  FAIL() << "no AROLINK layout";
}

}  // namespace
}  // namespace fd
