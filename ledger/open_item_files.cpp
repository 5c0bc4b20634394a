/*
 * Keeps the item file and the customer link file in step: an append checks the limits, writes the
 * items, then the link record that lists them, then the header. The shared state is next_item_:
 * recount takes it from the file length, append moves it on, and the limit check and the removal
 * by slot read it. The caller holds the ItemLinks buffer and must have read it from the customer
 * record it passes back, since append and removal write that buffer whole.
 */
#include "ledger/open_item_files.h"

#include <algorithm>

namespace fd {

OpenItemFiles::OpenItemFiles(FileSystem& fs, std::string_view items_name, std::string_view links_name)
    : items_(fs, items_name, item::record_length), links_(fs, links_name, item_link::record_length) {
  recount();
}

void OpenItemFiles::recount() {
  // The next record of an empty file is below 2, and record 1 belongs to the header, so the first
  // item is held at 2.
  next_item_ = std::max(item::first_record, items_.next_record());
}

std::string OpenItemFiles::read_item(int record) {
  items_.read(record);
  return items_.buffer();
}

std::string OpenItemFiles::read_header() {
  return read_item(1);
}

void OpenItemFiles::write_header(const std::string& header) {
  items_.write(1, header);
}

void OpenItemFiles::ensure_header() {
  if (items_.next_record() < item::first_record) items_.write(1, new_item_header(item::first_record));
}

void OpenItemFiles::write_next_item() {
  ensure_header();
  std::string h = read_header();
  store_next_item(h, next_item_);
  write_header(h);
}

ItemLinks OpenItemFiles::read_customer_links(int customer_record) {
  links_.read(customer_record);
  return read_links(links_.buffer());
}

void OpenItemFiles::write_customer_links(int customer_record, const ItemLinks& links) {
  links_.write(customer_record, write_links(links));
}

std::string OpenItemFiles::refusal(const ItemLinks* links, int count) const {
  int record = next_item_;
  // Walks the records the items would take and steps over the unreachable one: two items from 8223
  // take 8223 and 8225.
  for (int i = 0; i < count; ++i, ++record) {
    if (record == item::unreachable_record) ++record;
    if (record > item::last_record) return item_refusal::file_full;
  }
  if (links && links->last_slot + count > item_link::slots) return item_refusal::customer_full;
  return {};
}

AppendItemsResult OpenItemFiles::append(const std::vector<std::string>& items, ItemLinks* links,
                                        int customer_record, const HeaderUpdate& update) {
  if (std::string why = refusal(links, static_cast<int>(items.size())); !why.empty()) return {{}, why};
  if (items.empty()) return {};
  ensure_header();
  AppendItemsResult done;
  int record = next_item_;
  for (const std::string& item : items) {
    if (record == item::unreachable_record) items_.write(record++, removed_item(new_item_record()));
    items_.write(record, item);
    notify(WriteStep::item);
    done.item_records.push_back(record++);
  }
  // Moved on before the link record and the header are written, so after a failure there a later
  // append does not overwrite the new items.
  next_item_ = record;
  if (links) {
    for (int r : done.item_records) append_item_link(*links, r);
    write_customer_links(customer_record, *links);
    notify(WriteStep::link_record);
  }
  std::string h = read_header();
  if (update) update(h);
  // Stored after the update, so whatever the update did to the header, next_item is the count kept
  // here.
  store_next_item(h, next_item_);
  write_header(h);
  notify(WriteStep::header);
  return done;
}

namespace {
AppendResult first_of(const AppendItemsResult& r) {
  return {r.ok() ? r.item_records.front() : 0, r.refusal};
}
}  // namespace

AppendResult OpenItemFiles::append_item(const std::string& item, ItemLinks& links, int customer_record,
                                        const HeaderUpdate& update) {
  return first_of(append({item}, &links, customer_record, update));
}

AppendItemsResult OpenItemFiles::append_items(const std::vector<std::string>& items, ItemLinks& links,
                                              int customer_record, const HeaderUpdate& update) {
  return append(items, &links, customer_record, update);
}

AppendResult OpenItemFiles::append_load(const std::string& item, const HeaderUpdate& update) {
  return first_of(append({item}, nullptr, 0, update));
}

void OpenItemFiles::change_item(int record, const std::string& item) {
  items_.write(record, item);
  notify(WriteStep::item);
}

double OpenItemFiles::remove_item(int record) {
  std::string it = read_item(record);
  // Taken before the rewrite, because removed_item clears the amount.
  double total = item_total(it);
  items_.write(record, removed_item(it));
  return total;
}

double OpenItemFiles::remove_item(int customer_record, ItemLinks& links, int slot) {
  double total = 0;
  int record = links.item_slots[slot];
  // A slot that names no item, such as 9999 in a file of 10 records, is still taken off the list,
  // with a total of 0 and no item record written.
  if (usable_item_slot(record, next_item_)) total = remove_item(record);
  remove_item_link(links, slot);
  write_customer_links(customer_record, links);
  return total;
}

}  // namespace fd
