#include "lookup/truck_load.h"

#include "common/data_lock.h"
#include "common/trap.h"
#include "records/tables.h"

namespace fd {

std::string post_truck_load(Context& ctx, OpenItemFiles& items, const std::string& load_item,
                            const TruckLoadPosting& load) {
  // Each under the lock, which a failure's message never keeps held while it waits.
  std::string refusal;
  bool posted = false;
  step(ctx, [&] {
    PostingLock held(ctx);
    items.recount();
    AppendResult r = items.append_load(load_item);
    refusal = r.refusal;
    posted = r.ok();
  });
  if (posted)
    step(ctx, [&] {
      PostingLock held(ctx);
      append_payable(ctx.files(), load.vendor_record, load.ticket, load.date, load.amount);
    });
  return refusal;
}

}  // namespace fd
