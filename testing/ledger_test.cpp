/*
 * Checks the ledger builders by reading their files back, mostly through the record readers the
 * ledger code provides, each test in its own data directory. One test follows record numbers and
 * links through a run of posts; the other covers the sort, message and vendor files.
 */
#include "testing/ledger.h"

#include <gtest/gtest.h>

#include "records/tables.h"

namespace fd::testing {
namespace {

TEST(LedgerBuilders, PostListsItemsAndLoadsStayUnlisted) {
  DataDir data;
  Ledger ledger(data);
  EXPECT_EQ(ledger.post({.customer = 4, .ticket = "A1", .amount = 10}), 2);
  EXPECT_EQ(ledger.post({.customer_rec = 9, .type = "L", .gallons = 3000}), 3);
  EXPECT_EQ(ledger.post({.customer = 4, .type = "P", .amount = 4}), 4);
  // The load took record 3, between the customer's two items, and must not show up in the list.
  EXPECT_EQ(listed_items(ledger.links_of(4), ledger.next_item_record()), (std::vector<int>{2, 4}));
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 10), std::string(512, '\0'));
  EXPECT_EQ(item_header::next_item.get(ledger.item_bytes(1)), 5);
  EXPECT_EQ(item::customer_rec.get(ledger.item_bytes(3)), 9);
  EXPECT_EQ(ledger.next_item_record(), 5);
}

TEST(LedgerBuilders, SequentialFilesReadBackThroughTheReaders) {
  DataDir data;
  Ledger ledger(data);
  ledger.sort_file("CUSTOMER.SRT", {{17, "SMITH"}, {2, "ADAMS, J"}});
  PosixFileSystem fs(data.dir());
  auto sort = open_sort_file(fs, "CUSTOMER.SRT");
  ASSERT_TRUE(sort);
  EXPECT_EQ(read_sort_entry(*sort), 17);
  // SMITH was given before ADAMS, so 17 then 2 shows that the entries were not reordered.
  EXPECT_EQ(read_sort_entry(*sort), 2);
  EXPECT_EQ(read_sort_entry(*sort), std::nullopt);

  MessageLines lines;
  lines[2][1] = std::string(60, 'D');
  ledger.messages(lines);
  EXPECT_EQ(read_messages(fs)[2][1], std::string(60, 'D'));
  EXPECT_EQ(read_messages(fs)[0][0], std::string(50, ' '));

  ledger.vendor(3, "FUEL SUPPLY CO", "01/02/91");
  EXPECT_EQ(vendor::vendor_name.get(read_vendor(fs, 4)), fit("FUEL SUPPLY CO", 30));
  EXPECT_EQ(vendor::vendor_last_load.get(read_vendor(fs, 4)), "01/02/91");
}

}  // namespace
}  // namespace fd::testing
