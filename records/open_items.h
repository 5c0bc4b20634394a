#pragma once
// Open items (AROPEN.QZD, 64-byte records, record 1 a header) and the customer link
// records (AROLINK.QZD, 512 bytes per customer record: up to 256 int16 item numbers in
// two halves): their layouts and codings. Every program writes them through
// OpenItemFiles (ledger/open_item_files.h), so the order of writes and the limits are
// the same everywhere.
//
// Limits of the open-item file. Item numbers, link slots and the header's next_item
// are int16, so the last item record is 32,767. Record 8,224 is never given out: its
// number would be stored in a slot as the two bytes 0x20 0x20, which every reader takes
// for an empty slot, and the item would vanish from its customer. An append that finds
// 8,224 free writes an empty item there (one every reader skips) and uses 8,225. The
// file therefore holds at most 32,765 items (records 2 to 32,767 without 8,224).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/data_file.h"
#include "records/fields.h"

namespace fd {

inline constexpr const char* aropen_file_name = "AROPEN.QZD";
inline constexpr const char* arolink_file_name = "AROLINK.QZD";

namespace item {
inline constexpr int record_length = 64;
inline constexpr int first_record = 2;
inline constexpr int last_record = 32767;
inline constexpr int unreachable_record = 8224;                        // 0x2020: two spaces in a slot
inline constexpr int capacity = (last_record - first_record + 1) - 1;  // 32,765: all but 8224

inline constexpr Int16Field customer_rec{0};  // 0: deleted; for a load, the vendor record
inline constexpr TextField ticket{4, 8};
inline constexpr TextField item_date{12, 8};
inline constexpr TextField item_type{20, 1};
inline constexpr DoubleField amount{21};
inline constexpr TextField truck{29, 2};
inline constexpr SingleField price_per_gal{31};
inline constexpr SingleField gallons{35};
inline constexpr SingleField state_tax{39};
inline constexpr SingleField diesel_tax{43};
inline constexpr SingleField cost_per_gal{47};
inline constexpr SingleField in_tank{51};
inline constexpr TextField load_product{55, 2};  // loads: product code and "L"
inline constexpr Int16Field discount_mark{55};   // discount items: int16 0
// Bytes no field names; a record keeps whatever an old program left there.
inline constexpr TextField unused_2{2, 2};
inline constexpr TextField unused_57{57, 7};
}  // namespace item

// An item record as a value. Decoded, every byte is kept: texts at their full width, the
// numbers as their stored bytes, the unnamed bytes as they were, so an item read from an
// old file encodes back byte for byte. Built in code, a shorter text is stored padded
// with spaces (fit) and a number as its field stores it; an item built from nothing but
// defaults is new_item_record().
struct Item {
  std::int16_t customer_rec = 0;  // 0: deleted; for a load, the vendor record
  std::string unused_2 = "  ";
  std::string ticket{};
  std::string item_date{};
  char item_type = ' ';  // as stored: item_type_of() reads a blank as "I"
  MbfDouble amount{};
  std::string truck{};
  MbfSingle price_per_gal{};
  MbfSingle gallons{};
  MbfSingle state_tax{};
  MbfSingle diesel_tax{};
  MbfSingle cost_per_gal{};
  MbfSingle in_tank{};
  std::string load_product{};  // loads: product code and "L"; a discount: int16 0 (two NULs)
  std::string unused_57{};

  friend bool operator==(const Item&, const Item&) = default;
};
// The 64 bytes of the record.
std::string encode(const Item& item);
// Any record (a shorter one is read as if padded with NULs, as DataFile reads past the end).
Item decode_item(std::string_view record);

namespace item_header {
inline constexpr Int16Field next_item{4};
inline constexpr TextField next_item_field{4, 8};  // the int16 followed by six spaces
inline constexpr DoubleField last_cost_kero{12};
inline constexpr DoubleField last_price_fuel{21};
inline constexpr SingleField last_cost_fuel{31};
inline constexpr SingleField last_cost_diesel{35};
inline constexpr SingleField last_price_diesel{39};
inline constexpr SingleField last_price_kero{43};
inline constexpr SingleField last_in_tank{51};
}  // namespace item_header

namespace item_link {
inline constexpr int record_length = 512;
inline constexpr int slots = 256;
inline constexpr int half = 128;  // slots 1-128 in bytes 0-255, 129-256 in bytes 256-511
}  // namespace item_link

// The link record of a new customer: no items.
inline std::string empty_link_record() {
  return std::string(item_link::record_length, ' ');
}

// A link record in memory: item_slots[1..256], last_slot the highest slot in use.
struct ItemLinks {
  std::array<std::int16_t, item_link::slots + 1> item_slots{};
  int last_slot = 0;
};

// Every slot value above 0 is kept, so writing the record back loses nothing even when
// a value points past the end of the item file. Empty: two spaces, 0, a negative value,
// and a half blanked by an older quick add (see open_items.cpp).
ItemLinks read_links(std::string_view record);
// Each half compacted (used slots first, in order), padded with spaces; a value never
// moves to the other half.
std::string write_links(const ItemLinks& links);
// The next slot after last_slot; the caller has made sure last_slot < 256.
void append_item_link(ItemLinks& links, int item_number);
void remove_item_link(ItemLinks& links, int slot);
// A slot value that names an item record which exists: 2 up to next_item - 1. The item
// editor and every reader that fetches items take only these; others are skipped, not
// reported, and stay in the link record.
bool usable_item_slot(int value, int next_item);
// The item numbers a reader fetches: the usable slots of 1..last_slot, in slot order.
std::vector<int> listed_items(const ItemLinks& links, int next_item);

// The type letter as readers take it: a blank (or anything up to the space) is "I".
char item_type_of(std::string_view item);
char item_type_of(const Item& item);
// A payment, "P" or "p" (older files hold both).
bool is_payment(std::string_view item);
bool is_payment(const Item& item);

// How a total is added: in doubles, as the month-end runs sum items, or in singles, as
// the entry screens add a line's amount and taxes.
enum class Arithmetic { single, double_precision };

// The one total of an item every program takes: amount + state_tax + diesel_tax, each
// as a single in single arithmetic; for a payment ("P" or "p") minus its amount alone,
// since tax fields a hand edit left on a payment are not money. Every type counts here,
// loads too; what a customer's balance leaves out is the ledger's (ledger/posting.h).
double item_total(const Item& item, Arithmetic arithmetic = Arithmetic::double_precision);
double item_total(std::string_view item, Arithmetic arithmetic = Arithmetic::double_precision);
// A ticket beginning with "KILL" or "kill" marks its item deleted for every reader; only
// the open-item editor writes one, when it deletes.
bool is_kill_ticket(std::string_view ticket);
// Marked deleted: its ticket is a KILL ticket.
bool is_killed(std::string_view item);
// Not the owner's item any more, or killed. Every reader of a customer's items skips these.
bool is_deleted(std::string_view item, int owner_record);

// An item record before its fields are set: spaces, the numbers 0.
std::string new_item_record();
// The item as a removal rewrites it: customer_rec 0, ticket and date blank, amount 0;
// every other byte as it was.
std::string removed_item(std::string item);
// The header of a new item file: next_item, remembered prices 0, the rest spaces.
std::string new_item_header(int next_item);
// Sets the header's next_item (and the six spaces after it). 32,768, the next free
// number once record 32,767 is used, does not fit an int16; it is stored as its 16-bit
// pattern, which reads back negative, so nothing takes it for a free record.
void store_next_item(std::string& header, int next_item);

// The prices the header remembers for the next ticket or route sheet.
struct RememberedPrices {
  double last_cost_kero = 0;
  double last_price_fuel = 0;
  double last_cost_fuel = 0;
  double last_cost_diesel = 0;
  double last_price_diesel = 0;
  double last_price_kero = 0;
  double last_in_tank = 0;
};
RememberedPrices read_remembered_prices(const std::string& header);
void write_remembered_prices(std::string& header, const RememberedPrices& prices);

}  // namespace fd
