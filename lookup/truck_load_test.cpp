/*
 * Checks the order in which a truck load is written and that a refused one leaves the files alone.
 * Each test posts through a real Posting on files in the fixture's directory. An observer records
 * the item, link and header steps, the callback looks at the payables between the two halves, and
 * file bytes taken before and after show what changed.
 */
#include "lookup/truck_load.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "records/tables.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::item_record_bytes;
using testing::Ledger;

class TruckLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CustomerSpec c;
    c.name = "NORTHEAST FUEL";
    data.customer(3, c);
  }
  // A payables file that does not exist yet reads as empty, so the first payable also shows as
  // growth.
  std::string payables() const {
    return data.file_exists(pyopen_file_name) ? data.file_bytes(pyopen_file_name) : "";
  }
  TruckLoadPosting load(ItemLinks* links) const {
    return {.items = {item_record_bytes(
                {.customer_rec = vendor, .ticket = "I55", .date = "01/15/91", .type = "L", .amount = 0})},
            .vendor_record = vendor,
            .ticket = "55",
            .date = "01/15/91",
            .amount = 2400,
            .vendor_links = links};
  }

  // The record number, one above the customer number 3 that SetUp files.
  static constexpr int vendor = 4;  // vendor 3
  // Members are built in the order declared, and those below take the fixture's directory or refer
  // to members above them, so the order must stay.
  Fixture data;
  Ledger ledger{data};
  PosixFileSystem fs{data.dir()};
  CustomerFiles customers{fs};
  OpenItemFiles items{fs};
  Posting posting{customers, items};
};

// Listed under the vendor (ticket entry) or under none (route entry): the item and the
// header are written first and the payable only after them.
TEST_F(TruckLoadTest, TheItemAndHeaderComeBeforeThePayable) {
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "unlisted");
    ItemLinks links = items.read_customer_links(vendor);
    const std::string links_before = data.file_bytes(arolink_file_name);
    const std::string payables_before = payables();
    std::vector<WriteStep> steps;
    // Set again in each pass, because the observer refers to the steps of that pass alone.
    posting.observe([&](WriteStep s) { steps.push_back(s); });
    bool told = false;
    const PostResult r =
        post_truck_load(fs, posting, load(listed ? &links : nullptr), [&](const PostResult& item) {
          told = true;
          EXPECT_EQ(payables(), payables_before);
          // The next item number has already moved on when the callback runs, so the new item is
          // the one before it.
          EXPECT_EQ(item.item_records, std::vector<int>{items.next_item() - 1});
        });
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(told);
    EXPECT_GT(payables().size(), payables_before.size());
    const std::vector<WriteStep> expected =
        listed ? std::vector<WriteStep>{WriteStep::item, WriteStep::link_record, WriteStep::header}
               : std::vector<WriteStep>{WriteStep::item, WriteStep::header};
    EXPECT_EQ(steps, expected);
    // The link file must change for a listed load and stay byte for byte the same for an unlisted
    // one.
    EXPECT_EQ(data.file_bytes(arolink_file_name) != links_before, listed);
  }
}

// An item file with no room refuses the load: no item, no payable.
TEST_F(TruckLoadTest, ARefusedLoadLeavesNoPayable) {
  // With the next item set past the last record allowed, the append has no room and must refuse.
  items.set_next_item(item::last_record + 1);
  const std::string items_before = data.file_bytes(aropen_file_name);
  bool told = false;
  const PostResult r = post_truck_load(fs, posting, load(nullptr), [&](const PostResult&) { told = true; });
  EXPECT_EQ(r.refusal, item_refusal::file_full);
  EXPECT_FALSE(told);
  EXPECT_EQ(payables(), "");
  EXPECT_EQ(data.file_bytes(aropen_file_name), items_before);
}

}  // namespace
}  // namespace fd
