// Writing a line and removing a killed item, each through the shared posting so the
// customer's open balance stays the sum of the totals of the items.
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "programs/ITEMEDIT/dialogue.h"

namespace fd::itemedit {

namespace {

// What an item adds to the customer's balance, to the cent: nothing once it is killed,
// and nothing for a truck load, which no reader counts.
double counted_total(const std::string& item) {
  if (is_killed(item) || is_load(item)) return 0;
  return balance_total(item);
}

}  // namespace

Item Line::written(int customer) const {
  Item record = item;
  record.customer_rec = int16_of(customer);
  record.ticket = fit(ticket, item::ticket.width);
  record.state_tax = state_tax;
  if (static_cast<unsigned char>(record.item_type) <= ' ') record.item_type = 'I';
  record.gallons = gallons;
  record.price_per_gal = price;
  record.diesel_tax = diesel_tax;
  record.amount = amount;
  record.cost_per_gal = cost;
  record.truck = fit(truck, item::truck.width);
  return record;
}

CustomerChange ItemEdit::balance_change() const {
  CustomerChange c;
  c.customer_record = customer;
  return c;
}

// Writes the line over its item, or adds it after the last; returns the item written,
// none when the posting refused it (nothing written; the refusal takes the next prompt's
// place).
std::optional<std::string> ItemEdit::post(const Line& line) {
  const std::string record = encode(line.written(customer));
  if (!is_new_line()) {
    const int number = links.item_slots[slot];
    std::string refused;
    step(ctx, [&] {
      // The balance moves by the counted totals (a killed item counts nothing), so the
      // item is rewritten here rather than through the posting's change.
      const double by = counted_total(record) - counted_total(items.read_item(number));
      CustomerChange c = balance_change();
      c.date = item::item_date.get(record);
      c.set_last_paid = item::item_type.get(record) == "P";
      refused = posting.refusal_for_balance(c, by);
      if (!refused.empty()) return;
      items.change_item(number, record);
      move_balance(by, c);
    });
    if (!refused.empty()) {
      prompter.refuse(refused);
      return std::nullopt;
    }
    return record;
  }
  PostResult posted;
  step(ctx, [&] {
    CustomerChange c = balance_change();
    c.date = item::item_date.get(record);
    c.set_last_paid = item::item_type.get(record) == "P";
    c.move_balance = !is_load(record);
    posted = posting.post_items({record}, links, customer, {}, c);
  });
  if (!posted.ok()) {
    prompter.refuse(posted.refusal);
    return std::nullopt;
  }
  if (posted.unfinished) prompter.refuse(posted_unfinished(posted.unfinished));
  return record;
}

// Inside a step, after the item is written: the customer's balance alone. A failure
// here leaves the item as saved, which the next prompt says.
void ItemEdit::move_balance(double by, const CustomerChange& c) {
  if (int failed = unfinished_after([&] { posting.update_customer(c, by); }))
    prompter.refuse(posted_unfinished(failed));
}

// The item of the slot being edited, taken off the customer with the balance down by its
// total; another customer's item listed here by mistake is unlisted, not destroyed.
// Refused (nothing written) when the balance would not fit.
bool ItemEdit::remove_line_item() {
  const int number = links.item_slots[slot];
  std::string refused;
  step(ctx, [&] {
    const std::string it = items.read_item(number);
    const int owner = item::customer_rec.get(it);
    if (owner == customer || owner == 0) {
      const double by = -counted_total(it);
      refused = posting.refusal_for_balance(balance_change(), by);
      if (!refused.empty()) return;
      // Every reader skips the item from here on: the writes after it are the
      // deletion's rest, and a failure among them must not have KILL typed again.
      items.remove_item(number);
      remove_item_link(links, slot);
      if (int failed = unfinished_after([&] {
            items.write_customer_links(customer, links);
            posting.update_customer(balance_change(), by);
          }))
        prompter.refuse(posted_unfinished(failed));
    } else {
      remove_item_link(links, slot);
      items.write_customer_links(customer, links);
    }
    // In memory as on disk: each half closed up.
    links = read_links(write_links(links));
  });
  if (refused.empty()) return true;
  prompter.refuse(refused);
  return false;
}

}  // namespace fd::itemedit
