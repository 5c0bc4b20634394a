// The route line as a table: each field's prompt, place and width, its default, how
// its answer is taken and where going back leads. Up on the ticket and at OK takes the
// answer as Enter does; Esc anywhere starts the page again.
#include "common/figures.h"
#include "common/frame.h"
#include "common/screen_helpers.h"
#include "platform/cp437.h"
#include "programs/PAYPOST/messages.h"
#include "programs/PAYPOST/route_entry.h"
#include "programs/PAYPOST/route_rules.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd::paypost {

namespace {

constexpr FieldKind number = FieldKind::number;

// The second-tax field fills its column, so a default keeps its cents.
constexpr std::size_t second_tax_width = 8;

}  // namespace

RouteEntry::LineStep::Route RouteEntry::route(LineGo (RouteEntry::*take)(Line&, const Answer&)) {
  return [this, take](Line& l, const Answer& a) { return (this->*take)(l, a); };
}

decltype(RouteEntry::LineStep::offer) RouteEntry::offer(Offer (RouteEntry::*make)(Line&, Travel)) {
  return [this, make](Line& l, Travel t) { return (this->*make)(l, t); };
}

std::vector<RouteEntry::LineStep> RouteEntry::line_table() {
  std::vector<LineStep> table = delivery_steps();
  for (LineStep& s : money_steps()) table.push_back(std::move(s));
  for (LineStep& s : table) s.esc = restart_page<Line, Step>;
  return table;
}

// Who the line is for and what was delivered.
std::vector<RouteEntry::LineStep> RouteEntry::delivery_steps() {
  const auto back_to = [](Step s) { return go_to<Line, Step>(s); };
  return {
      {.id = Step::ticket,
       .prompt = ticket_prompt,
       .at = Place::line(2),
       .width = 8,
       .take = route(&RouteEntry::take_ticket),
       .up = route(&RouteEntry::take_ticket)},
      {.id = Step::customer,
       .prompt = customer_prompt,
       .at = Place::line(11),
       .width = 11,
       .take = route(&RouteEntry::take_customer),
       .up = back_to(Step::ticket)},
      {.id = Step::gallons,
       .prompt = gallons_prompt,
       .at = Place::line(28),
       .width = 8,
       .kind = number,
       .take = route(&RouteEntry::take_gallons),
       .up = back_to(Step::customer)},
      {.id = Step::in_tank,
       .prompt = in_tank_prompt,
       .at = Place::line(28, 1),
       .width = 8,
       .kind = number,
       .take = route(&RouteEntry::take_in_tank),
       .up = route(&RouteEntry::back_from_in_tank)},
  };
}

// What it comes to, what was received for it, and OK.
std::vector<RouteEntry::LineStep> RouteEntry::money_steps() {
  const auto amount_prompt = [](const Line& l) -> std::string_view {
    return amount_only(l) ? charge_amount_prompt : delivery_amount_prompt;
  };
  const auto yes = [](Line&, Travel) -> Offer { return "Y"; };
  return {
      {.id = Step::amount,
       .prompt_for = amount_prompt,
       .at = Place::line(37),
       .kind = number,
       .offer = offer(&RouteEntry::offer_amount),
       .take = route(&RouteEntry::take_amount),
       .up = route(&RouteEntry::back_from_amount)},
      {.id = Step::state_tax,
       .prompt = state_tax_prompt,
       .at = Place::line(47),
       .kind = number,
       .offer = offer(&RouteEntry::offer_state_tax),
       .take = route(&RouteEntry::take_state_tax),
       .up = route(&RouteEntry::back_from_taxes)},
      {.id = Step::second_tax,
       .prompt = diesel_tax_prompt,
       .at = Place::line(55),
       .kind = number,
       .offer = offer(&RouteEntry::offer_second_tax),
       .take = route(&RouteEntry::take_second_tax),
       .up = route(&RouteEntry::back_from_taxes)},
      {.id = Step::remember, .offer = offer(&RouteEntry::remember)},
      {.id = Step::received,
       .prompt = received_prompt,
       .at = Place::line(64),
       .kind = number,
       .offer = offer(&RouteEntry::offer_received),
       .take = route(&RouteEntry::take_received),
       .up = route(&RouteEntry::back_from_received)},
      {.id = Step::check,
       .prompt = check_prompt,
       .at = Place::line(73),
       .offer = offer(&RouteEntry::offer_check),
       .take = route(&RouteEntry::take_check),
       .up = go_to<Line>(Step::received)},
      {.id = Step::ok,
       .prompt = ok_prompt,
       .at = Place::line(78),
       .offer = yes,
       .take = route(&RouteEntry::take_ok),
       .up = route(&RouteEntry::take_ok)},
  };
}

// ---------------------------------------------------------------- ticket and customer

RouteEntry::LineGo RouteEntry::take_ticket(Line& l, const Answer& a) {
  const std::string typed = fit(a.text, 8);
  const std::string used = used_part(typed);
  if (used == "END" || used == "end") exit_to_menu(ctx);
  l = Line{};
  l.prices = prices;
  l.letter = ticket_letter(typed[0]);
  l.product = find_product(products, std::string(1, l.letter));
  const bool digit = typed[0] >= '0' && typed[0] <= '9';
  l.ticket = digit ? typed : typed.substr(1) + " ";
  // Every reader takes a KILL ticket for a deleted item: posted, it would move the
  // balance by an item no one sees.
  if (is_kill_ticket(typed) || is_kill_ticket(l.ticket)) return LineGo::refuse(kill_refusal);
  return LineGo::next();
}

RouteEntry::LineGo RouteEntry::take_customer(Line& l, const Answer& a) {
  const std::string field = fit(a.text, 11);
  if (field[0] == ' ') return LineGo::again();
  const std::string text = used_part(field);
  if (l.letter == 'L') {
    truck_load(l, text);
    return LineGo::leave();  // the row is keyed again
  }
  const int record = text == "ADD" || text == "add" ? quick_add() : find_customer(field, text);
  if (record == 0) return LineGo::again();
  start_customer(l, record);
  if (l.letter == 'P') {
    l.check_default = l.ticket;
    l.received_default = "0.00";
    return LineGo::to(Step::received);
  }
  l.type = reclassify(l.letter, fuel_type());
  return LineGo::to(amount_only(l) ? Step::amount : Step::gallons);
}

// ---------------------------------------------------------------- gallons and amount

RouteEntry::LineGo RouteEntry::take_gallons(Line& l, const Answer& a) {
  l.gallons = value_of(a.text);
  return LineGo::next();
}

RouteEntry::LineGo RouteEntry::take_in_tank(Line& l, const Answer& a) {
  ctx.at(row + 1, 1, grid_row);
  l.in_tank = value_of(a.text);
  return LineGo::next();
}

RouteEntry::LineGo RouteEntry::back_from_in_tank(Line&, const Answer&) {
  ctx.at(row + 1, 1, grid_row);
  return LineGo::to(Step::gallons);
}

RouteEntry::Offer RouteEntry::offer_amount(Line& l, Travel) {
  if (amount_only(l)) return std::string(8, ' ');
  return digits(sng(delivery_amount(l.gallons, default_price(l))), 8);
}

RouteEntry::LineGo RouteEntry::take_amount(Line& l, const Answer& a) {
  // The price the amount was offered at (nothing has changed it since).
  const double price = default_price(l);
  l.amount = cents_of(a.text);
  if (!amount_only(l)) set_price(l, price);
  return LineGo::next();
}

RouteEntry::LineGo RouteEntry::back_from_amount(Line& l, const Answer&) {
  return LineGo::to(amount_only(l) ? Step::customer : Step::gallons);
}

// ---------------------------------------------------------------- taxes

// Reached only going forward, from the amount: the taxes start again each time.
RouteEntry::Offer RouteEntry::offer_state_tax(Line& l, Travel) {
  l.state_tax = 0;
  l.second_tax = 0;
  l.diesel_text = std::string(6, ' ');
  if (!taxed(l)) return std::nullopt;
  tax_defaults(l);
  return fit(l.state_text, 7);
}

RouteEntry::LineGo RouteEntry::take_state_tax(Line& l, const Answer& a) {
  l.state_tax = cents_of(a.text);
  return LineGo::next();
}

RouteEntry::Offer RouteEntry::offer_second_tax(Line& l, Travel) {
  switch (second_tax_of(l)) {
    case SecondTax::product:
      return number_text(sng(product_second_tax(l)), second_tax_width);
    case SecondTax::diesel:
      return fit(l.diesel_text, second_tax_width);
    case SecondTax::none:
      break;
  }
  return std::nullopt;
}

RouteEntry::LineGo RouteEntry::take_second_tax(Line& l, const Answer& a) {
  l.second_tax = cents_of(a.text);
  if (second_tax_of(l) == SecondTax::diesel) l.prices.last_price_diesel = l.price_per_gal;
  return LineGo::next();
}

RouteEntry::LineGo RouteEntry::back_from_taxes(Line& l, const Answer&) {
  return LineGo::to(amount_only(l) ? Step::amount : Step::gallons);
}

RouteEntry::Offer RouteEntry::remember(Line& l, Travel) {
  l.cost = cost_per_gallon(l);
  return std::nullopt;
}

// ---------------------------------------------------------------- received, check, OK

RouteEntry::Offer RouteEntry::offer_received(Line& l, Travel) {
  if (l.received_default.empty()) l.received_default = rounded_cents_text(line_total(l), received_width);
  return fit(l.received_default, received_width);
}

RouteEntry::LineGo RouteEntry::take_received(Line& l, const Answer& a) {
  l.received = cents_of(a.text);
  if (l.received != 0 && !l.discount_done && l.letter != 'P') {
    l.discount_done = true;
    switch (apply_discount(l)) {
      case Discount::refused:
        ctx.at(row, 1, grid_row);
        return LineGo::leave();  // nothing written; the row is keyed again
      case Discount::taken:
        return LineGo::again();  // the received amount is asked again
      case Discount::none:
        break;
    }
  }
  return LineGo::to(l.received == 0 ? Step::ok : Step::check);
}

RouteEntry::LineGo RouteEntry::back_from_received(Line& l, const Answer&) {
  l.received_default.clear();
  return LineGo::to(l.letter == 'P' ? Step::customer : Step::amount);
}

// No line offers another line's check: a payment keyed after one would take its number.
RouteEntry::Offer RouteEntry::offer_check(Line& l, Travel) {
  return fit(l.check_default, 7);
}

RouteEntry::LineGo RouteEntry::take_check(Line& l, const Answer& a) {
  l.check = used_part(fit(a.text, 7));
  if (is_kill_ticket(l.check)) return LineGo::refuse(kill_refusal);  // the payment would read as deleted
  return LineGo::next();
}

RouteEntry::LineGo RouteEntry::take_ok(Line& l, const Answer& a) {
  if (a.text[0] == 'N' || a.text[0] == 'n') {
    ctx.at(row, 1, grid_row);
    return LineGo::leave();
  }
  const PostResult posted = post(l);
  if (!posted.ok()) return LineGo::refuse(posted.refusal);  // the line stays at its OK question
  // Posted, with a write after it failed: said in place of the next prompt, so the line
  // is not keyed again.
  if (posted.unfinished) prompter.refuse(posted_unfinished(posted.unfinished));
  return LineGo::done();
}

}  // namespace fd::paypost
