// A ticket line's posting: its item (or the changed row's), the discount and payment
// that go with it, the remembered prices in the header, and for a truck load the
// vendor's payable after the load item.
#include "common/data_lock.h"
#include "common/trap.h"
#include "lookup/fuel_prices.h"
#include "lookup/truck_load.h"
#include "records/tables.h"
#include "programs/TICKENT/entry.h"

namespace fd::tickent {

// False when the posting was refused (nothing written). One step, so a failure of any
// of its writes is named by it in the error box; under the data lock as a whole, so the
// line, its discount and a load's payable go in together.
bool Tickent::post(Line& l) {
  Posted posted;
  step(ctx, [&] {
    PostingLock held(ctx);
    post_line(l, posted);
  });
  if (posted.extras_written) {
    l.discount.clear();
    l.received = 0;
  }
  return posted.ok;
}

// The payment taken with a charge line.
std::string Tickent::payment_item(const Line& l) const {
  return encode(Item{.customer_rec = int16_of(l.customer),
                     .ticket = l.check,
                     .item_date = entry_date,
                     .item_type = 'P',
                     .amount = l.received});
}

// The line's own item: the changed row's record with the line's figures (its other
// bytes as stored), or a new one.
std::string Tickent::line_item(const Line& l, bool changed) const {
  Item it = changed ? decode_item(l.old_item) : Item{};
  it.amount = l.amount;
  it.price_per_gal = l.price;
  it.item_type = l.load ? 'L' : l.type;
  if (l.load) it.load_product = std::string(1, l.type) + "L";
  it.state_tax = l.state_tax;
  it.customer_rec = int16_of(l.customer);
  it.gallons = l.gallons;
  it.ticket = l.ticket;
  it.diesel_tax = l.diesel_tax;
  it.item_date = entry_date;
  // Payments, service and contract lines ask no cost: a changed one keeps its own.
  const bool no_cost = !l.load && (l.type == 'P' || l.type == 'S' || l.type == 'C');
  if (!(changed && no_cost)) it.cost_per_gal = l.load ? l.price : l.cost;
  it.in_tank = l.in_tank;
  return encode(it);
}

// What goes with the line: its discount, and the money taken with a charge.
std::vector<std::string> Tickent::items_with(const Line& l) const {
  std::vector<std::string> with;
  if (!l.discount.empty()) with.push_back(l.discount);
  if (l.received != 0 && l.type != 'P' && !l.load) with.push_back(payment_item(l));
  return with;
}

// Fills `done` as it goes, so a failure trapped part way still says what was written.
void Tickent::post_line(const Line& l, Posted& done) {
  const bool changed = l.item >= 1 && l.item < items.next_item() && l.changing();
  const std::vector<std::string> with = items_with(l);
  const int count = static_cast<int>(with.size()) + (changed ? 0 : 1);
  if (std::string why = items.refusal(&links, count); count > 0 && !why.empty()) {
    refuse(why);
    return;
  }
  if (l.cost_asked)
    if (auto fuel = fuel_of_line(l.type, diesel_customer(), FuelRule::ticket))
      fd::remembered_cost(prices, *fuel) = l.cost;
  const std::string it = line_item(l, changed);
  const bool paid = !l.load && (l.type == 'P' || l.received != 0);
  const CustomerChange change{.customer_record = l.customer,
                              .date = entry_date,
                              .set_last_paid = paid,
                              .set_last_delivery = !l.load && l.type != 'S' && l.type != 'P'};
  const std::optional<Written> written =
      changed ? post_changed_line(l, with, it, change, done) : post_new_line(l, with, it, change, done);
  if (!written) return;
  // Posted, with a write after it failed: said in place of the next prompt, so the
  // line is not keyed again.
  if (written->unfinished) refuse(posted_unfinished(written->unfinished));
  // A changed load keeps the payable it made when first posted.
  if (l.load) record_vendor_load(ctx.files(), l.customer, entry_date);
  row_items[static_cast<std::size_t>(l.row)] = written->record;
  row_item = 0;
  ++current_row;
  done.ok = true;
}

// A stored line keeps its own record; its discount and payment are new items. The
// balance is checked for the whole line before any of it is written. None: refused.
std::optional<Tickent::Written> Tickent::post_changed_line(const Line& l,
                                                           const std::vector<std::string>& with,
                                                           const std::string& it,
                                                           const CustomerChange& change, Posted& done) {
  const double moved = line_total(with) + balance_total(it) -
                       balance_total(items.read_item(l.item));
  if (std::string why = posting.refusal_for_balance(change, moved); !why.empty()) {
    refuse(why);
    return std::nullopt;
  }
  Written w{.record = l.item};
  if (!with.empty()) {
    PostResult d = posting.post_items(
        with, links, l.customer, {},
        {.customer_record = l.customer, .date = entry_date, .set_last_paid = l.received != 0});
    if (!d.ok()) {
      refuse(d.refusal);
      return std::nullopt;
    }
    done.extras_written = true;
    w.unfinished = d.unfinished;
  }
  PostResult c = posting.change_item(l.item, it, change);
  if (!c.ok()) {
    refuse(c.refusal);
    return std::nullopt;
  }
  if (c.unfinished) w.unfinished = c.unfinished;
  return w;
}

// A new line: its item with what goes with it, in one posting that also writes the
// remembered prices to the header; a load is posted as every load is, its payable after
// it (lookup/truck_load.h). None: refused.
std::optional<Tickent::Written> Tickent::post_new_line(const Line& l, const std::vector<std::string>& with,
                                                       const std::string& it, const CustomerChange& change,
                                                       Posted& done) {
  const float in_tank = l.in_tank;
  // A payment follows its discount; a charge comes before its discount and payment.
  std::vector<std::string> line_items{it};
  if (l.type == 'P')
    line_items.insert(line_items.begin(), with.begin(), with.end());
  else
    line_items.insert(line_items.end(), with.begin(), with.end());
  // The prices this terminal changed go in; the others stay as the header has them.
  const HeaderUpdate header = [&](std::string& h) {
    prices.last_in_tank = in_tank;
    store_remembered_prices(h, prices, prices_seen);
  };
  // A load's failed write after its item is said before its payable is written.
  const auto load_posted = [&](const PostResult& item) {
    done.extras_written = true;
    if (item.unfinished) refuse(posted_unfinished(item.unfinished));
  };
  PostResult r = l.load ? post_truck_load(ctx.files(), posting,
                                          {.items = line_items,
                                           .vendor_record = l.customer,
                                           .ticket = l.ticket,
                                           .date = entry_date,
                                           .amount = l.amount,
                                           .vendor_links = &links,
                                           .header = header},
                                          load_posted)
                        : posting.post_items(line_items, links, l.customer, header, change);
  if (!r.ok()) {
    refuse(r.refusal);
    return std::nullopt;
  }
  done.extras_written = true;
  return Written{.record = l.type == 'P' ? r.item_records.back() : r.item_records.front(),
                 .unfinished = l.load ? 0 : r.unfinished};  // a load's is said already
}

}  // namespace fd::tickent
