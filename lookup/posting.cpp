#include "lookup/posting.h"

#include "platform/failure.h"
#include "records/number.h"

namespace fd {

namespace {

double moved_balance(double old, double change, Arithmetic arithmetic) {
  if (arithmetic == Arithmetic::single) return static_cast<float>(old) + static_cast<float>(change);
  return old + change;
}

// Restores the item files' observer when a posting that watched them ends.
struct WatchedItems {
  OpenItemFiles& items;
  WriteObserver& observer;
  ~WatchedItems() { items.observe(observer); }
};

}  // namespace

std::string posted_unfinished(int failure_number) {
  return "*** ERROR " + std::to_string(failure_number) +
         ": LINE POSTED, DO NOT KEY IT AGAIN - AGEING SETS THE BALANCE";
}

int unfinished_after(const std::function<void()>& writes) {
  try {
    writes();
  } catch (const Failure& f) {
    return f.number;
  }
  return 0;
}

double signed_total(const std::string& item, Arithmetic arithmetic) {
  if (arithmetic == Arithmetic::double_precision) return item_total(item);
  if (is_payment(item)) return -static_cast<float>(item::amount.get(item));
  return static_cast<float>(item::amount.get(item)) + static_cast<float>(item::state_tax.get(item)) +
         static_cast<float>(item::diesel_tax.get(item));
}

double balance_total(const std::string& item, Arithmetic arithmetic) {
  return item_type_of(item) == 'L' ? 0 : signed_total(item, arithmetic);
}

double line_total(const std::vector<std::string>& items, Arithmetic arithmetic) {
  double total = 0;
  for (const std::string& it : items) {
    double t = balance_total(it, arithmetic);
    total = arithmetic == Arithmetic::single ? static_cast<float>(total) + static_cast<float>(t) : total + t;
  }
  return total;
}

std::string balance_text(double value, Arithmetic arithmetic, BalanceText form) {
  Number n = arithmetic == Arithmetic::single ? sng(value) : dbl(value);
  return form == BalanceText::left ? open_balance_left(n) : open_balance_right(n);
}

bool balance_fits(double value, Arithmetic arithmetic, BalanceText form) {
  return balance_text_keeps(balance_text(value, arithmetic, form), value);
}

std::string Posting::refusal_for_balance(const CustomerChange& c, double total_change) {
  if (c.customer_record < 2 || !c.move_balance || total_change == 0) return {};
  DataFile& annex = customers_.annex();
  annex.read(c.customer_record);
  const double old = text_to_number(annex::open_balance.get(annex.buffer()));
  const double now = moved_balance(old, total_change, c.arithmetic);
  return balance_fits(now, c.arithmetic, c.balance_text) ? std::string() : balance_refusal;
}

void Posting::observe(WriteObserver observer) {
  observer_ = observer;
  items_.observe(std::move(observer));
}

double Posting::update_customer(const CustomerChange& c, double total_change) {
  if (c.customer_record < 2) return 0;
  auto notify = [&](WriteStep s) {
    if (observer_) observer_(s);
  };
  if (c.set_last_paid || c.set_last_delivery) {
    DataFile& master = customers_.master();
    master.read(c.customer_record);
    if (c.set_last_paid) customer::last_paid.set(master.buffer(), c.date);
    if (c.set_last_delivery) customer::last_delivery.set(master.buffer(), c.date);
    master.write(c.customer_record);
    notify(WriteStep::customer);
  }
  if (!c.move_balance || total_change == 0) return 0;
  DataFile& annex = customers_.annex();
  annex.read(c.customer_record);
  const double old = text_to_number(annex::open_balance.get(annex.buffer()));
  const double now = moved_balance(old, total_change, c.arithmetic);
  annex::open_balance.set(annex.buffer(), balance_text(now, c.arithmetic, c.balance_text));
  annex.write(c.customer_record);
  notify(WriteStep::annex);
  return total_change;
}

PostResult Posting::post_items(const std::vector<std::string>& items, ItemLinks& links, int link_record,
                               const HeaderUpdate& header, const CustomerChange& change) {
  PostResult r;
  const double total = line_total(items, change.arithmetic);
  r.refusal = refusal_for_balance(change, total);
  if (!r.ok()) return r;
  if (items.empty()) {
    r.balance_change = update_customer(change, total);
    return r;
  }
  // Once the link record lists the items the line is posted: a failure after it must
  // not read as a line that never was.
  bool listed = false;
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
    if (!listed) throw;
    r.unfinished = f.number;
    // The link record lists the line's items in its last slots.
    r.item_records.clear();
    const int n = static_cast<int>(items.size());
    for (int k = links.last_slot - n + 1; k <= links.last_slot; ++k)
      r.item_records.push_back(links.item_slots[static_cast<std::size_t>(k)]);
  }
  return r;
}

PostResult Posting::change_item(int item_record, const std::string& item, const CustomerChange& change) {
  const double before = balance_total(items_.read_item(item_record), change.arithmetic);
  const double after = balance_total(item, change.arithmetic);
  const double diff = change.arithmetic == Arithmetic::single
                          ? static_cast<double>(static_cast<float>(after) - static_cast<float>(before))
                          : after - before;
  PostResult r;
  r.refusal = refusal_for_balance(change, diff);
  if (!r.ok()) return r;
  items_.change_item(item_record, item);
  r.item_records = {item_record};
  r.unfinished = unfinished_after([&] { r.balance_change = update_customer(change, diff); });
  return r;
}

}  // namespace fd
