/*
 * Posts a line in a fixed order: the balance check, the items with their link record and header,
 * the customer's dates in the master, and last the annex balance. The check comes first because a
 * balance that cannot be stored must refuse the line while nothing is written. With a lock
 * context, each posting holds a PostingLock from before its first read to its end. A failure
 * before the line is listed goes on to the caller; a later one comes back as a number in
 * unfinished, because the line then stands and must not be keyed again.
 */
#include "ledger/posting.h"

#include <optional>

#include "common/ageing.h"
#include "common/data_lock.h"
#include "common/dates.h"
#include "common/screen_helpers.h"
#include "platform/failure.h"
#include "records/number.h"

namespace fd {

namespace {

// In double and to the cent: a single holds a balance above 65,536 to less than a cent.
double moved_balance(double old, double change) { return round_cents(old + change); }

// Restores the item files' observer when a posting that watched them ends.
struct WatchedItems {
  OpenItemFiles& items;
  WriteObserver& observer;
  // Runs on every way out, a refusal and an exception included.
  ~WatchedItems() { items.observe(observer); }
};

}  // namespace

std::string posted_unfinished(int failure_number) {
  return "*** ERROR " + std::to_string(failure_number) +
         ": LINE POSTED, DO NOT KEY IT AGAIN - AGEING SETS THE BALANCE";
}

// Returns 0 when the writes went through, otherwise the number of the Failure that stopped them;
// other exceptions pass on.
int unfinished_after(const std::function<void()>& writes) {
  try {
    writes();
  } catch (const Failure& f) {
    return f.number;
  }
  return 0;
}

// A load (type L) does not touch the customer's balance, so it counts as 0 whatever its total.
double balance_total(const std::string& item) {
  return item_type_of(item) == 'L' ? 0 : round_cents(item_total(item));
}

double line_total(const std::vector<std::string>& items) {
  double total = 0;
  // Each item is rounded to the cent before it is added: a charge of 106 with a payment of 50
  // gives 56.
  for (const std::string& it : items) total += balance_total(it);
  return total;
}

std::string balance_text(double value) { return open_balance_right(ageing::balance_number(value)); }

// Tests the very text that would be stored, so the check and the later write cannot disagree about
// what fits.
bool balance_fits(double value) { return balance_text_keeps(balance_text(value), value); }

// Passes the same cases update_customer leaves alone: no customer record (below 2), no balance to
// move, or no change.
std::string Posting::refusal_for_balance(const CustomerChange& c, double total_change) {
  if (c.customer_record < 2 || !c.move_balance || total_change == 0) return {};
  DataFile& annex = customers_.annex();
  annex.read(c.customer_record);
  const double old = text_to_number(annex::open_balance.get(annex.buffer()));
  return balance_fits(moved_balance(old, total_change)) ? std::string() : balance_refusal;
}

void Posting::observe(WriteObserver observer) {
  // Kept here as well, because OpenItemFiles reports the item, link and header writes while
  // update_customer reports the customer and annex ones.
  observer_ = observer;
  items_.observe(std::move(observer));
}

double Posting::update_customer(const CustomerChange& c, double total_change) {
  if (c.customer_record < 2) return 0;
  std::optional<PostingLock> held;
  // post_items and change_item call this while holding their own lock, so PostingLock has to bear
  // being taken twice in one posting.
  if (lock_ctx_) held.emplace(*lock_ctx_);
  auto notify = [&](WriteStep s) {
    if (observer_) observer_(s);
  };
  if (c.set_last_paid || c.set_last_delivery) {
    DataFile& master = customers_.master();
    // Read again just before the write, so the fields not set here go back as they stand on file.
    master.read(c.customer_record);
    std::string& rec = master.buffer();
    if (c.set_last_paid && later_date(c.date, customer::last_paid.get(rec)))
      customer::last_paid.set(rec, c.date);
    if (c.set_last_delivery && later_date(c.date, customer::last_delivery.get(rec)))
      customer::last_delivery.set(rec, c.date);
    master.write(c.customer_record);
    notify(WriteStep::customer);
  }
  if (!c.move_balance || total_change == 0) return 0;
  DataFile& annex = customers_.annex();
  annex.read(c.customer_record);
  const double old = text_to_number(annex::open_balance.get(annex.buffer()));
  annex::open_balance.set(annex.buffer(), balance_text(moved_balance(old, total_change)));
  annex.write(c.customer_record);
  notify(WriteStep::annex);
  return total_change;
}

PostResult Posting::post_items(const std::vector<std::string>& items, ItemLinks& links, int link_record,
                               const HeaderUpdate& header, const CustomerChange& change) {
  std::optional<PostingLock> held;
  if (lock_ctx_) {
    held.emplace(*lock_ctx_);
    // Others may have posted since: the file and the link record are the truth.
    if (lock_ctx_->data_lock.per_posting) {
      items_.recount();
      // Replaces the caller's links, so slots added by another program since they were read are
      // not overwritten.
      if (link_record >= 2) links = items_.read_customer_links(link_record);
    }
  }
  PostResult r;
  const double total = line_total(items);
  r.refusal = refusal_for_balance(change, total);
  if (!r.ok()) return r;
  // Without items the total is 0, so at most the customer's dates are written and the balance
  // stays.
  if (items.empty()) {
    r.balance_change = update_customer(change, total);
    return r;
  }
  // Once the link record lists the items the line is posted: a failure after it must
  // not read as a line that never was.
  bool listed = false;
  // Declared after listed, so it is destroyed first and the observer that refers to listed is gone
  // before that variable is.
  WatchedItems watched{items_, observer_};
  items_.observe([&](WriteStep s) {
    if (s == WriteStep::link_record) listed = true;
    if (observer_) observer_(s);
  });
  try {
    AppendItemsResult a = items_.append_items(items, links, link_record, header);
    if (!a.ok()) {
      r.refusal = a.refusal;
      return r;
    }
    r.item_records = a.item_records;
    r.balance_change = update_customer(change, total);
  } catch (const Failure& f) {
    // The link record was not written, so no list names the items and the failure goes on as for a
    // line not posted.
    if (!listed) throw;
    r.unfinished = f.number;
    // The link record lists the line's items in its last slots.
    r.item_records.clear();
    const int n = static_cast<int>(items.size());
    // With last_slot at 7 and two items, slots 6 and 7 are read. Records skipped by the append
    // have no slot and so do not appear.
    for (int k = links.last_slot - n + 1; k <= links.last_slot; ++k)
      r.item_records.push_back(links.item_slots[static_cast<std::size_t>(k)]);
  }
  return r;
}

PostResult Posting::post_unlisted_load(const std::string& item, const HeaderUpdate& header) {
  std::optional<PostingLock> held;
  if (lock_ctx_) {
    held.emplace(*lock_ctx_);
    if (lock_ctx_->data_lock.per_posting) items_.recount();  // others may have posted since
  }
  const AppendResult a = items_.append_load(item, header);
  PostResult r;
  r.refusal = a.refusal;
  if (a.ok()) r.item_records = {a.item_record};
  return r;
}

PostResult Posting::change_item(int item_record, const std::string& item, const CustomerChange& change) {
  std::optional<PostingLock> held;
  if (lock_ctx_) held.emplace(*lock_ctx_);
  // Read under the lock, so the difference is taken from the item as it now stands: 106 changed to
  // 96 moves the balance by -10.
  const double before = balance_total(items_.read_item(item_record));
  const double after = balance_total(item);
  const double diff = after - before;
  PostResult r;
  r.refusal = refusal_for_balance(change, diff);
  if (!r.ok()) return r;
  items_.change_item(item_record, item);
  r.item_records = {item_record};
  // The item is already rewritten here, so a failure is returned as a number; one in the rewrite
  // itself goes to the caller.
  r.unfinished = unfinished_after([&] { r.balance_change = update_customer(change, diff); });
  return r;
}

}  // namespace fd
