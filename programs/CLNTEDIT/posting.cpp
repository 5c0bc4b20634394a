#include "programs/CLNTEDIT/posting.h"

#include "common/keep.h"
#include "lookup/customer_add.h"
#include "lookup/namrtn.h"
#include "records/links.h"
#include "records/open_items.h"

namespace fd::clntedit {

namespace {

// Each customer has one entry per link, under the key the record holds: the old
// entry (of this record only) goes, the new one is filed.
// With `on_change` an unchanged key is left as it stands, filed or not.
void relink(Context& ctx, const char* file_name, LinkKind kind, std::string& filed, const std::string& now,
            bool on_change, bool as_far_as_stored = false) {
  if (on_change && !filed.empty() && filed == now) return;
  DataFile link(ctx.files(), ctx.settings.data_drive + file_name, link_format(kind).record_length);
  const int r = ctx.current_record;
  if (!filed.empty() && filed == now && has_customer_entry(link, kind, now, r)) return;
  if (!filed.empty()) unfile_customer_entry(link, kind, filed, r, as_far_as_stored);
  if (!has_customer_entry(link, kind, now, r)) file_entry(link, kind, now, r);
  filed = now;
}

// The name is filed again when item 1 was edited (an entry found missing is filed
// again); the ID and the address only when they changed.
void sync_name(Context& ctx, const std::string& master, LinkedKeys& linked) {
  relink(ctx, cusname_file_name, LinkKind::Name, linked.name, customer::client_name.get(master), false);
}
void sync_id(Context& ctx, const std::string& master, LinkedKeys& linked) {
  relink(ctx, custid_file_name, LinkKind::Id, linked.id, customer::customer_id.get(master), true);
}
void sync_address(Context& ctx, const std::string& master, LinkedKeys& linked) {
  relink(ctx, cusaddr_file_name, LinkKind::Name, linked.address, customer::address_1.get(master), true, true);
}

}  // namespace

void write_header(CustomerFiles& files, int next_free) {
  files.master().write(1, customer_header_record(next_free));
}

namespace {

std::string stored_record(DataFile& file, int record) {
  const Keep<std::string> mine(file.buffer());
  file.read(record);
  return file.buffer();
}

// The form's own annex fields; the rest of the annex is the postings' and the ageing's.
constexpr TextField form_annex_fields[] = {annex::comments_2, annex::comments_3, annex::discount_terms,
                                           annex::discount_days, annex::contract_expiry};

// Written over the stored records: the form's changes to what was shown. Dates a posting
// moved since are kept; the annex takes only the fields the form keys, where changed.
void merge_with_stored(CustomerFiles& files, int record, const ShownRecords& shown) {
  const std::string stored = stored_record(files.master(), record);
  std::string& master = files.record();
  for (const TextField& date : {customer::last_delivery, customer::last_paid})
    if (date.get(stored) != date.get(shown.master)) date.set(master, date.get(stored));
  std::string annex = stored_record(files.annex(), record);
  for (const TextField& f : form_annex_fields)
    if (f.get(files.annex_record()) != f.get(shown.annex)) f.set(annex, f.get(files.annex_record()));
  files.annex_record() = annex;
}

}  // namespace

std::string stored_master(CustomerFiles& files, int record) {
  return stored_record(files.master(), record);
}

bool post(Context& ctx, CustomerFiles& files, const Form& form, LinkedKeys& linked, int& next_free,
          const ShownRecords& shown) {
  const std::string& master = form.master;
  if (!form.adding && stored_master(files, ctx.current_record) != shown.save_over) return false;
  if (form.adding) {
    // The file's next record, written now for the first time and counted by its last
    // write, when everything else of it is in place (append_customer). Every program
    // keeps the item links in the current directory, whatever the data drive.
    DataFile links(ctx.files(), arolink_file_name, item_link::record_length);
    next_free = append_customer(ctx, files, links, decode_customer(master), decode_annex(form.annex)) + 1;
    linked.name = customer::client_name.get(master);
    linked.id = customer::customer_id.get(master);
    linked.address = customer::address_1.get(master);
  } else {
    merge_with_stored(files, ctx.current_record, shown);
    files.write_customer(ctx.current_record);
    if (form.name_edited) sync_name(ctx, master, linked);
    sync_id(ctx, master, linked), sync_address(ctx, master, linked);
  }
  return true;
}

}  // namespace fd::clntedit
