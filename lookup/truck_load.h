#pragma once
// Posting a truck load taken on at the terminal: the load item in the item file (listed
// under the vendor's number, never a customer's debt), then the vendor's payable.
#include <string>
#include <string_view>

#include "common/context.h"
#include "records/open_items.h"

namespace fd {

struct TruckLoadPosting {
  int vendor_record = 0;  // the vendor's number + 1
  std::string ticket;     // the payable's ticket (the load item carries its own)
  std::string date;       // MM/DD/YY or MM-DD-YY, as entered
  double amount = 0;      // what the vendor is owed
};

// The load item first, its payable after, each in a step of its own. Returns the
// refusal of the item file (nothing written), empty once posted.
std::string post_truck_load(Context& ctx, OpenItemFiles& items, const std::string& load_item,
                            const TruckLoadPosting& load);

}  // namespace fd
