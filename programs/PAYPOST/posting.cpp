// Posting a route line: its charge and its payment in one posting (items, the link
// record once, the header with the remembered prices the line leaves, then the
// customer's dates and balance).
#include "common/data_lock.h"
#include "common/trap.h"
#include "lookup/fuel_prices.h"
#include "programs/PAYPOST/route_entry.h"

namespace fd::paypost {

std::string RouteEntry::charge_item(const Line& l) {
  // X is a taxable sale of a diesel customer: stored as T. A blank type is stored as I.
  const char type = l.type == 'X' ? 'T' : l.type == ' ' ? 'I' : l.type;
  return encode(Item{.customer_rec = int16_of(l.customer),
                     .ticket = l.ticket,
                     .item_date = entry_date,
                     .item_type = type,
                     .amount = static_cast<float>(l.amount),
                     .truck = truck,
                     .price_per_gal = l.price_per_gal,
                     .gallons = l.gallons,
                     .state_tax = l.state_tax,
                     .diesel_tax = l.second_tax,
                     .cost_per_gal = l.cost,
                     .in_tank = l.in_tank});
}

std::string RouteEntry::payment_item(const Line& l) {
  return encode(Item{.customer_rec = int16_of(l.customer),
                     .ticket = l.check,
                     .item_date = entry_date,
                     .item_type = 'P',
                     .amount = static_cast<float>(l.received),
                     .truck = truck});
}

// The whole line in one posting. A refusal writes nothing.
PostResult RouteEntry::post(const Line& l) {
  const bool payment_only = l.letter == 'P';
  std::vector<std::string> line_items;
  if (!payment_only) line_items.push_back(charge_item(l));
  if (l.received != 0) line_items.push_back(payment_item(l));
  CustomerChange change;
  change.customer_record = l.customer;
  change.date = entry_date;
  change.set_last_paid = payment_only || l.received != 0;
  change.set_last_delivery = !payment_only;
  // A line keyed as far as its taxes leaves its prices in the header with the line; one
  // answered N, or refused, leaves them as they were.
  HeaderUpdate remembered;
  if (!payment_only) remembered = remembered_prices_update(l.prices);
  PostResult result;
  step(ctx, [&] {
    PostingLock held(ctx);
    items.recount();
    ItemLinks links = items.read_customer_links(l.customer);
    result = posting.post_items(line_items, links, l.customer, remembered, change);
  });
  if (result.ok()) ctx.at(21, 1, grid_row);
  return result;
}

// The header's remembered prices and costs as this terminal leaves them (`mine`): read
// under the lock where they are written, each one this terminal changed since it last
// read them goes in, every other stays as another terminal may have left it. The entry
// then holds what the header holds.
HeaderUpdate RouteEntry::remembered_prices_update(const RememberedPrices& mine) {
  return [this, mine](std::string& h) {
    prices = mine;
    store_remembered_prices(h, prices, prices_seen);
  };
}

}  // namespace fd::paypost
