// The duplicate-ticket check and the prompt-pay discount of a ticket line: the discount
// item is kept in the Line until the line posts, with the payment taken against it.
#include "common/discount.h"

#include <cmath>

#include "common/figures.h"
#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "platform/cp437.h"
#include "programs/TICKENT/entry.h"
#include "programs/TICKENT/messages.h"
#include "programs/TICKENT/pricing.h"
#include "records/number.h"

namespace fd::tickent {

namespace {

constexpr const char* discount_picture =
    "║ ######    │\\      \\│ &  │#####.#│\\     \\│ ##.###│####.##│###.##│###.##│      ║";

float value_of(const std::string& text) {
  return static_cast<float>(text_to_number(text));
}

}  // namespace

// True: go straight to the OK question.
bool Tickent::duplicate_check(Line& l) {
  if (l.type == 'S') return false;
  for (int k = links.last_slot; k >= 1; --k) {
    const int rec = links.item_slots[static_cast<std::size_t>(k)];
    if (!usable_item_slot(rec, items.next_item()) || rec == l.item) continue;
    std::string it = items.read_item(rec);
    const char t = item_type_of(it);
    if (t == 'B' || t == 'S' || t == 'A' || t == 'P' || item::ticket.get(it) != l.ticket) continue;
    // A load is the dealer's purchase, whatever letter it was given: never a payment
    // that earns the customer's discount.
    if (l.type == 'P' && !l.load) {
      if (auto paid = discount_procedure(l, decode_item(it), false)) take_payment(l, *paid);
      return false;
    }
    ctx.beep();
    ctx.colour(16, 15);
    ctx.at(note_row, note_col, "DUPLICATE");
    ctx.normal_colours();
    message_box(ctx);
    std::string answer = line_input(ctx, duplicate_question);
    note("");
    return answer.empty() || answer[0] == 'N' || answer[0] == 'n';
  }
  return false;
}

// The line's own charge, as the discount window on a charge line takes it.
Item Tickent::line_charge(const Line& l) const {
  return Item{.customer_rec = int16_of(l.customer),
              .ticket = l.ticket,
              .item_type = l.type,
              .amount = l.amount,
              .gallons = l.gallons,
              .state_tax = l.state_tax,
              .diesel_tax = l.diesel_tax};
}

void Tickent::discount_window(Line& l) {
  std::string base;
  std::string answer;
  {
    // The box reaches row 23 and its questions use the message box: all of it is
    // given back when the window closes.
    ScreenSave covered(ctx, 2, 24, 1, 80);
    base = discount_base(l);
    answer = line_input(ctx, take_discount, false);
  }
  // A load is the dealer's purchase: nothing to discount.
  if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y') || l.load) return;
  if (l.type != 'P') {
    // On a charge line the discount comes off this charge, and what is paid on it is
    // its payment, posted with it.
    if (auto paid = discount_procedure(l, line_charge(l), true)) {
      l.received = paid->net;
      l.check = paid->check;
    }
    return;
  }
  if (base.empty()) return;
  if (auto paid = discount_procedure(l, decode_item(base), true)) take_payment(l, *paid);
}

// The customer's open items listed in the window, a page at a time, with the balance;
// the last charge listed is the one a payment's discount is granted against.
std::string Tickent::discount_base(Line& l) {
  std::string base;
  auto box = [&] { draw_box(ctx, {.row = 2, .col = 19, .width = 30, .height = 20}); };
  box();
  int list_row = 3;
  double total = 0;
  for (int k = 1; k <= links.last_slot; ++k) {
    const int rec = links.item_slots[static_cast<std::size_t>(k)];
    if (!usable_item_slot(rec, items.next_item())) continue;
    std::string it = items.read_item(rec);
    const char t = item_type_of(it);
    if (is_deleted(it, l.customer) || t == 'L' || (t == 'P' && item::ticket.get(it)[0] == 'S')) continue;
    // The discount is granted against a charge: never on a payment, an earlier
    // discount or a balance brought forward.
    if (t != 'P' && t != 'A' && t != 'B') base = it;
    double a = item::amount.get(it);
    ctx.locate(list_row, 20);
    ctx.print_using("\\      \\ \\      \\ & ######.##", {item::ticket.get(it), item::item_date.get(it),
                                                          std::string(1, t), sng(t == 'P' ? -a : a), semi});
    total += item_total(it);
    if (++list_row > 20) {
      message_box(ctx, press_enter);
      while (ctx.keyboard().read_key(true) != "\r") {
      }
      box();
      list_row = 3;
    }
  }
  ctx.locate(list_row + 1, 20);
  ctx.print_using("OPEN BALANCE $$###,###.##", {dbl(total), semi});
  message_box(ctx);
  return base;
}

// The payment line settles the discounted charge: it posts the net under the check.
void Tickent::take_payment(Line& l, const Paid& paid) {
  l.amount = paid.net;
  l.ticket = paid.check;
  l.state_tax = l.diesel_tax = l.price = l.gallons = l.cost = 0;
}

// The items the line posts besides a changed row's own: its item when new, the
// discount, and for a charge the payment taken with it.
int Tickent::new_items_with_discount(const Line& l) const {
  if (l.type == 'P') return l.changing() ? 1 : 2;
  return l.changing() ? 2 : 3;
}

// The state tax the discount takes back: looked up for a taxed customer or a taxed fuel,
// none when it is under a cent.
float Tickent::discount_tax_adjust(const Item& base, float discount) {
  const char base_type = item_type_of(base);
  if (!(taxed_customer() || base_type == 'D' || base_type == 'K' || base_type == 'T')) return 0;
  StateTaxLookup r = look_up_state_tax(ctx.files(), customer::tax_state.get(customer_rec), -discount, diesel_rate);
  if (r.missing_file) {
    note("MISSING STATETAX.QZD");
    ctx.beep();
  }
  const float v = value_of(r.text);
  return v < -0.009f || v > 0.009f ? v : 0;
}

// The discount item on `base` (kept in the line until it posts), then the net that
// settles the charge and the check it is paid with. Nothing when the terms give no
// discount; no payment when the user backs out of the net (the discount stays with the
// line). A discount the line cannot carry refuses the whole line.
std::optional<Paid> Tickent::discount_procedure(Line& l, const Item& base, bool from_window) {
  const std::string terms = annex::discount_terms.get(annex_rec);
  if (text_to_number(annex::discount_days.get(annex_rec)) == 0 || text_to_number(terms) == 0) return {};
  if (std::string why = items.refusal(&links, new_items_with_discount(l)); !why.empty()) {
    refuse_line(l, why);
    return {};
  }
  const float charge = static_cast<float>(base.amount.value());
  const float discount_value = value_of(terms);
  float discount = terms_discount(terms, charge, static_cast<float>(base.gallons.value()));
  if (discount_exceeds(discount, charge)) {
    refuse_line(l, discount_over_charge);
    return {};
  }
  // A discount is marked by an int16 0 where a load keeps its product.
  Item d{.customer_rec = base.customer_rec,
         .ticket = base.ticket,
         .item_date = entry_date,
         .truck = base.truck,
         .price_per_gal = discount_value,
         .load_product = std::string(2, '\0')};
  float tax_adjust = discount_tax_adjust(base, discount), diesel_adjust = 0;
  if (discount > 0) tax_adjust = std::fabs(tax_adjust), diesel_adjust = std::fabs(diesel_adjust);
  d.item_type = 'A';
  ctx.locate(discount_row, 1);
  ctx.print_using(std::string(utf8_to_cp437(discount_picture)),
                  {i16(l.customer - 1), entry_date, "A", sng(0), base.ticket, sng(discount_value),
                   sng(discount), sng(tax_adjust), sng(diesel_adjust), semi});
  if (from_window) {
    discount = value_of(edit_at(ctx, discount_row, 52, number_text(sng(discount), 7), FieldKind::number).text);
    tax_adjust = value_of(edit_at(ctx, discount_row, 60, number_text(sng(tax_adjust), 6), FieldKind::number).text);
    diesel_adjust =
        value_of(edit_at(ctx, discount_row, 67, number_text(sng(diesel_adjust), 6), FieldKind::number).text);
    if (discount_exceeds(discount, charge)) {
      refuse_line(l, discount_over_charge);
      return {};
    }
  }
  d.amount = -discount;
  d.state_tax = -tax_adjust;
  d.diesel_tax = -diesel_adjust;
  l.discount = encode(d);
  // What settles the charge: it and its discount as the ledger counts them, to the cent.
  // Their sum in singles carries a fraction of a cent (.0700002), whose text is an
  // exponent that reads back as 7.00.
  const float net =
      static_cast<float>(round_cents(round_cents(item_total(encode(base))) + round_cents(item_total(l.discount))));
  return ask_net_and_check(l, net);
}

// A payment line takes the net and check in its own columns; a charge line's own
// figures stay, and the money paid on it is asked above the table.
std::optional<Paid> Tickent::ask_net_and_check(const Line& l, float net) {
  const bool own_row = l.type == 'P';
  const int net_row = own_row ? l.row : paid_row, net_col = own_row ? 52 : paid_col;
  const int check_row = own_row ? l.row : paid_row, check_at = own_row ? 36 : check_col;
  if (!own_row) {
    ctx.at(paid_row, 2, "PAID");
    ctx.at(paid_row, check_col - 6, "CHECK");
  }
  for (;;) {
    std::string def = digits_at_least(sng(net), 7);
    const FieldResult paid = prompter.ask(paid_prompt, net_row, net_col, def, keys, FieldKind::number);
    if (edit::went_back(paid.code)) return {};
    net = value_of(paid.text);
    FieldResult check;
    for (;;) {
      check = prompter.ask(check_prompt, check_row, check_at, std::string(7, ' '), keys);
      if (edit::went_back(check.code) || !is_kill_ticket(check.text)) break;
      refuse(kill_ticket);
    }
    if (edit::went_back(check.code)) continue;
    return Paid{net, fit(check.text + "    ", 8)};
  }
}

}  // namespace fd::tickent
