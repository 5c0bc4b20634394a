#include "programs/STREETIX/streetix.h"

#include <memory>
#include <string>

#include "common/frame.h"
#include "common/trap.h"
#include "lookup/link_rebuild.h"
#include "platform/failure.h"
#include "records/customer.h"
#include "records/links.h"

namespace fd {

namespace {

void delete_address_link(Context& ctx) {
  try {
    ctx.files().remove(ctx.data_drive + cusaddr_file_name);
  } catch (const Failure&) {
  }
}

// Each customer as it is sorted in, on row 12. The run reads no key, so nothing is
// presented in between; each line runs at least as far as the one before (the customer
// numbers grow, the texts have fixed widths), so the last line leaves the screen that
// all of them would.
void show_customers(Context& ctx, const CustomerBlock& customers) {
  if (customers.count() == 0) return;
  const int r = customers.last_record;
  const std::string rec(customers.record(r));
  ctx.locate(12, 2);
  ctx.print({i16(r - 1), " ", customer::client_name.get(rec), " ", customer::address_1.get(rec)});
}

}  // namespace

void streetix_main(Context& ctx) {
  CustomerBlock customers;
  step(ctx, [&] {
    ctx.own_program = "STREETIX";
    read_control(ctx);
    DataFile master(ctx.files(), ctx.data_drive + customer_file_name, customer::record_length);
    customers = read_customer_block(master);
  });
  step(ctx, [&] {
    draw_frame(ctx);
    ctx.at(2, 30, "CUSTOMER ADDRESS LINK ");
    ctx.at(5, 3, "LOADING FILES, Please Wait....");
  });
  std::unique_ptr<RecordFile> link;
  step(ctx, [&] {
    delete_address_link(ctx);
    link = ctx.files().open_record(ctx.data_drive + cusaddr_file_name);
  });
  step(ctx, [&] { show_customers(ctx, customers); });
  step(ctx, [&] {
    if (!link) return;
    const std::string bytes = build_address_link(customers);
    link->write_at(0, bytes.data(), bytes.size());
  });
  link.reset();
  chain_to(ctx, "CAREMENU");
}

}  // namespace fd
