#pragma once
// Posting an entry line: the one sequence ticket entry, route entry and the open-item
// editor share. A new line writes its items, then the customer's link record once,
// then the open-item header (remembered prices, next_item), then the customer record
// (dates) and last the annex (open balance). A changed line rewrites its item at its
// own record and moves the balance by the difference of the totals. The screens keep
// their own arithmetic for what they show (single on the entry screens); the balance is
// moved by each item's total as the ageing run counts it (in double, to the cent) and
// kept to the cent, so the two always agree, also for an item holding a fraction of a
// cent, which singles and doubles round apart.
#include <functional>
#include <string>
#include <vector>

#include "common/context.h"
#include "ledger/open_item_files.h"
#include "records/customer.h"

namespace fd {

// What a posting does to the customer record and the annex.
struct CustomerChange {
  int customer_record = 0;  // below 2 (no customer, or the header): neither is touched
  std::string date{};       // MM/DD/YY, for the dates set below
  // Each date only ever moves to a later one: re-posting an old item leaves it.
  bool set_last_paid = false;
  bool set_last_delivery = false;
  bool move_balance = true;
};

// A balance whose text would not keep its figure in the annex's eight characters.
inline constexpr const char* balance_refusal =
    "*** THE BALANCE WOULD NOT FIT ITS 8 CHARACTERS - NOTHING WAS POSTED";
// A write failed after the line was posted: it stands, and keying it again would post it
// twice. The ageing run sets the balance from the items.
std::string posted_unfinished(int failure_number);

struct PostResult {
  std::vector<int> item_records;  // new items: where each went; a change: its record
  std::string refusal;            // shown by the caller; nothing was written
  double balance_change = 0;      // what the open balance moved by (0 when not moved)
  // Not 0: the number of a file failure after the line was posted (listed, or changed
  // in place); the writes after it (header, customer, annex) were not all done.
  int unfinished = 0;
  bool ok() const { return refusal.empty(); }
};

// Runs the writes that follow a line already posted: a file failure among them is
// returned (its number, 0 when none) rather than thrown, so the caller can say the line
// is posted instead of ending on a file error that invites keying it again.
int unfinished_after(const std::function<void()>& writes);

// What an item adds to its customer's balance: its total (item_total, in double) to the
// cent, as the ageing run counts it, but nothing for a truck load, which is the dealer's
// purchase and never the customer's debt.
double balance_total(const std::string& item);

// What the items of one line add to the customer's balance (each to the cent).
double line_total(const std::vector<std::string>& items);

// The balance text of `value`: right-justified in the 8 characters, so that it keeps
// its cents whenever they fit (every balance from -9999.99 to 99999.99).
std::string balance_text(double value);
// Whether that text keeps `value` (balance_text_keeps).
bool balance_fits(double value);

// With the program's Context, a posting holds the data lock while it writes (PostingLock:
// a program that locks per posting; nothing for one holding it for its whole run), and
// under it re-reads what other terminals may have changed since the customer was shown:
// the next free item (from the file's length) and the link record. The header (with
// the remembered prices), the customer's dates and the annex balance are always read
// where they are written, so a balance moves by the line's total from the value read
// under the lock.
class Posting {
 public:
  Posting(CustomerFiles& customers, OpenItemFiles& items, Context* lock_ctx = nullptr)
      : customers_(customers), items_(items), lock_ctx_(lock_ctx) {}

  // New items of one line, listed under link record `link_record` (a load is listed
  // under the record of the vendor's number). Refused as a whole when the item file or
  // the link record has no room for all of them, or the balance would not fit: nothing
  // is written. A file failure after the link record is written is `unfinished`.
  [[nodiscard]] PostResult post_items(const std::vector<std::string>& items, ItemLinks& links, int link_record,
                                      const HeaderUpdate& header, const CustomerChange& change);

  // The Context whose data lock the posting holds while it writes, if any.
  Context* lock_context() const { return lock_ctx_; }

  // A truck load listed under no link record (route entry): its item, then the header.
  // No customer is touched. (Ticket entry lists a load under the vendor's link record
  // with post_items.)
  [[nodiscard]] PostResult post_unlisted_load(const std::string& item, const HeaderUpdate& header);

  // A line already posted, changed: the item rewritten at `item_record` (link record and
  // header untouched), then the customer as for a new line, the balance moved by the
  // new total less the total the item had.
  PostResult change_item(int item_record, const std::string& item, const CustomerChange& change);

  // The customer's dates and balance alone (a removal, a payment of nothing). A change
  // of 0 leaves the annex as it is.
  double update_customer(const CustomerChange& change, double total_change);

  // balance_refusal when moving the balance by `total_change` would give a balance that
  // does not fit (checked before anything is written); empty otherwise. post_items and
  // change_item check it themselves.
  std::string refusal_for_balance(const CustomerChange& change, double total_change);

  // Sees every write in order (see WriteStep).
  void observe(WriteObserver observer);

 private:
  CustomerFiles& customers_;
  OpenItemFiles& items_;
  Context* lock_ctx_;
  WriteObserver observer_;
};

}  // namespace fd
