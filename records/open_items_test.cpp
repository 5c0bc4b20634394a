#include "records/open_items.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "testing/ledger.h"

namespace fd {
namespace {

using testing::ItemSpec;
using testing::link_record_bytes;

std::string int16_bytes(int v) {
  std::string s(2, '\0');
  Int16Field{0}.set(s, v);
  return s;
}

// Goes through read_links rather than filling the array, so last_slot is worked out from the bytes
// as in the program.
ItemLinks links_of(std::vector<int> first, std::vector<int> second = {}) {
  return read_links(link_record_bytes({std::move(first), std::move(second)}));
}

// The reading of a link record as it was first written, copy and all: the reference the
// in-place reading is held to.
ItemLinks reference_read_links(std::string_view record) {
  std::string r(record.substr(0, item_link::record_length));
  r.resize(item_link::record_length, '\0');
  auto blanked_half = [](std::string_view half) {
    const std::size_t last = half.size() - 2;
    if (half[last] != '\0' || half[last + 1] != ' ') return false;
    for (std::size_t p = 0; p < last; p += 2)
      if (!(half[p] == '\0' && half[p + 1] == '\0') && !(half[p] == ' ' && half[p + 1] == ' ')) return false;
    return true;
  };
  const std::size_t half_bytes = 2 * item_link::half;
  const bool blanked[2] = {blanked_half(std::string_view(r).substr(0, half_bytes)),
                           blanked_half(std::string_view(r).substr(half_bytes, half_bytes))};
  auto slot_value = [&](std::size_t p) -> std::int16_t {
    if (blanked[p / half_bytes]) return 0;
    if (r[p] == ' ' && r[p + 1] == ' ') return 0;
    const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(
        static_cast<unsigned char>(r[p]) | (static_cast<unsigned char>(r[p + 1]) << 8)));
    return v > 0 ? v : 0;
  };
  ItemLinks links;
  for (int k = 1; k <= item_link::half; ++k) {
    const auto p = static_cast<std::size_t>(2 * (k - 1));
    const std::int16_t first = slot_value(p), second = slot_value(half_bytes + p);
    links.item_slots[static_cast<std::size_t>(k)] = first;
    links.item_slots[static_cast<std::size_t>(item_link::half + k)] = second;
    if (first > 0 && k > links.last_slot) links.last_slot = k;
    if (second > 0) links.last_slot = item_link::half + k;
  }
  return links;
}

TEST(ReadLinks, InPlaceReadingMatchesTheReferenceOnRandomRecords) {
  std::mt19937 rng(24);
  const char bytes[] = {' ', '\0', '\x01', '\x20', '\x7f', '\x80', '\xff', 'A'};
  for (int n = 0; n < 5000; ++n) {
    std::string r;
    const int shape = n % 5;
    const std::size_t size = shape == 4 ? rng() % 600 : 512;  // short and long records too
    for (std::size_t p = 0; p + 1 < size + 1; p += 2) {
      if (shape == 0) {  // written slots: items, then spaces
        r += rng() % 3 ? int16_bytes(static_cast<int>(rng() % 32767) + 1) : std::string("  ");
      } else {
        r += bytes[rng() % sizeof bytes];
        r += bytes[rng() % sizeof bytes];
      }
    }
    r.resize(size, ' ');
    if (shape == 3) {  // a half blanked by an older quick add, the other half random
      const std::size_t at = rng() % 2 ? 0 : 256;
      r.replace(at, 256, std::string(255, '\0') + " ");
    }
    const ItemLinks want = reference_read_links(r), got = read_links(r);
    EXPECT_EQ(got.last_slot, want.last_slot) << "record " << n;
    EXPECT_EQ(got.item_slots, want.item_slots) << "record " << n;
  }
}

TEST(ReadLinks, SpacesAndZeroFillerAreEmpty) {
  ItemLinks none = read_links(std::string(512, ' '));
  EXPECT_EQ(none.last_slot, 0);
  EXPECT_TRUE(listed_items(none, 100).empty());

  // Zero bytes followed by spaces, as another writer may leave a half.
  std::string r = int16_bytes(5) + int16_bytes(6) + std::string(4, '\0') + std::string(248, ' ') +
                  int16_bytes(9) + std::string(254, ' ');
  // The first half is 2 + 2 + 4 + 248 = 256 bytes, so the 9 falls in slot 129. last_slot follows
  // it there although slots 3 to 128 are empty.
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
  // The two calls differ only in next_item: 40 is skipped while the next free record is 40 and
  // fetched once it is 41. Slot 1 holds 1, the header's record, and is fetched in neither.
  EXPECT_EQ(listed_items(l, 40), (std::vector<int>{7, 8}));
  EXPECT_EQ(listed_items(l, 41), (std::vector<int>{7, 40, 8}));
  EXPECT_EQ(write_links(l), link_record_bytes({{1, 7, 40, 8}, {}}));

  // Both edges of the range: 2 is the lowest item, and next_item itself is out. 32767 needs a
  // next_item of 32768, one more than an int16 can hold, so that argument must stay an int.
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
  // Takes slot 1, and the written half holds 3 alone: the 8192 of the filler was dropped on
  // reading and does not come back.
  append_item_link(first_blank, 3);
  EXPECT_EQ(write_links(first_blank), link_record_bytes({{3}, {}}));

  std::vector<int> full_first;
  for (int i = 0; i < 128; ++i) full_first.push_back(2 + i);
  ItemLinks second_blank = read_links(link_record_bytes({full_first, {}}).substr(0, 256) + blanked);
  // The blanked second half does not count, so the links end at slot 128 and the next item goes to
  // slot 129, the start of the second half.
  EXPECT_EQ(second_blank.last_slot, 128);
  EXPECT_EQ(second_blank.item_slots[256], 0);
  append_item_link(second_blank, 200);
  EXPECT_EQ(write_links(second_blank), link_record_bytes({full_first, {200}}));

  // The same value after a used slot is an item like any other.
  std::string used = int16_bytes(5) + std::string(253, '\0') + ' ';
  // 2 + 253 + 1 = 256 bytes again end in 0x00 0x20, but slot 1 is in use, so the half is read
  // literally and 0x2000 is item 8192.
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
  // 21 was in slot 130 and has moved to 129, the slot emptied by the removal.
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
  // Writing closes the first half to 127 items, so slot 128 comes back empty, but last_slot is
  // still 129 because of the 500; the next item therefore goes to slot 130.
  l = read_links(write_links(l));
  append_item_link(l, 501);
  EXPECT_EQ(l.last_slot, 130);
  EXPECT_EQ(write_links(l).substr(256, 4), int16_bytes(500) + int16_bytes(501));
}

// The type letter turns the sign only for a payment. Type "A" with negative fields is a plain sum,
// -4 - 0.25 - 0.5 = -4.75, and a blank type is added up like "I".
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

// The first four letters of the ticket decide, so "kill1" is a mark, but the match takes only all
// capitals or all small letters, and "Kill" stays a live item.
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

}  // namespace
}  // namespace fd
