#include "programs/STREETIX/streetix.h"

#include <string>

#include "common/file_replace.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "lookup/link_rebuild.h"
#include "lookup/namrtn.h"
#include "programs/STREETIX/messages.h"
#include "records/customer.h"
#include "records/links.h"

namespace fd {

namespace {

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

struct Streetix {
  Context& ctx;
  CustomerBlock customers;
  bool have_customers = false;

  // The master is read before the frame is drawn, as the tables are sized from it.
  explicit Streetix(Context& c) : ctx(c) {
    have_customers = customer_master_exists(ctx);
    if (have_customers) {
      CustomerFiles files = open_customer_files(ctx);
      customers = read_customer_block(files.master());
    }
  }

  void run() {
    step(ctx, [&] {
      draw_frame(ctx);
      ctx.at(2, 30, "CUSTOMER ADDRESS LINK ");
      ctx.at(5, 3, "LOADING FILES, Please Wait....");
    });
    if (!have_customers) {
      // Nothing is written: a run in the wrong directory must not leave empty files.
      leave_without_customer_file(ctx, "CAREMENU");
    }
    step(ctx, [&] { show_customers(ctx, customers); });
    bool written = false;
    step(ctx, [&] {
      // The old link stays until the new one is whole.
      replace_whole_file(ctx, ctx.settings.data_drive + cusaddr_file_name, build_address_link(customers));
      written = true;
    });
    if (written) {
      ctx.at(20, 3, streetix::rebuilt_message(customers.count()));
      ctx.keyboard().hold(last_message_hold_ms);
    }
    chain_to(ctx, "CAREMENU");
  }
};

}  // namespace

void streetix_main(Context& ctx) {
  run_dialogue<Streetix>(ctx, {.own_name = "STREETIX", .writes_data = true, .how = StartUp::control_only});
}

}  // namespace fd
