/*
 * Posts items and carries their effect to the customer's files. Posting and changing both write
 * the item files first, then total the balance movement and pass it to update_customer, which
 * moves the last dates in the master and the open balance in the annex. Item and customer writes
 * report to the same observer.
 */
#include "lookup/posting.h"

#include "common/ageing.h"
#include "common/dates.h"
#include "common/screen_helpers.h"
#include "records/number.h"

namespace fd {

// In single precision each amount is narrowed before it is added, so the result can differ
// slightly from the double total; a payment counts as its amount negated, without taxes.
double signed_total(const std::string& item, Arithmetic arithmetic) {
  if (arithmetic == Arithmetic::double_precision) return item_total(item);
  if (is_payment(item)) return -static_cast<float>(item::amount.get(item));
  return static_cast<float>(item::amount.get(item)) + static_cast<float>(item::state_tax.get(item)) +
         static_cast<float>(item::diesel_tax.get(item));
}

double balance_total(const std::string& item) {
  return item_type_of(item) == 'L' ? 0 : round_cents(item_total(item));
}

std::string balance_text(double value) {
  return open_balance_right(ageing::balance_number(value));
}

void Posting::observe(WriteObserver observer) {
  // Copied first, because the move on the next line may leave the parameter empty.
  observer_ = observer;
  items_.observe(std::move(observer));
}

// Returns what was added to the balance, or 0 when the annex was not written. A record below 2 is
// no customer, so nothing is read or written for it.
double Posting::update_customer(const CustomerChange& c, double total_change) {
  if (c.customer_record < 2) return 0;
  auto notify = [&](WriteStep s) {
    if (observer_) observer_(s);
  };
  if (c.set_last_paid || c.set_last_delivery) {
    DataFile& master = customers_.master();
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
  // In double: a single holds a balance above 65,536 to less than a cent.
  const double now = round_cents(old + total_change);
  annex::open_balance.set(annex.buffer(), balance_text(now));
  annex.write(c.customer_record);
  notify(WriteStep::annex);
  return total_change;
}

PostResult Posting::post_items(const std::vector<std::string>& items, ItemLinks& links, int link_record,
                               const HeaderUpdate& header, const CustomerChange& change) {
  PostResult r;
  if (!items.empty()) {
    // A refusal returns before the customer is touched. With no items the total stays 0, and only
    // the dates can change.
    AppendItemsResult a = items_.append_items(items, links, link_record, header);
    if (!a.ok()) {
      r.refusal = a.refusal;
      return r;
    }
    r.item_records = a.item_records;
  }
  double total = 0;
  for (const std::string& it : items) total += balance_total(it);
  r.balance_change = update_customer(change, total);
  return r;
}

PostResult Posting::change_item(int item_record, const std::string& item, const CustomerChange& change) {
  // Taken before the item is overwritten, as only the difference moves the balance: a charge going
  // from 40.00 to 55.00 adds 15.00.
  const double before = balance_total(items_.read_item(item_record));
  items_.change_item(item_record, item);
  const double after = balance_total(item);
  PostResult r;
  r.item_records = {item_record};
  r.balance_change = update_customer(change, after - before);
  return r;
}

}  // namespace fd
