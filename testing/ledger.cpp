/*
 * Builds ledger files by encoding specs into fixed-length records and writing them at 1-based
 * record numbers, where customer or vendor n sits at record n + 1. Posting an item ties two files
 * together: the item and the header's next_item in one, the customer's link record in the other.
 * Each call opens the files anew and keeps no state between calls, so tests may mix builders with
 * program runs. Item, link and sort files follow the ledger's drive through name(); products,
 * state tax, vendors and messages use their plain names.
 */
#include "testing/ledger.h"

#include <algorithm>

#include "platform/cp437.h"
#include "records/data_file.h"
#include "records/tables.h"

namespace fd::testing {

namespace {

// The two bytes of an int16 field holding v.
std::string int16_bytes(int v) {
  std::string out(2, '\0');
  Int16Field{0}.set(out, v);
  return out;
}

PosixFileSystem files_of(const DataDir& fx) {
  return PosixFileSystem(fx.dir(), fx.drives);
}

void write_record(const DataDir& fx, const std::string& name, int length, int record,
                  const std::string& bytes) {
  PosixFileSystem fs = files_of(fx);
  DataFile f(fs, name, length);
  f.write(record, bytes);
}

std::string read_record(const DataDir& fx, const std::string& name, int length, int record) {
  PosixFileSystem fs = files_of(fx);
  DataFile f(fs, name, length);
  f.read(record);
  return f.buffer();
}

}  // namespace

std::string item_record_bytes(const ItemSpec& s) {
  // Customer 4 becomes record 5 unless customer_rec is given. The test is >= 0 because 0 is itself
  // a value a test may want written; only a negative one means unset.
  const int owner = s.customer_rec >= 0 ? s.customer_rec : s.customer + 1;
  return encode(Item{.customer_rec = static_cast<std::int16_t>(owner),
                     .ticket = utf8_to_cp437(s.ticket),
                     .item_date = s.date,
                     .item_type = s.type.empty() ? ' ' : s.type[0],
                     .amount = s.amount,
                     .truck = s.truck,
                     .price_per_gal = s.price_per_gal,
                     .gallons = s.gallons,
                     .state_tax = s.state_tax,
                     .diesel_tax = s.diesel_tax,
                     .cost_per_gal = s.cost_per_gal,
                     .in_tank = s.in_tank,
                     .load_product = s.load_product});
}

std::string item_header_bytes(const ItemHeaderSpec& s) {
  std::string h(item::record_length, ' ');
  // Its 16-bit pattern, so a full file's 32768 can be written too.
  item_header::next_item.set(h, static_cast<std::int16_t>(static_cast<std::uint16_t>(s.next_item)));
  write_remembered_prices(h, s.prices);
  return h;
}

std::string link_record_bytes(const LinkSlots& slots) {
  std::string first, second;
  for (int v : slots.first) first += int16_bytes(v);
  for (int v : slots.second) second += int16_bytes(v);
  // Each half is fitted to 256 bytes (128 two-byte slots) on its own, so a short first half cannot
  // shift the second: slot 129 starts at byte offset 256 whatever the first holds.
  return fit(first, 256) + fit(second, 256);
}

int Ledger::post(const ItemSpec& item_fields) {
  const int record = next_item_record();
  // The header has to exist before record 1 is read back and changed below. A file that already
  // holds at least one record keeps its own header.
  if (files_of(fx_).length(name(aropen_file_name)) < static_cast<std::uint64_t>(item::record_length))
    item_header({});
  write_record(fx_, name(aropen_file_name), item::record_length, record, item_record_bytes(item_fields));
  // Only next_item is changed in the bytes read back, so remembered prices set earlier through
  // item_header survive each post.
  std::string h = item_bytes(1);
  item_header::next_item.set(h, record + 1);
  write_record(fx_, name(aropen_file_name), item::record_length, 1, h);
  if (item_fields.type == "L") return record;  // a load has no link record
  // Must pick the same owner as item_record_bytes, or the item would name one customer and be
  // listed under another.
  const int customer = item_fields.customer_rec >= 0 ? item_fields.customer_rec : item_fields.customer + 1;
  ItemLinks links = read_links(read_record(fx_, name(arolink_file_name), item_link::record_length, customer));
  append_item_link(links, record);
  write_record(fx_, name(arolink_file_name), item_link::record_length, customer, write_links(links));
  return record;
}

void Ledger::item(int record, const ItemSpec& item_fields) {
  write_record(fx_, name(aropen_file_name), item::record_length, record, item_record_bytes(item_fields));
}

void Ledger::item_header(const ItemHeaderSpec& header) {
  write_record(fx_, name(aropen_file_name), item::record_length, 1, item_header_bytes(header));
}

// With records = 100 the header says next_item 101 and the length becomes 100 whole records, so
// next_item_record() also gives 101. The header goes first; setting the length then extends the
// file behind it.
void Ledger::item_file_of(int records) {
  item_header({.next_item = records + 1, .prices = {}});
  PosixFileSystem fs = files_of(fx_);
  fs.open_record(name(aropen_file_name))->truncate(static_cast<std::uint64_t>(records) * item::record_length);
}

void Ledger::link_record(int customer_number, const LinkSlots& slots) {
  write_record(fx_, name(arolink_file_name), item_link::record_length, customer_number + 1,
               link_record_bytes(slots));
}

// The fd:: on the inner call is needed: unqualified, the name would find this member instead of
// the function that makes the bytes.
void Ledger::empty_link_record(int customer_number) {
  write_record(fx_, name(arolink_file_name), item_link::record_length, customer_number + 1,
               fd::empty_link_record());
}

void Ledger::link_file_as_is(std::string_view base, LinkKind kind, const std::vector<LinkSpec>& entries) {
  // The header takes the first record, so three entries fill records 2 to 4 and the next free one
  // is 3 + 2 = 5.
  std::string all = link_header(kind, static_cast<int>(entries.size()) + 2);
  for (const LinkSpec& e : entries) all += link_entry(kind, utf8_to_cp437(e.key), e.record);
  PosixFileSystem fs = files_of(fx_);
  auto f = fs.open_record(name(base));
  // Emptied first, so that a longer earlier file leaves no old entries after the new ones.
  f->truncate(0);
  f->write_at(0, all.data(), all.size());
}

namespace {
// Keys are compared as they are stored, in CP437 and fitted to the key width, not as the UTF-8 the
// test wrote. The sort is stable, so entries with equal keys keep the order the test gave them.
std::vector<LinkSpec> sorted(LinkKind kind, std::vector<LinkSpec> entries) {
  const auto width = static_cast<std::size_t>(link_format(kind).key_width);
  std::stable_sort(entries.begin(), entries.end(), [&](const LinkSpec& a, const LinkSpec& b) {
    return compare_link_keys(kind, fit(utf8_to_cp437(a.key), width), fit(utf8_to_cp437(b.key), width)) < 0;
  });
  return entries;
}
}  // namespace

void Ledger::id_link(std::vector<LinkSpec> entries) {
  link_file_as_is(custid_file_name, LinkKind::Id, sorted(LinkKind::Id, std::move(entries)));
}

void Ledger::name_link(std::vector<LinkSpec> entries) {
  link_file_as_is(cusname_file_name, LinkKind::Name, sorted(LinkKind::Name, std::move(entries)));
}

void Ledger::address_link(std::vector<LinkSpec> entries) {
  link_file_as_is(cusaddr_file_name, LinkKind::Name, sorted(LinkKind::Name, std::move(entries)));
}

void Ledger::products(const std::vector<ProductSpec>& list) {
  std::string all;
  for (const ProductSpec& p : list) {
    std::string r(product::record_length, ' ');
    product::product_code.set(r, p.code);
    product::product_taxable.set(r, p.taxable);
    product::product_name.set(r, utf8_to_cp437(p.name));
    for (std::size_t i = 0; i < 4; ++i) product::product_tax[i].set(r, p.tax[i]);
    all += r;
  }
  fx_.write_file(prodtabl_file_name, all);
}

void Ledger::state_tax(std::string_view text) {
  fx_.write_file(statetax_file_name, text);
}

void Ledger::vendor(int vendor_number, std::string_view vendor_name, std::string_view last_load) {
  std::string r(vendor::record_length, ' ');
  vendor::vendor_name.set(r, utf8_to_cp437(vendor_name));
  vendor::vendor_last_load.set(r, last_load);
  write_record(fx_, vendor_file_name, vendor::record_length, vendor_number + 1, r);
}

void Ledger::sort_file(std::string_view base, const std::vector<std::pair<int, std::string>>& entries) {
  std::string all;
  // Lines go out in the order given, with no sorting, so a test decides the order a reader meets.
  for (const auto& [record, key] : entries) all += sort_entry_line(record, key);
  PosixFileSystem fs = files_of(fx_);
  fs.write_text(name(base), all);
}

void Ledger::messages(const MessageLines& lines) {
  PosixFileSystem fs = files_of(fx_);
  write_messages(fs, lines);
}

std::string Ledger::item_bytes(int record) const {
  return read_record(fx_, name(aropen_file_name), item::record_length, record);
}

ItemLinks Ledger::links_of(int customer_number) const {
  return read_links(read_record(fx_, name(arolink_file_name), item_link::record_length, customer_number + 1));
}

// Goes by the file's length and not by the header's next_item, so the two can differ when a test
// sets the header itself. An empty file gives 0 + 1 = 1, raised to 2 to keep record 1 for the
// header; a partial record at the end is not counted.
int Ledger::next_item_record() const {
  PosixFileSystem fs = files_of(fx_);
  return std::max(item::first_record,
                  static_cast<int>(fs.length(name(aropen_file_name)) / item::record_length) + 1);
}

void ticket_entry_ledger(const DataDir& data, Ledger& ledger) {
  data.control();
  CustomerSpec c;
  c.name = "ADAMS";
  c.tank_size = 275;
  data.customer(1, c);
  // The spec is not reset between the first two customers, so BAKER also gets the 275-gallon tank;
  // the later ones start again from the defaults.
  c.name = "BAKER";
  c.tax_state = "NY";
  c.discount_terms = "2%";
  c.discount_days = "10";
  data.customer(2, c);
  c = {};
  c.name = "DIESEL DAN";
  c.fuel_type = "DIESEL";
  data.customer(3, c);
  c = {};
  c.name = "OIL SUPPLY";  // the customer numbered like vendor 4
  data.customer(4, c);
  // next_item 2 matches a file holding the header alone, so a test's first post lands in record 2
  // and keeps these prices.
  ledger.item_header({.next_item = 2, .prices = {.last_price_fuel = 1.099, .last_cost_fuel = 0.7}});
  ledger.state_tax("NY,.06\r\n");
}

}  // namespace fd::testing
