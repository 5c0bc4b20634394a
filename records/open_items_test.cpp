#include "records/open_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "testing/ledger.h"

namespace fd {
namespace {

using testing::DataDir;
using testing::ItemSpec;
using testing::Ledger;
using testing::link_record_bytes;
using testing::LinkSlots;

std::string int16_bytes(int v) {
  std::string s(2, '\0');
  Int16Field{0}.set(s, v);
  return s;
}

ItemLinks links_of(std::vector<int> first, std::vector<int> second = {}) {
  return read_links(link_record_bytes({std::move(first), std::move(second)}));
}

TEST(ReadLinks, SpacesAndZeroFillerAreEmpty) {
  ItemLinks none = read_links(std::string(512, ' '));
  EXPECT_EQ(none.last_slot, 0);
  EXPECT_TRUE(listed_items(none, 100).empty());

  // Zero bytes followed by spaces, as another writer may leave a half.
  std::string r = int16_bytes(5) + int16_bytes(6) + std::string(4, '\0') + std::string(248, ' ') +
                  int16_bytes(9) + std::string(254, ' ');
  ItemLinks l = read_links(r);
  EXPECT_EQ(l.last_slot, 129);
  EXPECT_EQ(listed_items(l, 100), (std::vector<int>{5, 6, 9}));
}

TEST(ReadLinks, ValuesPastTheFileAreKeptAndOnlyFetchersSkipThem) {
  // 1 is below the first item and 40 not below the next free item: kept, but not
  // fetched. -3 and two spaces (8224) are empty.
  std::string r = int16_bytes(1) + int16_bytes(7) + int16_bytes(-3) + int16_bytes(40) + "  " + int16_bytes(8);
  r.resize(512, ' ');
  ItemLinks l = read_links(r);
  EXPECT_EQ(l.last_slot, 6);
  EXPECT_EQ(l.item_slots[1], 1);
  EXPECT_EQ(l.item_slots[3], 0);
  EXPECT_EQ(l.item_slots[4], 40);
  EXPECT_EQ(l.item_slots[5], 0);
  EXPECT_EQ(listed_items(l, 40), (std::vector<int>{7, 8}));
  EXPECT_EQ(listed_items(l, 41), (std::vector<int>{7, 40, 8}));
  EXPECT_EQ(write_links(l), link_record_bytes({{1, 7, 40, 8}, {}}));

  for (auto [value, next_item, usable] : {std::tuple{2, 3, true},
                                          {1, 3, false},
                                          {3, 3, false},
                                          {0, 3, false},
                                          {-5, 3, false},
                                          {32767, 32768, true}})
    EXPECT_EQ(usable_item_slot(value, next_item), usable) << value << " " << next_item;
}

// An older quick add blanked a half as 255 zero bytes and a space: read literally, the
// last slot would hold item 8192 and the half would be full.
TEST(ReadLinks, AHalfOfZerosEndingInOneSpaceIsEmpty) {
  const std::string blanked = std::string(255, '\0') + ' ';
  ItemLinks first_blank = read_links(blanked + link_record_bytes({{}, {}}).substr(256));
  EXPECT_EQ(first_blank.last_slot, 0);
  EXPECT_EQ(first_blank.item_slots[128], 0);
  append_item_link(first_blank, 3);
  EXPECT_EQ(write_links(first_blank), link_record_bytes({{3}, {}}));

  std::vector<int> full_first;
  for (int i = 0; i < 128; ++i) full_first.push_back(2 + i);
  ItemLinks second_blank = read_links(link_record_bytes({full_first, {}}).substr(0, 256) + blanked);
  EXPECT_EQ(second_blank.last_slot, 128);
  EXPECT_EQ(second_blank.item_slots[256], 0);
  append_item_link(second_blank, 200);
  EXPECT_EQ(write_links(second_blank), link_record_bytes({full_first, {200}}));

  // The same value after a used slot is an item like any other.
  std::string used = int16_bytes(5) + std::string(253, '\0') + ' ';
  EXPECT_EQ(read_links(used + std::string(256, ' ')).item_slots[128], 8192);
}

TEST(WriteLinks, CompactsEachHalfAndKeepsHalvesApart) {
  ItemLinks l = links_of({11, 12, 13}, {20, 21});
  remove_item_link(l, 2);    // slot 3 moves to slot 2
  remove_item_link(l, 129);  // the second half's remaining item stays in the second half
  const std::string r = write_links(l);
  EXPECT_EQ(r, link_record_bytes({{11, 13}, {21}}));
  EXPECT_EQ(r.substr(4, 252), std::string(252, ' '));
  ItemLinks back = read_links(r);
  EXPECT_EQ(back.last_slot, 129);
  EXPECT_EQ(back.item_slots[129], 21);
}

TEST(AppendItemLink, AfterTheFirstHalfNewItemsFollowTheSecondHalf) {
  std::vector<int> first;
  for (int i = 0; i < 128; ++i) first.push_back(100 + i);
  ItemLinks l = links_of(first);
  append_item_link(l, 500);
  EXPECT_EQ(l.last_slot, 129);
  // Freeing a first-half slot does not bring new items back into the first half.
  remove_item_link(l, 3);
  l = read_links(write_links(l));
  append_item_link(l, 501);
  EXPECT_EQ(l.last_slot, 130);
  EXPECT_EQ(write_links(l).substr(256, 4), int16_bytes(500) + int16_bytes(501));
}

TEST(ItemTotal, SignsByType) {
  struct Case {
    ItemSpec item;
    double total;
  };
  for (const Case& c : {
           Case{{.type = "I", .amount = 100, .state_tax = 6, .diesel_tax = 1.5}, 107.5},
           Case{{.type = " ", .amount = 10}, 10},
           Case{{.type = "P", .amount = 50}, -50},
           // A payment is its amount alone, whatever its tax fields hold, in either case.
           Case{{.type = "P", .amount = 50, .state_tax = 3, .diesel_tax = 1}, -50},
           Case{{.type = "p", .amount = 20, .state_tax = 1}, -20},
           Case{{.type = "A", .amount = -4, .state_tax = -0.25, .diesel_tax = -0.5}, -4.75},
       }) {
    std::string item = testing::item_record_bytes(c.item);
    EXPECT_DOUBLE_EQ(item_total(item), c.total) << c.item.type;
  }
  EXPECT_EQ(item_type_of(testing::item_record_bytes({.type = " "})), 'I');
}

TEST(IsDeleted, OwnerAndKillMarks) {
  auto item = [](int rec, const char* ticket) {
    return testing::item_record_bytes({.customer_rec = rec, .ticket = ticket});
  };
  EXPECT_FALSE(is_deleted(item(5, "1001"), 5));
  EXPECT_TRUE(is_deleted(item(6, "1001"), 5));
  EXPECT_TRUE(is_deleted(item(0, "1001"), 5));
  EXPECT_TRUE(is_deleted(item(5, "KILL"), 5));
  EXPECT_TRUE(is_deleted(item(5, "kill1"), 5));
  EXPECT_FALSE(is_deleted(item(5, "Kill"), 5));
}

class OpenItemsFile : public ::testing::Test {
 protected:
  std::string items() const { return data.file_bytes(aropen_file_name); }
  std::string links() const { return data.file_bytes(arolink_file_name); }
  PosixFileSystem fs() const { return PosixFileSystem(data.dir()); }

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
  ASSERT_EQ(all.size(), 128u);
  std::string header = new_item_header(3);
  item_header::last_price_fuel.set(header, 1.25);
  EXPECT_EQ(all.substr(0, 64), header);
  EXPECT_EQ(all.substr(4, 8), int16_bytes(3) + "      ");
  EXPECT_EQ(all.substr(64), item);
  EXPECT_EQ(data.record(arolink_file_name, 512, 2), link_record_bytes({{2}, {}}));
}

TEST_F(OpenItemsFile, AppendsFollowTheFileAndKeepTheRememberedPrices) {
  ledger.item_header({.next_item = 2, .prices = {.last_cost_kero = 0.9, .last_price_fuel = 1.1}});
  ledger.post({.customer = 3, .amount = 5});
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  EXPECT_EQ(f.next_item(), 3);
  ItemLinks l = f.read_customer_links(4);
  ASSERT_TRUE(f.append_item(testing::item_record_bytes({.customer = 3, .amount = 7}), l, 4).ok());
  EXPECT_EQ(data.record(arolink_file_name, 512, 4), link_record_bytes({{2, 3}, {}}));
  const std::string h = data.record(aropen_file_name, 64, 1);
  EXPECT_EQ(item_header::next_item.get(h), 4);
  EXPECT_DOUBLE_EQ(item_header::last_price_fuel.get(h), 1.1);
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
  EXPECT_EQ(listed_items(l, f.next_item()), (std::vector<int>{5}));
  AppendResult r = f.append_item(testing::item_record_bytes({.customer = 1, .amount = 3}), l, 2);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_record, 11);
  const std::string link = data.record(arolink_file_name, 512, 2);
  EXPECT_EQ(link.substr(0, 8), std::string("\x05\x00\x0f\x27\x01\x00\x0b\x00", 8));
  EXPECT_EQ(link.substr(8), std::string(504, ' '));
  EXPECT_EQ(listed_items(f.read_customer_links(2), f.next_item()), (std::vector<int>{5, 11}));

  // Removing the slot of 9999 empties it and touches no item record.
  const std::string items_before = items();
  EXPECT_DOUBLE_EQ(f.remove_item(2, l, 2), 0);
  EXPECT_EQ(items(), items_before);
  EXPECT_EQ(data.record(arolink_file_name, 512, 2), link_record_bytes({{5, 1, 11}, {}}));
}

TEST_F(OpenItemsFile, CustomerWith256ItemsIsRefusedAndNothingIsWritten) {
  std::vector<int> first, second;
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
  ASSERT_EQ(f.next_item(), 8224);
  ItemLinks l = f.read_customer_links(2);
  const std::string item = testing::item_record_bytes({.customer = 1, .ticket = "T1", .amount = 40});
  AppendResult r = f.append_item(item, l, 2);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_record, 8225);
  EXPECT_EQ(f.next_item(), 8226);

  const std::string skipped = data.record(aropen_file_name, 64, 8224);
  EXPECT_EQ(item::customer_rec.get(skipped), 0);
  EXPECT_EQ(item::ticket.get(skipped), std::string(8, ' '));
  EXPECT_EQ(item::item_date.get(skipped), std::string(8, ' '));
  EXPECT_EQ(item::amount.get(skipped), 0);
  EXPECT_DOUBLE_EQ(item_total(skipped), 0);
  EXPECT_TRUE(is_deleted(skipped, 2));
  EXPECT_EQ(data.record(aropen_file_name, 64, 8225), item);
  EXPECT_EQ(data.file_bytes(aropen_file_name).size(), 8225u * 64);
  EXPECT_EQ(item_header::next_item.get(data.record(aropen_file_name, 64, 1)), 8226);

  // The customer's statements find the item again.
  EXPECT_EQ(listed_items(OpenItemFiles(files).read_customer_links(2), f.next_item()),
            (std::vector<int>{8225}));
  ItemLinks again = f.read_customer_links(2);
  ASSERT_TRUE(f.append_item(item, again, 2).ok());
  EXPECT_EQ(listed_items(f.read_customer_links(2), f.next_item()), (std::vector<int>{8225, 8226}));
}

TEST_F(OpenItemsFile, AFullFileRefusesAndWritesNothing) {
  ledger.item_file_of(32767);
  ledger.empty_link_record(1);
  const std::uint64_t size = std::filesystem::file_size(data.path(aropen_file_name));
  const std::string header = data.record(aropen_file_name, 64, 1), link = links();
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  ASSERT_EQ(f.next_item(), 32768);
  ItemLinks l = f.read_customer_links(2);
  AppendResult r = f.append_item(testing::item_record_bytes({.customer = 1, .amount = 1}), l, 2);
  EXPECT_EQ(r.refusal, item_refusal::file_full);
  EXPECT_EQ(f.append_load(testing::item_record_bytes({.type = "L"})).refusal, item_refusal::file_full);
  EXPECT_EQ(std::filesystem::file_size(data.path(aropen_file_name)), size);
  EXPECT_EQ(data.record(aropen_file_name, 64, 1), header);
  EXPECT_EQ(links(), link);
  EXPECT_EQ(l.last_slot, 0);
}

TEST_F(OpenItemsFile, TheLastRecordIsUsedAndThenTheFileIsFull) {
  ledger.item_file_of(32766);
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  EXPECT_EQ(f.refusal(nullptr, 1), "");
  EXPECT_EQ(f.refusal(nullptr, 2), item_refusal::file_full);
  ItemLinks l = f.read_customer_links(2);
  AppendResult r = f.append_item(testing::item_record_bytes({.customer = 1, .amount = 1}), l, 2);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_record, 32767);
  EXPECT_EQ(listed_items(OpenItemFiles(files).read_customer_links(2), f.next_item()),
            (std::vector<int>{32767}));
  // 32768 does not fit the header's int16: its 16-bit pattern reads back negative.
  EXPECT_EQ(data.record(aropen_file_name, 64, 1).substr(4, 8), std::string("\0\x80      ", 8));
  EXPECT_EQ(f.append_item(testing::item_record_bytes({.customer = 1}), l, 2).refusal,
            item_refusal::file_full);
}

TEST_F(OpenItemsFile, TwoItemsAcrossRecordEightTwoTwoFourNeedThreeRecords) {
  ledger.item_file_of(8222);
  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  f.set_next_item(32765);
  EXPECT_EQ(f.refusal(nullptr, 3), "");
  EXPECT_EQ(f.refusal(nullptr, 4), item_refusal::file_full);
  f.set_next_item(8223);
  ItemLinks l;
  l.last_slot = 255;
  EXPECT_EQ(f.refusal(&l, 1), "");
  EXPECT_EQ(f.refusal(&l, 2), item_refusal::customer_full);
}

TEST_F(OpenItemsFile, RemovingAnItemBlanksItAndClosesUpTheLinkRecord) {
  const int a = ledger.post({.customer = 1, .ticket = "A", .amount = 10});
  const int b = ledger.post(
      {.customer = 1, .ticket = "B", .date = "01/05/91", .amount = 100, .gallons = 80, .state_tax = 6});
  const int c = ledger.post({.customer = 1, .ticket = "C", .type = "P", .amount = 50});
  const std::string before = data.record(aropen_file_name, 64, b);

  PosixFileSystem files = fs();
  OpenItemFiles f(files);
  ItemLinks l = f.read_customer_links(2);
  EXPECT_DOUBLE_EQ(f.remove_item(2, l, 2), 106);
  EXPECT_EQ(data.record(arolink_file_name, 512, 2), link_record_bytes({{a, c}, {}}));

  std::string expected = before;
  item::customer_rec.set(expected, 0);
  item::ticket.set(expected, "");
  item::item_date.set(expected, "");
  item::amount.set(expected, 0);
  EXPECT_EQ(data.record(aropen_file_name, 64, b), expected);
  EXPECT_FLOAT_EQ(static_cast<float>(item::gallons.get(expected)), 80.0f);  // the rest stays
  // A payment lowers the balance by its amount.
  EXPECT_DOUBLE_EQ(item_total(data.record(aropen_file_name, 64, c)), -50);

  // The removed record is not reused.
  ItemLinks now = f.read_customer_links(2);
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
  EXPECT_EQ(f.next_item(), 3);
}

}  // namespace
}  // namespace fd
