// The customer's screen: the heading, the listed items and their totals, and moving
// through them a row or a page at a time.
#include "common/screen_helpers.h"
#include "programs/ITEMEDIT/dialogue.h"
#include "programs/ITEMEDIT/line_text.h"
#include "records/number.h"

namespace fd::itemedit {

bool ItemEdit::usable(int k) const {
  return k >= 1 && k <= links.last_slot && usable_item_slot(links.item_slots[k], limit());
}

std::string ItemEdit::read_item(int k) {
  last_read = items.read_item(links.item_slots[k]);
  return last_read;
}

void ItemEdit::clear_row(int r) {
  ctx.at(r, 1, std::string(77, ' '));
}

void ItemEdit::show_heading() {
  ctx.normal_colours();
  ctx.screen().clear();
  const std::string& c = customers.record();
  const std::string id = blank_nuls(customer::customer_id.get(c));
  ctx.at(1, 3, customer::client_name.get(c));
  ctx.at(1, 50, id);
  ctx.print({i16(customer_number(customer)), semi});
  ctx.at(2, 3, customer::address_1.get(c));
  ctx.at(2, 50, "LAST PAY  " + customer::last_paid.get(c));
  std::string city = customer::city.get(c);
  city.erase(city.find_last_not_of(' ') + 1);
  ctx.at(3, 3, city + " " + customer::state.get(c) + " " + customer::zip.get(c));
  ctx.at(3, 50, "LAST SALE " + customer::last_delivery.get(c));
  ctx.at(4, 3, customer::comments.get(c) + "  " + customer::fuel_type.get(c));
  ctx.at(5, 1, "TIC#/CHK TYPE        DATE TRK   AMOUNT    TAX  D- TAX GALLONS  PRICE  COST");
}

// The running total and the gallon total of the listed items (killed items and
// loads not counted), the running total kept to the cent.
void ItemEdit::count_totals() {
  running_total = 0;
  gallon_total = 0;
  for (int k = 1; k <= links.last_slot; ++k) {
    if (!usable(k)) continue;
    std::string it = items.read_item(links.item_slots[k]);
    if (is_killed(it) || is_load(it)) continue;
    double amount = item::amount.get(it);
    float taxes = 0, gallons = 0;
    if (is_payment(it)) {
      amount = -amount;
    } else {
      taxes = static_cast<float>(item::state_tax.get(it)) + static_cast<float>(item::diesel_tax.get(it));
      gallons = static_cast<float>(item::gallons.get(it));
    }
    running_total = round_cents(running_total + taxes + round_cents(amount));
    gallon_total += gallons;
  }
}

void ItemEdit::show_item(int r, const std::string& it) {
  clear_row(r);
  const std::string date = item::item_date.get(it);
  if (static_cast<unsigned char>(date[0]) <= ' ') return;
  char type = item_type_of(it);
  if (type == 'A') type = 'I';
  const bool payment = is_payment(it);
  std::string ticket = item::ticket.get(it);
  if (payment &&
      (static_cast<unsigned char>(ticket[0]) < ' ' || ticket.find_first_not_of(' ') == std::string::npos))
    ticket = "CASH    ";
  ctx.at(r, 1, ticket + " " + std::string(1, type));
  ctx.at(r, 19, date);
  const Line v = line_of(it);
  const float zero = 0;
  ctx.locate(r, 27);
  ctx.print_using(
      line_picture,
      {item::truck.get(it), dbl(payment ? -item::amount.get(it) : item::amount.get(it)),
       sng(payment ? zero : v.state_tax), sng(payment ? zero : v.diesel_tax), sng(payment ? zero : v.gallons),
       sng(payment ? zero : v.price), sng(payment ? zero : v.cost), semi});
}

// The empty row of the new line at `r`, the rule and the totals under it (when they
// fit above the message box).
void ItemEdit::show_totals_below(int r) {
  for (int k = r; k <= last_row; ++k) clear_row(k);
  if (r + 2 > last_row) return;
  ctx.at(r + 1, 27, "============");
  ctx.locate(r + 2, 27);
  ctx.print_using(totals_picture, {dbl(running_total), sng(gallon_total), semi});
}

// Shows the items of the slots from `start` on the rows from `from_row`; the page's
// rows above it stay as they are.
void ItemEdit::lay_out(int start, int from_row) {
  std::erase_if(page, [&](const Placed& p) { return p.row >= from_row; });
  int r = from_row;
  int k = start;
  for (; r <= last_row && k <= links.last_slot; ++k) {
    if (!usable(k)) continue;
    std::string it = read_item(k);
    page.push_back({k, r});
    if (is_killed(it)) {
      clear_row(r++);
    } else {
      show_item(r, it);
      if (!is_load(it)) ++r;
    }
  }
  ran_out = true;
  for (; k <= links.last_slot; ++k)
    if (usable(k)) ran_out = false;
  free_row = r;
  if (ran_out)
    show_totals_below(r);
  else
    for (; r <= last_row; ++r) clear_row(r);
}

// A new page from `start`; editing goes on at the last item shown, or on the new line.
void ItemEdit::show_page(int start) {
  page.clear();
  page_start = std::max(1, start);
  lay_out(page_start, first_row);
  go_to_last_shown();
}

void ItemEdit::go_to_last_shown() {
  if (page.empty()) {
    slot = end_slot();
    row = free_row;
  } else {
    slot = page.back().slot;
    row = page.back().row;
  }
}

// The row of `k` on the page on screen, 0 when it is not on it.
int ItemEdit::row_of(int k) const {
  for (const Placed& p : page)
    if (p.slot == k) return p.row;
  if (k == end_slot() && ran_out && free_row <= last_row) return free_row;
  return 0;
}

int ItemEdit::next_slot(int k) const {
  for (int j = k + 1; j <= links.last_slot; ++j)
    if (usable(j)) return j;
  return end_slot();
}

int ItemEdit::previous_slot(int k) const {
  for (int j = std::min(k, end_slot()) - 1; j >= 1; --j)
    if (usable(j)) return j;
  return 0;
}

// The next item (or the new line after the last one); past the page's end the page
// that begins with it.
void ItemEdit::go_down() {
  if (is_new_line()) return;
  const int next = next_slot(slot);
  if (int r = row_of(next)) {
    slot = next;
    row = r;
    return;
  }
  page.clear();
  page_start = next;
  lay_out(next, first_row);
  slot = next;
  row = first_row;
}

void ItemEdit::go_up() {
  const int previous = previous_slot(slot);
  if (previous == 0) return;
  if (int r = row_of(previous)) {
    slot = previous;
    row = r;
    return;
  }
  page_up();
  if (int r = row_of(previous)) {
    slot = previous;
    row = r;
    return;
  }
  show_page(previous);
  slot = previous;
  row = first_row;
}

}  // namespace fd::itemedit
