// Filing and removing link entries. The files are kept as the old record-by-record
// shifting left them, but the entries after the position are moved in one read and one
// write instead of a read and a write per entry.
#include <algorithm>
#include <cmath>
#include <string>

#include "lookup/namrtn.h"
#include "records/fields.h"

namespace fd {

namespace {

enum class Purpose { Filing, Removing };

// The next free record: for the ID link the header's value when it is plausible, else
// the file length; for the name links the file length (whole records when filing,
// rounded when removing). Past the ID link's header only removal sentinels (customer
// record 0) belong; an entry found there is a customer a short header left out, and is
// counted again rather than written over.
int next_free(DataFile& file, LinkKind kind, Purpose purpose) {
  const LinkFormat f = link_format(kind);
  const double per_length = static_cast<double>(file.length()) / f.record_length;
  if (kind == LinkKind::Id) {
    file.read(1);
    int n = Int16Field{f.record_offset}.get(file.buffer());
    if (n < 2 || n > per_length + 1) n = static_cast<int>(std::floor(per_length)) + 1;
    const int whole = static_cast<int>(std::floor(per_length));
    int last_entry = n - 1;
    for (int r = n; r <= whole; ++r) {
      file.read(r);
      if (Int16Field{f.record_offset}.get(file.buffer()) != 0) last_entry = r;
    }
    return last_entry + 1;
  }
  if (purpose == Purpose::Filing) return static_cast<int>(std::floor(per_length)) + 1;
  return static_cast<int>(std::nearbyint(per_length + 1));
}

std::string prepared_key(LinkKind kind, std::string_view key) {
  return fit(key, static_cast<std::size_t>(link_format(kind).key_width));
}

// Entries 2..n-1 in one piece.
std::string read_entries(DataFile& file, int n) {
  const auto len = static_cast<std::size_t>(file.record_length());
  std::string block(static_cast<std::size_t>(n - 2) * len, '\0');
  if (!block.empty()) file.file().read_at(len, block.data(), block.size());
  return block;
}

void write_at_record(DataFile& file, int record, const std::string& bytes) {
  if (bytes.empty()) return;
  const auto len = static_cast<std::uint64_t>(file.record_length());
  file.file().write_at(static_cast<std::uint64_t>(record - 1) * len, bytes.data(), bytes.size());
}

void set_header(DataFile& file, LinkKind kind, int next) {
  file.read(1);
  Int16Field{link_format(kind).record_offset}.set(file.buffer(), next);
  file.write(1);
}

}  // namespace

void file_entry(DataFile& file, LinkKind kind, std::string_view key, int customer_record) {
  const LinkFormat f = link_format(kind);
  const std::string new_key = prepared_key(kind, key);
  const std::string entry = link_entry(kind, new_key, customer_record);
  const int n = next_free(file, kind, Purpose::Filing);
  if (n < 2) {
    file.write(2, entry);
    file.write(1, link_header(kind, 3));
    return;
  }
  const auto len = static_cast<std::size_t>(f.record_length);
  const std::string block = read_entries(file, n);
  const std::size_t count = block.size() / len;
  // From the end, the first entry whose key does not sort after the new one.
  std::size_t pos = count;
  while (pos > 0) {
    std::string_view k(block.data() + (pos - 1) * len, static_cast<std::size_t>(f.key_width));
    if (compare_link_keys(kind, k, new_key) <= 0) break;
    --pos;
  }
  // Entries pos.. move up one record; the new entry takes record pos + 2.
  const std::string moved = entry + block.substr(pos * len);
  if (kind == LinkKind::Id && pos < count) {
    // The ID link's filing and removal trust the header's count: written after the shift,
    // an interruption between the two would leave the last entry beyond the count, where
    // the next filing overwrites it. So the last entry is copied to the new end and
    // counted first; an interruption then leaves that customer listed twice, which every
    // reader takes as once, never missing.
    write_at_record(file, n, moved.substr(moved.size() - len));
    set_header(file, kind, n + 1);
    write_at_record(file, static_cast<int>(pos) + 2, moved.substr(0, moved.size() - len));
    return;
  }
  write_at_record(file, static_cast<int>(pos) + 2, moved);
  set_header(file, kind, n + 1);
}

namespace {

std::string_view key_at(const std::string& block, std::size_t i, const LinkFormat& f) {
  return std::string_view(block.data() + i * static_cast<std::size_t>(f.record_length),
                          static_cast<std::size_t>(f.key_width));
}

// Closes up entry i of entries 2..n-1 and puts the sentinel where the order wants it:
// at the end, unless keys above "~" (CP437 letters) follow, which it must precede. The
// header leaves out only a sentinel that ended last: one among the entries stays
// counted, so the entries after it do too.
void remove_at(DataFile& file, LinkKind kind, const std::string& block, std::size_t i, int n) {
  const LinkFormat f = link_format(kind);
  const auto len = static_cast<std::size_t>(f.record_length);
  const std::size_t count = block.size() / len;
  const std::string sentinel = link_entry(kind, sentinel_key(kind), 0);
  const std::string sentinel_k = sentinel.substr(0, static_cast<std::size_t>(f.key_width));
  std::string rest = block.substr(0, i * len) + block.substr((i + 1) * len);
  std::size_t p = 0;
  while (p < count - 1 && compare_link_keys(kind, key_at(rest, p, f), sentinel_k) <= 0) ++p;
  rest.insert(p * len, sentinel);
  const std::size_t from = std::min(i, p);
  write_at_record(file, static_cast<int>(from) + 2, rest.substr(from * len));
  set_header(file, kind, p == count - 1 ? n - 1 : n);
}

// The stored key agrees with `key` as far as its text goes (trailing blanks cut).
bool agrees_as_far_as_stored(LinkKind kind, std::string_view stored, std::string_view key) {
  std::size_t end = stored.size();
  while (end > 0 && (stored[end - 1] == ' ' || (kind == LinkKind::Id && stored[end - 1] == '\0'))) --end;
  return compare_link_keys(kind, stored.substr(0, end), key.substr(0, end)) == 0;
}

// Index of the entry of `customer_record` with `key` among entries 2..n-1, or count.
std::size_t find_customer_entry(const std::string& block, LinkKind kind, const std::string& key,
                                int customer_record, bool as_far_as_stored) {
  const LinkFormat f = link_format(kind);
  const auto len = static_cast<std::size_t>(f.record_length);
  const std::size_t count = block.size() / len;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string entry = block.substr(i * len, len);
    if (Int16Field{f.record_offset}.get(entry) != customer_record) continue;
    const std::string_view k = key_at(block, i, f);
    if (as_far_as_stored ? agrees_as_far_as_stored(kind, k, key) : compare_link_keys(kind, k, key) == 0)
      return i;
  }
  return count;
}

}  // namespace

void unfile_entry(DataFile& file, LinkKind kind, std::string_view key) {
  const LinkFormat f = link_format(kind);
  const std::string old_key = prepared_key(kind, key);
  const int n = next_free(file, kind, Purpose::Removing);
  if (n < 2) return;
  const std::string block = read_entries(file, n);
  const std::size_t count = block.size() / static_cast<std::size_t>(f.record_length);
  std::size_t i = 0;
  while (i < count && compare_link_keys(kind, key_at(block, i, f), old_key) != 0) ++i;
  if (i == count) return;
  remove_at(file, kind, block, i, n);
}

bool unfile_customer_entry(DataFile& file, LinkKind kind, std::string_view key, int customer_record,
                           bool as_far_as_stored) {
  const int n = next_free(file, kind, Purpose::Removing);
  if (n < 2) return false;
  const std::string block = read_entries(file, n);
  const std::size_t i = find_customer_entry(block, kind, prepared_key(kind, key), customer_record, as_far_as_stored);
  if (i == block.size() / static_cast<std::size_t>(file.record_length())) return false;
  remove_at(file, kind, block, i, n);
  return true;
}

bool has_customer_entry(DataFile& file, LinkKind kind, std::string_view key, int customer_record) {
  const int n = next_free(file, kind, Purpose::Removing);
  if (n < 2) return false;
  const std::string block = read_entries(file, n);
  return find_customer_entry(block, kind, prepared_key(kind, key), customer_record, false) <
         block.size() / static_cast<std::size_t>(file.record_length());
}

int unfile_entries_from(DataFile& file, LinkKind kind, int first_record) {
  const LinkFormat f = link_format(kind);
  const auto len = static_cast<std::size_t>(f.record_length);
  int removed = 0;
  for (;;) {
    const int n = next_free(file, kind, Purpose::Removing);
    if (n < 2) return removed;
    const std::string block = read_entries(file, n);
    const std::size_t count = block.size() / len;
    std::size_t i = 0;
    while (i < count && Int16Field{f.record_offset}.get(block.substr(i * len, len)) < first_record) ++i;
    if (i == count) return removed;
    remove_at(file, kind, block, i, n);
    ++removed;
  }
}

void file_id(Context& ctx, std::string_view key, int customer_record) {
  DataFile file(ctx.files(), ctx.settings.data_drive + custid_file_name, id_link::record_length);
  file_entry(file, LinkKind::Id, key, customer_record);
}

void unfile_id(Context& ctx, std::string_view key) {
  DataFile file(ctx.files(), ctx.settings.data_drive + custid_file_name, id_link::record_length);
  unfile_entry(file, LinkKind::Id, key);
}

void file_link(Context& ctx, const std::string& link_file, std::string_view key, int customer_record) {
  DataFile file(ctx.files(), ctx.settings.data_drive + link_file, name_link::record_length);
  file_entry(file, LinkKind::Name, key, customer_record);
}

void unfile_link(Context& ctx, const std::string& link_file, std::string_view key) {
  DataFile file(ctx.files(), ctx.settings.data_drive + link_file, name_link::record_length);
  unfile_entry(file, LinkKind::Name, key);
}

}  // namespace fd
