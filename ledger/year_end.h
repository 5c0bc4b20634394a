#pragma once
// The year-end close as a computation: the item file, the link records and the annex as
// they are on disk in, what the close does to each customer and the new files' bytes
// out. Nothing here touches a file; YEAREND shows the plan and puts it in place.
//
// Per customer, items in date order (ties in link order):
//  - the items up to the latest date D on or before the closing date at which the
//    running total is zero to the cent are removed (their sum is zero);
//  - the items left on or before the closing date are folded into one balance-forward
//    item ("BALFWD  ", type B) of their sum, dated at the oldest charge the oldest-first
//    settlement leaves partly unpaid, so the amount never ages younger than what it holds;
//  - slots that are no longer the customer's (removed or KILL items, another owner, a
//    value that names no item) and loads dated on or before the closing date go.
// The kept items are then written in their old order to a compacted item file and every
// link record is renumbered (halves kept as they were).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "records/open_items.h"

namespace fd::year_end {

// What the close does to one customer.
struct CustomerClose {
  int customer_record = 0;
  int removed = 0;  // settled history and slots that were not the customer's
  int folded = 0;   // items replaced by the balance-forward item
  double folded_amount = 0;
  std::string folded_date;  // the balance-forward item's date (when folded)
  int kept = 0;             // the customer's items after the close (the new one included)
  double balance = 0;       // the sum of the customer's items, before and after
  // The annex said otherwise: its balance before the close (the close sets it right).
  bool balance_corrected = false;
  double annex_balance = 0;
  // An item date that is no calendar date: the customer's history is left as it is.
  bool bad_date = false;
};

struct Plan {
  std::vector<CustomerClose> customers;  // every customer the close changes, by record
  int items_before = 0;                  // item records in use before and after
  int items_after = 0;
  int free_places = 0;  // what the item file can still take after the close
  bool item_numbers_move = false;
  std::string items, links, annex;  // the new files' bytes
  bool annex_changes = false;
  // Nothing at all to write: no item goes, no number moves, no balance is set right.
  bool changes_nothing() const { return customers.empty() && !item_numbers_move; }
};

// `closing_date` MM/DD/YY, a calendar date. `annex` may be shorter than the link file (a
// customer without an annex record keeps none).
Plan plan_close(std::string_view items, std::string_view links, std::string_view annex,
                std::string_view closing_date);

// Item records a file of that length holds (record 8224, never given out, not counted).
int items_in_use(std::uint64_t item_file_length);

// The notes of the entry programs at start, empty while there is room: the item file
// more than 90 % full ("ITEM FILE 93% FULL - RUN THE YEAR-END CLOSE"), a customer's link
// record with fewer than 16 free slots.
std::string item_file_warning(int next_item);
std::string link_record_warning(const ItemLinks& links);
inline constexpr int warn_free_slots = 16;
// The same for the link record of `customer_record` in AROLINK.QZD (none: no note).
std::string link_record_warning(FileSystem& fs, int customer_record);

}  // namespace fd::year_end
