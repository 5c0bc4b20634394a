#pragma once
// A truck load posts as an item (type L, under the vendor's record) and then a payable.
// The item comes first: every program reads the item file, none reads the payables back.
// A stop in between leaves the load posted without its payable (the vendor's bill still
// comes); the other order would leave a payable for a load that shows as never posted,
// and the load entered again would pay twice.
#include <functional>
#include <string>
#include <vector>

#include "ledger/posting.h"
#include "platform/files.h"

namespace fd {

struct TruckLoadPosting {
  // The load's item; ticket entry's line may carry more after it (or, for a load given
  // the letter P, before it), listed with it.
  std::vector<std::string> items;
  int vendor_record = 0;  // the vendor's number + 1
  std::string ticket;     // the payable's ticket (the load item carries its own)
  std::string date;       // MM/DD/YY or MM-DD-YY, as entered
  double amount = 0;      // what the vendor is owed
  // Ticket entry lists a load under the vendor's link record (these links); route
  // entry lists it under none and then posts a single item.
  ItemLinks* vendor_links = nullptr;
  HeaderUpdate header{};  // what the header takes besides next_item (remembered prices)
};

// The one way a load is posted: its item through `posting` (the item file, the vendor's
// link record when listed, the header), then, once the item is posted, the vendor's
// payable. `item_posted`, when given, is told of the item's posting between the two.
// Returns the item's posting; a refusal wrote nothing.
PostResult post_truck_load(FileSystem& fs, Posting& posting, const TruckLoadPosting& load,
                           const std::function<void(const PostResult&)>& item_posted = {});

}  // namespace fd
