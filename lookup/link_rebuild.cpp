/*
 * Computes whole link files as strings from one block of customer records; writing them out is
 * left to the caller. Both builders sort record indices rather than records, then append each key
 * with its customer record number as a fixed-length entry behind a header. The name link is sorted
 * in nine groups that are joined in order, the address link in one pass.
 */
#include "lookup/link_rebuild.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "records/customer.h"
#include "records/links.h"

namespace fd {

namespace {

constexpr std::size_t customer_length = customer::record_length;
constexpr std::size_t entry_length = name_link::record_length;

// Low byte first: 258 is appended as 02 01. The link entries rely on these exact two bytes.
void put_int16(std::string& out, int v) {
  auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

// Indices of `keys` (each `width` bytes at a given offset of its record) in ascending
// byte order, equal keys in their original order.
template <class KeyOf>
std::vector<int> stable_order(int count, KeyOf key_of, std::size_t width) {
  std::vector<int> order(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return std::memcmp(key_of(a), key_of(b), width) < 0; });
  return order;
}

}  // namespace

std::string_view CustomerBlock::record(int r) const {
  // The block starts at record 2, so record 2 lies at offset 0 and record 5 at three record
  // lengths.
  return std::string_view(bytes).substr(static_cast<std::size_t>(r - 2) * customer_length, customer_length);
}

CustomerBlock read_customer_block(DataFile& master) {
  CustomerBlock block;
  // The division drops a partial record at the end of the file; the read then starts one record
  // in, past the header.
  block.last_record = static_cast<int>(master.length() / customer_length);
  if (block.count() > 0) {
    block.bytes.resize(static_cast<std::size_t>(block.count()) * customer_length);
    master.file().read_at(customer_length, block.bytes.data(), block.bytes.size());
  }
  return block;
}

int name_work_file(unsigned char first_char) {
  static constexpr unsigned char boundaries[] = {'C', 'F', 'I', 'L', 'O', 'R', 'U', 'X', '~'};
  // A boundary belongs to the next group: "B" gives 1, "C" gives 2. Anything below "C", blanks and
  // digits included, also gives 1, and lower case letters give 9.
  for (int k = 0; k < 9; ++k)
    if (boundaries[k] > first_char) return k + 1;
  return 9;
}

// Each group covers a range of first bytes wholly below the next one's, so joining the sorted
// groups gives the same order as one sort of all the names.
NameLinkFiles build_name_link(const CustomerBlock& customers) {
  const auto name_at = static_cast<std::size_t>(customer::client_name.offset);
  const auto key_width = static_cast<std::size_t>(name_link::key_width);
  std::array<std::vector<int>, 10> members;  // customer records per work file, in record order
  for (int r = 2; r <= customers.last_record; ++r)
    members[static_cast<std::size_t>(
                name_work_file(static_cast<unsigned char>(customers.record(r)[name_at])))]
        .push_back(r);

  NameLinkFiles out;
  std::size_t entries = 0;
  for (int k = 1; k <= 9; ++k) {
    const std::vector<int>& recs = members[static_cast<std::size_t>(k)];
    auto key_of = [&](int i) { return customers.record(recs[static_cast<std::size_t>(i)]).data() + name_at; };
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
  // Three entries fill records 2 to 4, so the header says 5.
  put_int16(out.link, static_cast<int>(entries) + 2);
  for (int k = 1; k <= 9; ++k) out.link += out.work[static_cast<std::size_t>(k)];
  return out;
}

std::string build_address_link(const CustomerBlock& customers) {
  constexpr std::size_t short_key = 10;
  const auto address_at = static_cast<std::size_t>(customer::address_1.offset);
  const int count = customers.count();
  auto key_of = [&](int i) { return customers.record(i + 2).data() + address_at; };
  std::string link;
  link.reserve(static_cast<std::size_t>(count + 1) * entry_length);
  std::string header;
  put_int16(header, count + 2);
  link += fit(header, static_cast<std::size_t>(name_link::key_width));
  put_int16(link, count + 2);
  // Only the ten stored characters are compared. Addresses that first differ later count as equal
  // and stay in record order.
  for (int i : stable_order(count, key_of, short_key)) {
    link.append(key_of(i), short_key);
    link.append(static_cast<std::size_t>(name_link::key_width) - short_key, ' ');
    put_int16(link, i + 2);
  }
  return link;
}

}  // namespace fd
