#include "lookup/customer_add.h"

#include <algorithm>
#include <cstdint>

#include "lookup/namrtn.h"
#include "platform/failure.h"
#include "records/links.h"
#include "records/open_items.h"

namespace fd {

namespace {

struct LinkOfField {
  const char* file_name;
  LinkKind kind;
  TextField field;
};

const LinkOfField customer_links[] = {{cusname_file_name, LinkKind::Name, customer::client_name},
                                      {cusaddr_file_name, LinkKind::Name, customer::address_1},
                                      {custid_file_name, LinkKind::Id, customer::customer_id}};

// Records 1 to `record` in one write: the header holding record + 1, the records in
// between as they stand, the new record last.
void write_counted(DataFile& master, int record, const std::string& bytes) {
  const auto len = static_cast<std::size_t>(customer::record_length);
  const std::uint64_t length_before = master.length();
  std::string old_header(len, '\0');
  master.file().read_at(0, old_header.data(), len);
  std::string between(static_cast<std::size_t>(record - 2) * len, '\0');
  if (!between.empty()) master.file().read_at(len, between.data(), between.size());
  const std::string all = customer_header_record(record + 1) + between + bytes;
  try {
    master.file().write_at(0, all.data(), all.size());
  } catch (const Failure&) {
    // A disk that fills up part of the way may have taken the header and not the
    // record: the header goes back to what it said.
    if (master.length() == length_before && length_before >= len) {
      try {
        master.file().write_at(0, old_header.data(), len);
      } catch (const Failure&) {
      }
    }
    throw;
  }
  master.buffer() = bytes;
}

}  // namespace

int append_customer(Context& ctx, CustomerFiles& customers, DataFile& item_links,
                    const CustomerMaster& new_customer, const Annex& annex_value) {
  const std::string master = encode(new_customer);
  const std::string annex = encode(annex_value);
  const int record = std::max(2, customers.next_customer_record());
  customers.annex().write(record, annex);
  customers.annex_record() = annex;
  item_links.write(record, empty_link_record());
  for (const LinkOfField& l : customer_links) {
    DataFile file(ctx.files(), ctx.settings.data_drive + l.file_name, link_format(l.kind).record_length);
    unfile_entries_from(file, l.kind, record);
    file_entry(file, l.kind, l.field.get(master), record);
  }
  write_counted(customers.master(), record, master);
  ctx.current_record = record;
  return record;
}

}  // namespace fd
