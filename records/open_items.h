#pragma once
// Open items (AROPEN.QZD, 64-byte records, record 1 a header) and the customer link
// records (AROLINK.QZD, 512 bytes per customer record: up to 256 int16 item numbers in
// two halves). Every program writes items, link records and the header through
// OpenItemFiles, so the order of writes and the limits are the same everywhere.
//
// Limits of the open-item file. Item numbers, link slots and the header's next_item
// are int16, so the last item record is 32,767. Record 8,224 is never given out: its
// number would be stored in a slot as the two bytes 0x20 0x20, which every reader takes
// for an empty slot, and the item would vanish from its customer. An append that finds
// 8,224 free writes an empty item there (one every reader skips) and uses 8,225. The
// file therefore holds at most 32,765 items (records 2 to 32,767 without 8,224).
#include <array>
#include <cstdint>
#include <functional>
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
}  // namespace item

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

// What a refused append shows; nothing was written.
namespace item_refusal {
inline constexpr const char* file_full = "*** THE OPEN-ITEM FILE IS FULL - NOTHING WAS POSTED";
// Slot 256 is in use; earlier slots may have been freed, but new items only follow the
// last used slot, so the customer may have fewer than 256 items.
inline constexpr const char* customer_full =
    "*** THIS CUSTOMER'S ITEM LINK RECORD IS FULL - NOTHING WAS POSTED";
}  // namespace item_refusal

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
char item_type_of(const std::string& item);
// A payment, "P" or "p" (older files hold both).
bool is_payment(const std::string& item);
// amount + state_tax + diesel_tax; for a payment the negated amount alone (its tax fields
// mean nothing), as the ageing run counts it.
double item_total(const std::string& item);
// A ticket beginning with "KILL" or "kill" marks its item deleted for every reader; only
// the open-item editor writes one, when it deletes.
bool is_kill_ticket(std::string_view ticket);
// Marked deleted: its ticket is a KILL ticket.
bool is_killed(const std::string& item);
// Not the owner's item any more, or killed. Every reader of a customer's items skips these.
bool is_deleted(const std::string& item, int owner_record);

// An item record before its fields are set: spaces, the numbers 0.
std::string new_item_record();
// The item as a removal rewrites it: customer_rec 0, ticket and date blank, amount 0;
// every other byte as it was.
std::string removed_item(std::string item);
// The header of a new item file: next_item, remembered prices 0, the rest spaces.
std::string new_item_header(int next_item);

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

// A refusal is a result, not a failure: it never reaches the error trap. The program
// shows the message (in its message box) and goes on; nothing was written.
struct AppendResult {
  int item_record = 0;  // where the item went; 0 when refused
  std::string refusal;  // the message to show when refused (item_refusal)
  bool ok() const { return refusal.empty(); }
};

// Changes the header buffer before it is written back (remembered prices).
using HeaderUpdate = std::function<void(std::string& header)>;

// Several items appended as one line: where each went, or the refusal.
struct AppendItemsResult {
  std::vector<int> item_records;  // in the order given; empty when refused
  std::string refusal;
  bool ok() const { return refusal.empty(); }
};

// The writes of a posting, in the order they happen; an observer sees each one after it
// is done (tests read the files at every step).
enum class WriteStep { item, link_record, header, customer, annex };
using WriteObserver = std::function<void(WriteStep)>;

class OpenItemFiles {
 public:
  // The names carry the data drive where a program opens the file there.
  explicit OpenItemFiles(FileSystem& fs, std::string_view items_name = aropen_file_name,
                         std::string_view links_name = arolink_file_name);

  DataFile& items() { return items_; }
  DataFile& links() { return links_; }

  // The next free item record: the file length at open (at least 2), counted up by
  // each append. Programs that take it from the length again call recount().
  int next_item() const { return next_item_; }
  void recount();
  void set_next_item(int next) { next_item_ = next; }  // the item editor's LIMIT

  std::string read_item(int record);
  std::string read_header();
  void write_header(const std::string& header);
  // An empty or missing item file gets its header (next_item = 2); appends do this
  // themselves, a program opening the file for writing may do it at once.
  void ensure_header();
  // Writes next_item (and the header as it stands otherwise); an empty file gets a new header.
  void write_next_item();

  ItemLinks read_customer_links(int customer_record);
  void write_customer_links(int customer_record, const ItemLinks& links);

  // Empty when `count` more items can be appended (for the customer whose `links` are
  // given, or for loads, which have none); otherwise the refusal message.
  std::string refusal(const ItemLinks* links, int count = 1) const;

  // The shared append: the item at the next free record, its number in the customer's
  // next slot and the link record written at the customer's record, then the header
  // with `update` applied and next_item. A refusal writes nothing.
  [[nodiscard]] AppendResult append_item(const std::string& item, ItemLinks& links, int customer_record,
                                         const HeaderUpdate& update = {});
  // The items of one line (a payment and its discount, a charge and the money taken
  // with it): every item first, then the link record once, then the header, so an
  // interruption leaves none of them listed or all of them. Refused as a whole.
  [[nodiscard]] AppendItemsResult append_items(const std::vector<std::string>& items, ItemLinks& links,
                                               int customer_record, const HeaderUpdate& update = {});
  // A truck load: the item and the header, no link record.
  [[nodiscard]] AppendResult append_load(const std::string& item, const HeaderUpdate& update = {});

  // Told of every item, link-record and header write (nothing by default).
  void observe(WriteObserver observer) { observer_ = std::move(observer); }
  void notify(WriteStep s) const {
    if (observer_) observer_(s);
  }

  // Rewrites an item at its own record; the link record is unchanged.
  void change_item(int record, const std::string& item);
  // Rewrites the item as removed (removed_item) and returns the total it had.
  double remove_item(int record);
  // The whole removal: the item rewritten, its slot emptied, the link record written.
  // Returns the total the customer's balance goes down by.
  double remove_item(int customer_record, ItemLinks& links, int slot);

 private:
  AppendItemsResult append(const std::vector<std::string>& items, ItemLinks* links, int customer_record,
                           const HeaderUpdate& update);

  DataFile items_;
  DataFile links_;
  int next_item_;
  WriteObserver observer_;
};

}  // namespace fd
