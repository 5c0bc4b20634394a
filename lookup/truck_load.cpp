#include "lookup/truck_load.h"

#include <optional>
#include <stdexcept>

#include "common/data_lock.h"
#include "records/tables.h"

namespace fd {

PostResult post_truck_load(FileSystem& fs, Posting& posting, const TruckLoadPosting& load,
                           const std::function<void(const PostResult&)>& item_posted) {
  // Item and payable under one hold of the lock the posting takes (nothing for a program
  // holding it for its whole run), so no other terminal sees the load without its payable.
  std::optional<PostingLock> held;
  if (Context* ctx = posting.lock_context()) held.emplace(*ctx);
  PostResult r;
  if (load.vendor_links) {
    r = posting.post_items(load.items, *load.vendor_links, load.vendor_record, load.header, {});
  } else {
    if (load.items.size() != 1) throw std::logic_error("a load listed under no link record is one item");
    r = posting.post_unlisted_load(load.items.front(), load.header);
  }
  if (!r.ok()) return r;
  if (item_posted) item_posted(r);
  append_payable(fs, load.vendor_record, load.ticket, load.date, load.amount);
  return r;
}

}  // namespace fd
