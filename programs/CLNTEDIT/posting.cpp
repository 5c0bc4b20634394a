#include "programs/CLNTEDIT/posting.h"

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

void post(Context& ctx, CustomerFiles& files, const Form& form, LinkedKeys& linked, int& next_free) {
  const std::string& master = form.master;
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
    files.write_customer(ctx.current_record);
    if (form.name_edited) sync_name(ctx, master, linked);
    sync_id(ctx, master, linked), sync_address(ctx, master, linked);
  }
}

}  // namespace fd::clntedit
