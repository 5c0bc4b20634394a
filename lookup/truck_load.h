#pragma once
// A truck load posts as an item (type L, under the vendor's record) and then a payable.
// The item comes first: every program reads the item file, none reads the payables back.
// A stop in between leaves the load posted without its payable (the vendor's bill still
// comes); the other order would leave a payable for a load that shows as never posted,
// and the load entered again would pay twice.
#include <string>
#include <string_view>

#include "common/context.h"
#include "ledger/open_item_files.h"

namespace fd {

struct TruckLoadPosting {
  int vendor_record = 0;  // the vendor's number + 1
  std::string ticket;     // the payable's ticket (the load item carries its own)
  std::string date;       // MM/DD/YY or MM-DD-YY, as entered
  double amount = 0;      // what the vendor is owed
};

// A load taken on at the terminal: the load item, then its payable, each in a step of its
// own. Returns the refusal of the item file (nothing written), empty once posted.
std::string post_truck_load(Context& ctx, OpenItemFiles& items, const std::string& load_item,
                            const TruckLoadPosting& load);

}  // namespace fd
