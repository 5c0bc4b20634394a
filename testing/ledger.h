#pragma once
// Builders for the shared ledger files, written byte for byte into a fixture's
// directory (or under one of its mapped drives): open items and their header, customer
// link records, the ID/name/address links, products, state tax, vendors, sort and
// message files. A program test sets up its ledger in a few lines:
//
//   Ledger ledger(data);
//   ledger.post({.customer = 1, .ticket = "1001", .date = "01/02/91", .amount = 120});
//   ledger.post({.customer = 1, .type = "P", .amount = 50});
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "records/links.h"
#include "records/open_items.h"
#include "records/sort_files.h"
#include "testing/data_dir.h"

namespace fd::testing {

struct ItemSpec {
  int customer = 0;       // customer number; the item's customer_rec is customer + 1
  int customer_rec = -1;  // set to write this value instead (a load's vendor record, 0)
  std::string ticket{};
  std::string date{};
  std::string type = "I";
  double amount = 0;
  std::string truck{};
  double price_per_gal = 0;
  double gallons = 0;
  double state_tax = 0;
  double diesel_tax = 0;
  double cost_per_gal = 0;
  double in_tank = 0;
  std::string load_product{};  // loads: the product code and "L"
};
std::string item_record_bytes(const ItemSpec& item);

struct ItemHeaderSpec {
  int next_item = 2;
  RememberedPrices prices;
};
std::string item_header_bytes(const ItemHeaderSpec& header);

// Slot values of a link record: first half in order, then second half in order.
struct LinkSlots {
  std::vector<int> first;   // slots 1-128
  std::vector<int> second;  // slots 129-256
};
std::string link_record_bytes(const LinkSlots& slots);

struct LinkSpec {
  std::string key{};
  int record = 0;  // customer record (customer number + 1)
};

struct ProductSpec {
  std::string code{};
  std::string taxable = "N";
  std::string name{};
  std::array<std::string, 4> tax{};
};

class Ledger {
 public:
  // `drive`: "" for the current directory, or "B:" for a mapped drive of the fixture.
  explicit Ledger(const DataDir& fx, std::string drive = "") : fx_(fx), drive_(std::move(drive)) {}

  // Appends the item at the next free record of AROPEN.QZD (writing the header first
  // in an empty file), lists it in its customer's link record (not for a load) and
  // sets next_item. Returns the item record. Written as asked, like a file of the old
  // system: record 8224 is not skipped here.
  int post(const ItemSpec& item);
  // Writes an item at a given record; no link record, no header.
  void item(int record, const ItemSpec& item);
  void item_header(const ItemHeaderSpec& header);
  // An item file whose length is `records` records: the header (next_item = records + 1)
  // and zero-filled items, made by setting the length rather than writing each record.
  void item_file_of(int records);
  void link_record(int customer_number, const LinkSlots& slots);
  void empty_link_record(int customer_number);

  // The entries sorted as filing keeps them, with the header (next free = entries + 2).
  void id_link(std::vector<LinkSpec> entries);
  void name_link(std::vector<LinkSpec> entries);
  void address_link(std::vector<LinkSpec> entries);
  // A link file holding the entries exactly in the order given.
  void link_file_as_is(std::string_view name, LinkKind kind, const std::vector<LinkSpec>& entries);

  void products(const std::vector<ProductSpec>& products);
  // STATETAX.QZD as text, for example "NY,.07\r\nDI,.25\r\n".
  void state_tax(std::string_view text);
  void vendor(int vendor_number, std::string_view name, std::string_view last_load = "");
  // One line per (record, key), as the customer sort writes them.
  void sort_file(std::string_view name, const std::vector<std::pair<int, std::string>>& entries);
  void messages(const MessageLines& lines);

  // Reading back.
  std::string item_bytes(int record) const;
  ItemLinks links_of(int customer_number) const;
  int next_item_record() const;  // from the length of AROPEN.QZD, at least 2

 private:
  std::string name(std::string_view base) const { return drive_ + std::string(base); }
  const DataDir& fx_;
  std::string drive_;
};

// The ledger a ticket-entry test starts from: the control record; customers 1 ADAMS
// (275-gallon tank), 2 BAKER (NY tax, 2% in 10 days), 3 DIESEL DAN (diesel) and
// 4 OIL SUPPLY (numbered like vendor 4); an item header with the fuel's remembered
// price 1.099 and cost 0.70; and NY's state tax of .06.
void ticket_entry_ledger(const DataDir& data, Ledger& ledger);

}  // namespace fd::testing
