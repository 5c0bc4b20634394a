// A line's prices and taxes: the remembered price it is offered at, the state tax and
// the second tax (the product table's or the diesel tax), its total and the discount
// cash with a delivery earns.
#include <string_view>

#include "common/figures.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "lookup/fuel_prices.h"
#include "programs/PAYPOST/messages.h"
#include "programs/PAYPOST/route_entry.h"
#include "programs/PAYPOST/route_rules.h"
#include "records/customer.h"
#include "records/number.h"

namespace fd::paypost {

std::string RouteEntry::fuel_type() {
  return customer::fuel_type.get(customers.record());
}
bool RouteEntry::diesel_customer() {
  return fuel_type().starts_with("D");
}
bool RouteEntry::di_customer() {
  return fuel_type().starts_with("DI");
}

double RouteEntry::default_price(const Line& l) {
  return remembered_price(l.prices, *fuel_of_line(l.type, diesel_customer(), FuelRule::route));
}

// The price per gallon the line is stored with, and the selling price it remembers for
// its fuel once posted.
void RouteEntry::set_price(Line& l, double default_price) {
  const bool some = l.gallons > 0;
  const double per_gallon = some ? static_cast<float>(l.amount) / static_cast<float>(l.gallons) : 0;
  l.price_per_gal = some ? per_gallon : 1;
  const double selling = some ? per_gallon : default_price;
  remembered_price(l.prices, *fuel_of_line(l.type, false, FuelRule::letter)) = selling;
}

bool RouteEntry::taxed(const Line& l) {
  if (std::string_view("SXKTD").find(l.type) != std::string_view::npos) return true;
  if (diesel_customer()) return true;
  return l.product && products[*l.product].product_taxable == "Y";
}

double RouteEntry::line_total(const Line& l) {
  return static_cast<float>(static_cast<float>(l.amount) + static_cast<float>(l.state_tax)) +
         static_cast<float>(l.second_tax);
}

// The state tax's default, and the diesel tax's should the line be offered it.
void RouteEntry::tax_defaults(Line& l) {
  const std::string tax_state = customer::tax_state.get(customers.record());
  double state_rate = 0;
  // A missing STATETAX.QZD is not caught here: the error trap ends the program.
  step(ctx, [&] {
    StateTax t = lookup_state_tax(ctx.files(), tax_state);
    if (t.diesel_rate) diesel_rate = *t.diesel_rate;
    state_rate = t.state_rate.value_or(0);
  });
  l.state_text = "0";
  if (tax_state != "DI") {
    const double state_tax =
        static_cast<float>(round_cents(static_cast<float>(l.amount) * static_cast<float>(state_rate)));
    l.state_text = rounded_cents_text(state_tax, 7);
  }
  if (diesel_rate > 0 || di_customer() || l.type == 'D') {
    if (diesel_rate == 0) diesel_rate = 0.325;
    const double diesel_tax =
        static_cast<float>(round_cents(static_cast<float>(l.gallons) * static_cast<float>(diesel_rate)));
    l.diesel_text = rounded_cents_text(diesel_tax, 7);
  }
}

// A service or contract charge has no gallons to tax and no price per gallon to
// remember: it stays out of the diesel figures.
SecondTax RouteEntry::second_tax_of(const Line& l) {
  if (l.product) return SecondTax::product;
  if ((l.type == 'X' || l.type == 'D' || di_customer()) && !amount_only(l)) return SecondTax::diesel;
  return SecondTax::none;
}

double RouteEntry::product_second_tax(const Line& l) {
  return static_cast<float>(round_cents(product_tax(products[*l.product], l.gallons, l.amount)));
}

// The cost per gallon stored with a line: none for a product, else the remembered cost
// of its fuel.
double RouteEntry::cost_per_gallon(const Line& l) {
  switch (second_tax_of(l)) {
    case SecondTax::product:
      return 0;
    case SecondTax::diesel:
      return l.prices.last_cost_diesel;
    case SecondTax::none:
      break;
  }
  return l.type == 'K' ? l.prices.last_cost_kero : l.prices.last_cost_fuel;
}

// Cash with the delivery earns the customer's discount. Taken: the received amount is
// asked again with the new total. Refused (more than the charge): the line is dropped.
RouteEntry::Discount RouteEntry::apply_discount(Line& l) {
  const std::string& annex = customers.annex_record();
  const std::string terms = annex::discount_terms.get(annex);
  Discounted d = discount_rule(l.amount, l.gallons, terms, annex::discount_days.get(annex));
  if (d.over_charge) {
    prompter.refuse(discount_over_charge);
    return Discount::refused;
  }
  if (!d.taken) return Discount::none;
  l.amount = d.amount;
  ctx.locate(row, 37);
  ctx.print_using("##,###.##", {sng(l.amount), semi});
  ctx.at(21, 30, "DISCOUNTED " + terms);
  l.received_default = rounded_cents_text(line_total(l), received_width);
  return Discount::taken;
}

}  // namespace fd::paypost
