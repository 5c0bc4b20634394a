/*
 * Runs OpenItemFiles against real files in a test directory and compares the bytes left on disk
 * with records built by the testing helpers. Ledger sets up the starting files, each test then
 * opens its own OpenItemFiles on them, appends, changes or removes, and reads the records back
 * through the fixture. The setup has to come before the open, because next_item is taken from the
 * file length at that moment. Customer n has its link record at n + 1, so customer 1 is read and
 * written at record 2.
 */
#include "ledger/open_item_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/ledger.h"

namespace fd {
namespace {

using testing::DataDir;
using testing::Ledger;
using testing::link_record_bytes;

// The two bytes an int16 field stores for v, low byte first: 3 gives 03 00.
std::string int16_bytes(int v) {
  std::string s(2, '\0');
  Int16Field{0}.set(s, v);
  return s;
}

class OpenItemsFile : public ::testing::Test {
 protected:
  std::string items() const { return data.file_bytes(aropen_file_name); }
  std::string links() const { return data.file_bytes(arolink_file_name); }
  PosixFileSystem fs() const { return PosixFileSystem(data.dir()); }

  // Declared before ledger, which is built on it; members are constructed in the order they are
  // declared.
  DataDir data;
  Ledger ledger{data};
};

TEST_F(OpenItemsFile, FirstAppendToAnEmptyFileWritesTheHeaderAndRecordTwo) {
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  ItemLinks l = f.read_customer_links(2);
  const std::string item = testing::item_record_bytes({.customer = 1, .ticket = "1001", .amount = 12});
  AppendResult r =
      f.append_item(item, l, 2, [](std::string& h) { item_header::last_price_fuel.set(h, 1.25); });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_record, 2);
  EXPECT_EQ(f.next_item(), 3);

  const std::string all = items();
  // Two records of 64 bytes: the header and the item at record 2.
  ASSERT_EQ(all.size(), 128u);
  std::string header = new_item_header(3);
  item_header::last_price_fuel.set(header, 1.25);
  EXPECT_EQ(all.substr(0, 64), header);
  // The next_item field is 8 bytes wide: the number takes the first two and spaces fill the rest.
  EXPECT_EQ(all.substr(4, 8), int16_bytes(3) + "      ");
  EXPECT_EQ(all.substr(64), item);
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 2), link_record_bytes({{2}, {}}));
}

TEST_F(OpenItemsFile, AppendsFollowTheFileAndKeepTheRememberedPrices) {
  ledger.item_header({.next_item = 2, .prices = {.last_cost_kero = 0.9, .last_price_fuel = 1.1}});
  ledger.post({.customer = 3, .amount = 5});
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  // The posted item took record 2, so the file length gives 3 even though the header was set up
  // with 2.
  EXPECT_EQ(f.next_item(), 3);
  ItemLinks l = f.read_customer_links(4);
  ASSERT_TRUE(f.append_item(testing::item_record_bytes({.customer = 3, .amount = 7}), l, 4).ok());
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 4), link_record_bytes({{2, 3}, {}}));
  const std::string h = data.record(aropen_file_name, item::record_length, 1);
  EXPECT_EQ(item_header::next_item.get(h), 4);
  EXPECT_DOUBLE_EQ(item_header::last_price_fuel.get(h), 1.1);
  // Both sides are compared in single precision, as 0.9 has no exact binary form and need not come
  // back to the last digit of a double.
  EXPECT_FLOAT_EQ(static_cast<float>(item_header::last_cost_kero.get(h)), 0.9f);
}

// A slot pointing past the end of the item file (or below its first item) survives an
// append; a reader fetching items passes over it.
TEST_F(OpenItemsFile, AnAppendKeepsSlotsThatNameNoItem) {
  ledger.item_file_of(10);
  ledger.link_record(1, {{5, 9999, 1}, {}});
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  ASSERT_EQ(f.next_item(), 11);
  ItemLinks l = f.read_customer_links(2);
  // With next_item at 11, 9999 lies past the end and 1 is the header, which leaves 5 as the one
  // item listed.
  EXPECT_EQ(listed_items(l, f.next_item()), (std::vector<int>{5}));
  AppendResult r = f.append_item(testing::item_record_bytes({.customer = 1, .amount = 3}), l, 2);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_record, 11);
  const std::string link = data.record(arolink_file_name, item_link::record_length, 2);
  // Four slots, low byte first: 5, 9999 (0f 27), 1 and the new 11 (0b 00). The length is given
  // because the text holds zero bytes, which would otherwise end it at the second byte.
  EXPECT_EQ(link.substr(0, 8), std::string("\x05\x00\x0f\x27\x01\x00\x0b\x00", 8));
  // The link record is 256 slots of 2 bytes, 512 in all; the 252 empty ones are spaces.
  EXPECT_EQ(link.substr(8), std::string(504, ' '));
  EXPECT_EQ(listed_items(f.read_customer_links(2), f.next_item()), (std::vector<int>{5, 11}));

  // Removing the slot of 9999 empties it and touches no item record.
  const std::string items_before = items();
  EXPECT_DOUBLE_EQ(f.remove_item(2, l, 2), 0);
  EXPECT_EQ(items(), items_before);
  // The slots behind the removed one move down by one, so 1 and 11 are now second and third.
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 2), link_record_bytes({{5, 1, 11}, {}}));
}

TEST_F(OpenItemsFile, CustomerWith256ItemsIsRefusedAndNothingIsWritten) {
  std::vector<int> first, second;
  // Fills both halves: slots 1 to 128 name records 2 to 129 and slots 129 to 256 name 130 to 257,
  // the last record of the file.
  for (int i = 0; i < 128; ++i) first.push_back(2 + i), second.push_back(130 + i);
  ledger.item_file_of(257);
  ledger.link_record(1, {first, second});
  const std::string items_before = items(), links_before = links();

  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  ItemLinks l = f.read_customer_links(2);
  ASSERT_EQ(l.last_slot, 256);
  AppendResult r = f.append_item(testing::item_record_bytes({.customer = 1, .amount = 1}), l, 2);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.refusal, item_refusal::customer_full);
  EXPECT_EQ(r.item_record, 0);
  // A refused append gives out no record, so the count stays at one past 257.
  EXPECT_EQ(f.next_item(), 258);
  EXPECT_EQ(items(), items_before);
  EXPECT_EQ(links(), links_before);

  // A load has no link record and is not held back by the customer's list.
  EXPECT_TRUE(f.append_load(testing::item_record_bytes({.customer_rec = 3, .type = "L"})).ok());
  EXPECT_LE(std::string(item_refusal::customer_full).size(), 75u);
}

// New items follow the last used slot: once slot 256 is taken the record is full even
// with first-half slots freed, and the message does not claim 256 items.
TEST_F(OpenItemsFile, AFullLinkRecordWithFreedSlotsIsRefused) {
  std::vector<int> second;
  for (int i = 0; i < 128; ++i) second.push_back(10 + i);
  ledger.item_file_of(140);
  ledger.link_record(1, {{2, 3}, second});
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  ItemLinks l = f.read_customer_links(2);
  // Two items in the first half and 128 in the second: 126 slots are free, yet none of them
  // follows slot 256.
  ASSERT_EQ(listed_items(l, f.next_item()).size(), 130u);
  ASSERT_EQ(l.last_slot, 256);
  EXPECT_EQ(f.append_item(testing::item_record_bytes({.customer = 1, .amount = 1}), l, 2).refusal,
            std::string("*** THIS CUSTOMER'S ITEM LINK RECORD IS FULL - NOTHING WAS POSTED"));
}

// Record 8224 would be stored in a slot as two spaces and vanish; the append writes a
// skipped item there and gives the customer record 8225.
TEST_F(OpenItemsFile, RecordEightTwoTwoFourIsNeverGivenOut) {
  ledger.item_file_of(8223);
  ledger.empty_link_record(1);
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  // One past the 8223 records, so the very first append meets the record that must be skipped.
  ASSERT_EQ(f.next_item(), 8224);
  ItemLinks l = f.read_customer_links(2);
  const std::string item = testing::item_record_bytes({.customer = 1, .ticket = "T1", .amount = 40});
  AppendResult r = f.append_item(item, l, 2);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_record, 8225);
  EXPECT_EQ(f.next_item(), 8226);

  // The skipped record must read as a removed item, with no customer, ticket, date or amount, so
  // that it adds nothing to a total.
  const std::string skipped = data.record(aropen_file_name, item::record_length, 8224);
  EXPECT_EQ(item::customer_rec.get(skipped), 0);
  EXPECT_EQ(item::ticket.get(skipped), std::string(8, ' '));
  EXPECT_EQ(item::item_date.get(skipped), std::string(8, ' '));
  EXPECT_EQ(item::amount.get(skipped), 0);
  EXPECT_DOUBLE_EQ(item_total(skipped), 0);
  EXPECT_TRUE(is_deleted(skipped, 2));
  EXPECT_EQ(data.record(aropen_file_name, item::record_length, 8225), item);
  // Both records were written, the skipped one and the item, so the file has no gap at 8224.
  EXPECT_EQ(data.file_bytes(aropen_file_name).size(), 8225u * 64);
  EXPECT_EQ(item_header::next_item.get(data.record(aropen_file_name, item::record_length, 1)), 8226);

  // The customer's statements find the item again.
  EXPECT_EQ(listed_items(OpenItemFiles(files).read_customer_links(2), f.next_item()),
            (std::vector<int>{8225}));
  // The second append starts at 8226, beyond the skipped record, and takes it directly.
  ItemLinks again = f.read_customer_links(2);
  ASSERT_TRUE(f.append_item(item, again, 2).ok());
  EXPECT_EQ(listed_items(f.read_customer_links(2), f.next_item()), (std::vector<int>{8225, 8226}));
}

TEST_F(OpenItemsFile, AFullFileRefusesAndWritesNothing) {
  ledger.item_file_of(32767);
  ledger.empty_link_record(1);
  // The size is enough to show that nothing was added; the header and link record are compared
  // byte for byte.
  const std::uint64_t size = std::filesystem::file_size(data.path(aropen_file_name));
  const std::string header = data.record(aropen_file_name, item::record_length, 1), link = links();
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  ASSERT_EQ(f.next_item(), 32768);
  ItemLinks l = f.read_customer_links(2);
  AppendResult r = f.append_item(testing::item_record_bytes({.customer = 1, .amount = 1}), l, 2);
  EXPECT_EQ(r.refusal, item_refusal::file_full);
  EXPECT_EQ(f.append_load(testing::item_record_bytes({.type = "L"})).refusal, item_refusal::file_full);
  EXPECT_EQ(std::filesystem::file_size(data.path(aropen_file_name)), size);
  EXPECT_EQ(data.record(aropen_file_name, item::record_length, 1), header);
  EXPECT_EQ(links(), link);
  // The refusal comes before the caller's links are touched, so the buffer still matches the file.
  EXPECT_EQ(l.last_slot, 0);
}

TEST_F(OpenItemsFile, TheLastRecordIsUsedAndThenTheFileIsFull) {
  ledger.item_file_of(32766);
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  // One record is left, 32767: one item fits, and a second would need 32768.
  EXPECT_EQ(f.refusal(nullptr, 1), "");
  EXPECT_EQ(f.refusal(nullptr, 2), item_refusal::file_full);
  ItemLinks l = f.read_customer_links(2);
  AppendResult r = f.append_item(testing::item_record_bytes({.customer = 1, .amount = 1}), l, 2);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_record, 32767);
  EXPECT_EQ(listed_items(OpenItemFiles(files).read_customer_links(2), f.next_item()),
            (std::vector<int>{32767}));
  // 32768 does not fit the header's int16: its 16-bit pattern reads back negative.
  EXPECT_EQ(data.record(aropen_file_name, item::record_length, 1).substr(4, 8),
            std::string("\0\x80      ", 8));
  // The limit is checked against the int held in memory, 32768, and not against the header's
  // negative number.
  EXPECT_EQ(f.append_item(testing::item_record_bytes({.customer = 1}), l, 2).refusal,
            item_refusal::file_full);
}

TEST_F(OpenItemsFile, TwoItemsAcrossRecordEightTwoTwoFourNeedThreeRecords) {
  ledger.item_file_of(8222);
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  // Moves the count without building a file that long, as refusal reads no file: three items end
  // at 32767, a fourth would pass it.
  f.set_next_item(32765);
  EXPECT_EQ(f.refusal(nullptr, 3), "");
  EXPECT_EQ(f.refusal(nullptr, 4), item_refusal::file_full);
  f.set_next_item(8223);
  ItemLinks l;
  // One slot is left. The item file has room for two items, at 8223 and 8225, so the refusal comes
  // from the customer's slots: 255 + 2 is above 256.
  l.last_slot = 255;
  EXPECT_EQ(f.refusal(&l, 1), "");
  EXPECT_EQ(f.refusal(&l, 2), item_refusal::customer_full);
}

TEST_F(OpenItemsFile, RemovingAnItemBlanksItAndClosesUpTheLinkRecord) {
  const int a = ledger.post({.customer = 1, .ticket = "A", .amount = 10});
  const int b = ledger.post(
      {.customer = 1, .ticket = "B", .date = "01/05/91", .amount = 100, .gallons = 80, .state_tax = 6});
  const int c = ledger.post({.customer = 1, .ticket = "C", .type = "P", .amount = 50});
  const std::string before = data.record(aropen_file_name, item::record_length, b);

  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  ItemLinks l = f.read_customer_links(2);
  // Slot 2 holds ticket B: amount 100 plus state tax 6 gives 106, and the gallons do not count.
  EXPECT_DOUBLE_EQ(f.remove_item(2, l, 2), 106);
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 2), link_record_bytes({{a, c}, {}}));

  // Builds the removed record from the old one by clearing just these four fields; any other byte
  // that changed would fail the comparison.
  std::string expected = before;
  item::customer_rec.set(expected, 0);
  item::ticket.set(expected, "");
  item::item_date.set(expected, "");
  item::amount.set(expected, 0);
  EXPECT_EQ(data.record(aropen_file_name, item::record_length, b), expected);
  EXPECT_FLOAT_EQ(static_cast<float>(item::gallons.get(expected)), 80.0f);  // the rest stays
  // A payment lowers the balance by its amount.
  EXPECT_DOUBLE_EQ(item_total(data.record(aropen_file_name, item::record_length, c)), -50);

  // The removed record is not reused.
  ItemLinks now = f.read_customer_links(2);
  // The blanked record stays in the file, so the length still ends at c and the next item goes
  // behind it.
  EXPECT_EQ(f.append_item(testing::item_record_bytes({.customer = 1}), now, 2).item_record, c + 1);
}

TEST_F(OpenItemsFile, ChangingAnItemRewritesOnlyThatRecord) {
  ledger.post({.customer = 1, .ticket = "A", .amount = 10});
  const std::string link = links();
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  const std::string changed = testing::item_record_bytes({.customer = 1, .ticket = "A", .amount = 12});
  f.change_item(2, changed);
  EXPECT_EQ(f.read_item(2), changed);
  EXPECT_EQ(links(), link);
  // A change in place does not lengthen the file or move the count.
  EXPECT_EQ(f.next_item(), 3);
}

}  // namespace
}  // namespace fd
