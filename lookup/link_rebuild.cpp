/*
 * Reads the customer master into one memory block and computes from it the full bytes of the name
 * and address links, returned as strings. Both builders sort indices rather than records:
 * stable_order gets a function that points to each key inside the block, and the entries are then
 * written out as key plus record number. Names are first split into nine ranges by first byte and
 * each range is sorted on its own. The block must stay alive while its keys or record views are in
 * use.
 */
#include "lookup/link_rebuild.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "records/customer.h"
#include "records/links.h"

namespace fd {

namespace {

constexpr std::size_t customer_length = customer::record_length;
constexpr std::size_t entry_length = name_link::record_length;

// Low byte first whatever the host's byte order: 300 becomes 2C 01.
void put_int16(std::string& out, int v) {
  auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

// Indices 0..count-1 of keys (each `width` bytes, key_of(i) their first) in ascending
// byte order, equal keys in their original order. Each key's first sixteen bytes are
// taken once as two numbers, so most comparisons are of numbers; the index breaks ties,
// which makes the order total and the same as a stable sort's.
template <class KeyOf>
std::vector<int> stable_order(int count, KeyOf key_of, std::size_t width) {
  struct Entry {
    std::uint64_t head[2];
    int index;
  };
  constexpr std::size_t head_width = sizeof(Entry::head);
  const std::size_t in_head = std::min(width, head_width);
  std::vector<Entry> entries(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto* key = reinterpret_cast<const unsigned char*>(key_of(i));
    Entry& e = entries[static_cast<std::size_t>(i)];
    for (std::size_t w = 0; w < 2; ++w) {
      std::uint64_t v = 0;
      // The first byte lands in the highest position, so comparing the numbers orders keys as
      // unsigned bytes do. Bytes past the width count as zero: a 10-byte key fills the second
      // number with key[8], key[9] and six zeros.
      for (std::size_t b = w * 8; b < w * 8 + 8; ++b) v = (v << 8) | (b < in_head ? key[b] : 0u);
      e.head[w] = v;
    }
    e.index = i;
  }
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    if (width > head_width) {
      const int rest = std::memcmp(key_of(a.index) + head_width, key_of(b.index) + head_width, width - head_width);
      if (rest != 0) return rest < 0;
    }
    return a.index < b.index;
  });
  std::vector<int> order(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].index;
  return order;
}

// Record r's bytes without the checks of a view: r is 2..last_record here.
const char* record_at(const CustomerBlock& customers, int r) {
  return customers.bytes.get() + static_cast<std::size_t>(r - 2) * customer_length;
}

}  // namespace

// The view points into the block and is valid only as long as the block is.
std::string_view CustomerBlock::record(int r) const {
  return std::string_view(bytes.get() + static_cast<std::size_t>(r - 2) * customer_length, customer_length);
}

CustomerBlock read_customer_block(DataFile& master) {
  CustomerBlock block;
  // Whole-number division drops a partial record at the end: a length of 5.5 records gives
  // last_record 5 and four customers.
  block.last_record = static_cast<int>(master.length() / customer_length);
  if (block.count() > 0) {
    // Not cleared first: the read fills every byte, or fails.
    const std::size_t size = static_cast<std::size_t>(block.count()) * customer_length;
    block.bytes.reset(new char[size]);
    // Starting one record length in skips record 1, so record 2 sits at offset 0 of the block.
    master.file().read_at(customer_length, block.bytes.get(), size);
  }
  return block;
}

// A boundary letter belongs to the range after it: "B" gives 1, "C" gives 2. The byte is unsigned
// so that values from 0x80 up reach 9.
int name_work_file(unsigned char first_char) {
  static constexpr unsigned char boundaries[] = {'C', 'F', 'I', 'L', 'O', 'R', 'U', 'X', '~'};
  for (int k = 0; k < 9; ++k)
    if (boundaries[k] > first_char) return k + 1;
  return 9;
}

NameLinkFiles build_name_link(const CustomerBlock& customers) {
  const auto name_at = static_cast<std::size_t>(customer::client_name.offset);
  const auto key_width = static_cast<std::size_t>(name_link::key_width);
  std::array<std::vector<int>, 10> members;  // customer records per work file, in record order
  for (int r = 2; r <= customers.last_record; ++r)
    members[static_cast<std::size_t>(name_work_file(static_cast<unsigned char>(record_at(customers, r)[name_at])))]
        .push_back(r);

  NameLinkFiles out;
  std::size_t entries = 0;
  for (int k = 1; k <= 9; ++k) {
    const std::vector<int>& recs = members[static_cast<std::size_t>(k)];
    auto key_of = [&](int i) { return record_at(customers, recs[static_cast<std::size_t>(i)]) + name_at; };
    std::string& work = out.work[static_cast<std::size_t>(k)];
    work.reserve(recs.size() * entry_length);
    for (int i : stable_order(static_cast<int>(recs.size()), key_of, key_width)) {
      work.append(key_of(i), key_width);
      put_int16(work, recs[static_cast<std::size_t>(i)]);
    }
    entries += recs.size();
  }
  out.link.reserve((entries + 1) * entry_length);
  out.link.append(key_width, ' ');
  // Record 1 is the header, so three entries take records 2 to 4 and the next free is 5.
  put_int16(out.link, static_cast<int>(entries) + 2);
  // The ranges ascend without overlapping, so joining the sorted pieces gives one sorted link
  // without a merge.
  for (int k = 1; k <= 9; ++k) out.link += out.work[static_cast<std::size_t>(k)];
  return out;
}

std::string build_address_link(const CustomerBlock& customers) {
  constexpr std::size_t short_key = 10;
  const auto address_at = static_cast<std::size_t>(customer::address_1.offset);
  const int count = customers.count();
  auto key_of = [&](int i) { return record_at(customers, i + 2) + address_at; };
  std::string link;
  link.reserve(static_cast<std::size_t>(count + 1) * entry_length);
  std::string header;
  put_int16(header, count + 2);
  link += fit(header, static_cast<std::size_t>(name_link::key_width));
  put_int16(link, count + 2);
  // Only the stored ten bytes are compared, so "12 MAIN ST" and "12 MAIN STREET" tie and stay in
  // record order.
  for (int i : stable_order(count, key_of, short_key)) {
    link.append(key_of(i), short_key);
    link.append(static_cast<std::size_t>(name_link::key_width) - short_key, ' ');
    put_int16(link, i + 2);
  }
  return link;
}

}  // namespace fd
