/*
 * Builds complete file images in memory and returns them as strings of bytes; writing them to disk
 * is left to the caller. The three link file functions share one path: the header is made from the
 * number of entries, then the entries are sorted and appended behind it. The other functions fill
 * records through the shared field layouts.
 */
#include "tools/makedemo/writers.h"

#include <algorithm>

#include "records/open_items.h"

namespace fd::makedemo {

namespace {

std::string link_file(LinkKind kind, std::vector<LinkEntry> entries, std::string header) {
  // The sort must be stable, so that entries with equal keys keep the order the caller gave them.
  std::stable_sort(entries.begin(), entries.end(), [kind](const LinkEntry& a, const LinkEntry& b) {
    return compare_link_keys(kind, a.key, b.key) < 0;
  });
  std::string out = std::move(header);
  out.reserve(static_cast<std::size_t>(link_format(kind).record_length) * (entries.size() + 1));
  for (const LinkEntry& e : entries) {
    std::string key = e.key;
    std::replace(key.begin(), key.end(), '\0', ' ');  // as the filing stores a typed key
    out += link_entry(kind, key, e.record);
  }
  return out;
}

// The header is record 1 and the entries fill records 2 to n + 1, so three entries give 5 and an
// empty list gives 2.
int next_free(const std::vector<LinkEntry>& entries) {
  return static_cast<int>(entries.size()) + 2;
}

}  // namespace

std::string id_link_file(std::vector<LinkEntry> entries) {
  // The header has to be made before the entries are moved away, because its number comes from
  // their count.
  std::string header = link_header(LinkKind::Id, next_free(entries));
  return link_file(LinkKind::Id, std::move(entries), std::move(header));
}

std::string name_link_file(std::vector<LinkEntry> entries) {
  std::string header = link_header(LinkKind::Name, next_free(entries));
  return link_file(LinkKind::Name, std::move(entries), std::move(header));
}

std::string address_link_file(std::vector<LinkEntry> entries) {
  std::string header = link_header(LinkKind::Name, next_free(entries));
  // The number goes over the start of the blank key field as well, so with three entries the
  // header holds 5 in both places.
  Int16Field{name_link::key.offset}.set(header, next_free(entries));
  return link_file(LinkKind::Name, std::move(entries), std::move(header));
}

// The count must be zero or more, since it is cast to an unsigned size; zero gives an empty file.
std::string customer_link_file(int records) {
  std::string out;
  out.reserve(static_cast<std::size_t>(item_link::record_length) * static_cast<std::size_t>(records));
  for (int r = 0; r < records; ++r) out += empty_link_record();
  return out;
}

std::string open_item_file(const RememberedPrices& p) {
  std::string rec = new_item_header(item::first_record);
  write_remembered_prices(rec, p);
  return rec;
}

std::string product_file(const std::vector<Product>& products) {
  std::string out;
  for (const Product& p : products) {
    // Starting from spaces leaves bytes that no field covers blank.
    std::string rec(product::record_length, ' ');
    product::product_code.set(rec, p.product_code);
    product::product_taxable.set(rec, p.product_taxable);
    product::product_name.set(rec, p.product_name);
    for (std::size_t i = 0; i < product::product_tax.size(); ++i) product::product_tax[i].set(rec, p.tax[i]);
    out += rec;
  }
  return out;
}

}  // namespace fd::makedemo
