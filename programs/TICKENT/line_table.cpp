// The field steps of a ticket line, in the order the row is keyed: customer, date, type,
// then by type the gallons and in-tank, the ticket, the price or amount, the taxes, the
// cost and the OK question. Each step offers its default, takes its answer into the Line
// and names where Up leads; a step with nothing to ask is passed over either way.
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/dates.h"
#include "common/figures.h"
#include "common/screen_helpers.h"
#include "lookup/fuel_prices.h"
#include "programs/TICKENT/entry.h"
#include "programs/TICKENT/messages.h"
#include "programs/TICKENT/pricing.h"
#include "records/number.h"

namespace fd::tickent {

namespace {

// Narrowed to a single, the precision in which the Line holds its figures and stored_figures
// compares them.
float value_of(const std::string& text) {
  return static_cast<float>(text_to_number(text));
}

// The answer's value; a stored figure taken as it was offered keeps its bits.
float figure(const Line& l, const Answer& a) {
  // This relies on the step's own offer having set or cleared offered_figure. A value left over
  // from the field before would be taken here in place of the answer.
  if (l.offered_figure && a.as_offered()) return static_cast<float>(*l.offered_figure);
  return value_of(a.text);
}

// A stored figure offered in a field of `width`.
std::string offer_stored(Line& l, double stored, std::size_t width) {
  // The full stored value is remembered, while the field shows only its text.
  l.offered_figure = stored;
  return digits_at_least(sng(static_cast<float>(stored)), width);
}

// These two types have no gallons or price: they go from the type straight to the ticket, and from
// there to their amount.
bool paid_or_contract(const Line& l) {
  return l.type == 'P' || l.type == 'C';
}
// A contract charge's amount is its own step.
Step amount_of(const Line& l) {
  return l.type == 'C' ? Step::contract : Step::amount;
}

// For a way back that depends on the line: `where` is asked when the route is taken, so it sees
// the type as it stands then.
template <class F>
FieldStep<Line, Step>::Route to(F where) {
  return [where](Line& l, const Answer&) { return Go::to(where(l)); };
}
// A Step argument would fit the template above as well; the plain function wins the tie, so a
// fixed target comes here.
FieldStep<Line, Step>::Route to(Step s) {
  return [s](Line&, const Answer&) { return Go::to(s); };
}

}  // namespace

// The order matters to the steps that answer Go::next(): gallons leads to in-tank, price to
// amount, state tax to product tax. The amount step names its successor instead, because the
// contract step standing after it is for type C alone. The steps capture `this`, so the table
// belongs to this one Tickent and would point at the old object if it were copied with another.
std::vector<FieldStep<Line, Step>> Tickent::line_table() {
  return {customer_step(),    date_step(),  type_step(),   gallons_step(),  in_tank_step(),
          ticket_step(),      price_step(), amount_step(), contract_step(), state_tax_step(),
          product_tax_step(), cost_step(),  ok_step()};
}

FieldStep<Line, Step> Tickent::customer_step() {
  return {.id = Step::customer,
          .prompt = customer_prompt,
          .at = Place::line(2),
          .offer = [this](Line& l, Travel) -> std::optional<std::string> {
            if (!l.changing()) return std::string(12, ' ');
            // A changed row brings its own date along: the date step then offers it, and it stays
            // the entry date until another is accepted.
            entry_date = item::item_date.get(l.old_item);
            // The user sees customer numbers, which are one below the record: record 5 is offered
            // as 4.
            return fit(std::to_string(item::customer_rec.get(l.old_item) - 1), 11);
          },
          .take = [this](Line& l, const Answer& a) { return take_customer(l, a); },
          .up =
              [this](Line& l, const Answer&) {
                // Row 6 is the first of the table. From a lower row, Up abandons this line and
                // makes the row above current, with its stored item as the one the next line
                // changes: from row 9 that is row 8 and row_items[8].
                if (current_row > 6) {
                  // The empty field covered the rule after the customer column; the row is
                  // left behind as it was drawn.
                  if (!l.changing()) blank_row(l.row);
                  --current_row;
                  row_item = row_items[static_cast<std::size_t>(current_row)];
                } else {
                  ctx.beep();
                }
                return Go::leave();
              },
          .esc =
              [this](Line&, const Answer&) {
                current_row = 23;  // the page step
                return Go::leave();
              }};
}

FieldStep<Line, Step> Tickent::date_step() {
  return {.id = Step::date,
          .prompt = date_prompt,
          .at = Place::line(14),
          .offer = [this](Line&, Travel) -> std::optional<std::string> { return fit(entry_date, 8); },
          .take =
              [this](Line& l, const Answer& a) {
                // The check is given a copy of the answer; once accepted, the first 8 characters
                // of that copy go on the row and become the entry date.
                std::string date = a.text;
                // The checker's message is shown in place of the prompt: it stays until a key.
                if (const DateCheck c = check_entry_date(ctx, date); !c.accepted())
                  return Go::refuse(c.refusal);
                ctx.at(l.row, 14, date.substr(0, 8));
                entry_date = date.substr(0, 8);
                // An accepted date starts the line's figures afresh, also when the user came back
                // up to it, and a load has to be marked again with L. The amount and cost are left
                // alone because they carry over as offers.
                l.gallons = l.price = l.state_tax = l.diesel_tax = 0;
                l.load = false;
                l.ticket = std::string(8, ' ');
                l.state_tax_text.clear();
                return Go::next();
              },
          .up = to(Step::customer)};
}

FieldStep<Line, Step> Tickent::type_step() {
  return {.id = Step::type,
          .prompt = type_prompt,
          .at = Place::line(24),
          .offer = [](Line& l, Travel) -> std::optional<std::string> {
            if (!l.changing()) return "I";
            std::string def = item::item_type.get(l.old_item);
            // A stored load is offered in two rounds: first its L, then, once that answer has set
            // l.load, the letter of the product it carried.
            if (l.load && def == "L") def = item::load_product.get(l.old_item).substr(0, 1);
            return def;
          },
          .take =
              [this](Line& l, const Answer& a) {
                char c = a.text.empty() ? ' ' : a.text[0];
                // Lower case is brought to upper, 'd' (100) to 'D' (68). The unsigned cast keeps
                // bytes above 127 from comparing as negative.
                if (static_cast<unsigned char>(c) > 92) c = static_cast<char>(c - 32);
                // L is not kept as the line's type. It marks the line as a load, makes l.customer
                // count as a vendor record, and asks the type again for the product letter.
                if (c == 'L') {
                  l.load = true;
                  std::string v = read_vendor(ctx.files(), l.customer);
                  show_status(blank_nuls(vendor::vendor_name.get(v)));
                  ctx.at(status_row, load_col, "LOAD");
                  ctx.beep();
                  return Go::again();
                }
                if (!number_allowed(l)) return Go::leave();
                if (c == 'I' && customer::fuel_type.get(customer_rec).compare(0, 1, "D") == 0) c = 'D';
                l.type = c;
                l.cost_asked = false;
                // These types do not pass the in-tank step, so a figure from an earlier answer,
                // before the user went back and changed the type, is dropped here.
                if (c == 'P' || c == 'S' || c == 'C') l.in_tank = 0;
                if (c == 'P' || c == 'C') return Go::to(Step::ticket);
                if (c == 'S') return Go::to(Step::amount);
                return Go::to(Step::gallons);
              },
          .up = to(Step::date)};
}

FieldStep<Line, Step> Tickent::gallons_step() {
  return {.id = Step::gallons,
          .prompt = gallons_prompt,
          .at = Place::line(28),
          .kind = FieldKind::number,
          .offer = [](Line& l, Travel) -> std::optional<std::string> {
            // Cleared first, so that on a new line figure() reads the typed text and not the value
            // of an earlier field.
            l.offered_figure.reset();
            if (!l.changing()) return std::string(7, ' ');
            l.offered_figure = item::gallons.get(l.old_item);
            return digits(sng(*l.offered_figure), 7);
          },
          .take =
              [](Line& l, const Answer& a) {
                l.gallons = figure(l, a);
                return Go::next();
              },
          .up = to(Step::type)};
}

FieldStep<Line, Step> Tickent::in_tank_step() {
  return {.id = Step::in_tank,
          .prompt = in_tank_prompt,
          .at = Place::fixed(status_row, in_tank_col),
          .kind = FieldKind::number,
          .offer = [this](Line& l, Travel) -> std::optional<std::string> {
            ctx.at(status_row, in_tank_label_col, "IN TANK");
            l.offered_figure.reset();
            // A stored figure of zero or less is offered as a blank field, like that of a new
            // line.
            if (!l.changing() || item::in_tank.get(l.old_item) <= 0) return std::string(7, ' ');
            l.offered_figure = item::in_tank.get(l.old_item);
            return digits(sng(*l.offered_figure), 7);
          },
          .take =
              [this](Line& l, const Answer& a) {
                l.in_tank = figure(l, a);
                if (l.in_tank <= 0) {
                  // Without a figure above zero, the tank is taken as full before the delivery: a
                  // 275 gallon tank after 200 gallons leaves 75. More gallons than the tank holds
                  // would go below zero, so 0 is kept.
                  l.in_tank = static_cast<float>(customer::tank_size.get(customer_rec)) - l.gallons;
                  if (l.in_tank < 0) l.in_tank = 0;
                }
                // The field is seven columns wide and the picture below prints six, so the field
                // is blanked first.
                ctx.at(status_row, in_tank_col, std::string(7, ' '));
                ctx.locate(status_row, in_tank_col);
                ctx.print_using("####.#", {sng(l.in_tank), semi});
                return Go::next();
              },
          .up = to(Step::gallons)};
}

FieldStep<Line, Step> Tickent::ticket_step() {
  return {.id = Step::ticket,
          .prompt = ticket_prompt,
          .at = Place::line(36),
          .offer = [](Line& l, Travel) -> std::optional<std::string> {
            return l.changing() ? item::ticket.get(l.old_item) : std::string(8, ' ');
          },
          .take =
              [this](Line& l, const Answer& a) {
                if (is_kill_ticket(a.text)) return Go::refuse(kill_ticket);
                // Held at the full 8 characters, since duplicate_check compares it whole with the
                // stored tickets.
                l.ticket = fit(a.text + "    ", 8);
                Step next = paid_or_contract(l) ? amount_of(l) : Step::price;
                // A jump left from an earlier answer is forgotten before the check, which may ask
                // its question again for the new ticket.
                l.after_jump = Step::ok;
                // The check can do more than answer: for a payment it may build the discount and
                // put the net and the check number into the line, and a refusal there sets
                // l.refused. That is why l.refused is tested before the jump.
                const bool jump = duplicate_check(l);
                if (l.refused) {
                  drop_line(l);
                  return Go::leave();
                }
                if (jump) {
                  l.after_jump = next;
                  next = Step::ok;
                }
                return Go::to(next);
              },
          .up = to([](const Line& l) { return paid_or_contract(l) ? Step::type : Step::gallons; })};
}

FieldStep<Line, Step> Tickent::price_step() {
  return {.id = Step::price,
          .prompt = price_prompt,
          .at = Place::line(44),
          .kind = FieldKind::number,
          .offer = [this](Line& l, Travel) -> std::optional<std::string> {
            // A load's price is what the dealer pays, so the remembered cost is offered for it. On
            // a changed row the stored price replaces either offer.
            float v = l.load ? remembered_cost(l.type, 0) : remembered_price(l.type);
            l.offered_figure.reset();
            if (l.changing()) l.offered_figure = item::price_per_gal.get(l.old_item);
            if (l.offered_figure) v = static_cast<float>(*l.offered_figure);
            return number_text(sng(v), 7);
          },
          .take =
              [this](Line& l, const Answer& a) {
                l.price = figure(l, a);
                // Taxes from an earlier pass belong to the old price. The tax steps work them out
                // again, except for a load, which goes from its amount to OK and keeps them at 0.
                l.state_tax = l.diesel_tax = 0;
                // A stored price passed over is not a new price to remember.
                if (!(l.offered_figure && a.as_offered())) remember_price(l);
                return Go::next();
              },
          .up = to(Step::ticket)};
}

FieldStep<Line, Step> Tickent::amount_step() {
  return {.id = Step::amount,
          .prompt_for = [](const Line& l) -> std::string_view {
            return l.type == 'P' ? paid_prompt : amount_prompt;
          },
          .at = Place::line(52),
          .kind = FieldKind::number,
          .offer = [this](Line& l, Travel) -> std::optional<std::string> {
            l.offered_figure.reset();
            // A charge is worked out to the cent: 100.5 gallons at 1.299 make 130.5495, offered as
            // 130.55. A payment keeps the amount already in the line, either the last one keyed or
            // the net of a discount.
            if (l.type != 'P') l.amount = static_cast<float>(round_cents(l.gallons * l.price));
            // Once a discount is in the line, the stored amount must not come back over the net it
            // gave.
            if (l.discount.empty() && stored_figures(l)) {
              l.offered_figure = item::amount.get(l.old_item);
              l.amount = static_cast<float>(*l.offered_figure);
            }
            return digits_at_least(sng(l.amount), 7);
          },
          .take =
              [](Line& l, const Answer& a) {
                l.amount = figure(l, a);
                // Payments and loads carry no taxes or cost and go straight to OK.
                return Go::to(l.type == 'P' || l.load ? Step::ok : Step::state_tax);
              },
          .up = to([](const Line& l) {
            // Up retraces the way in: a payment came from the ticket, an S line directly from the
            // type.
            return l.type == 'P' ? Step::ticket : l.type == 'S' ? Step::type : Step::price;
          })};
}

FieldStep<Line, Step> Tickent::contract_step() {
  return {.id = Step::contract,
          .prompt = amount_prompt,
          .at = Place::line(52),
          .kind = FieldKind::number,
          .offer = [this](Line& l, Travel) -> std::optional<std::string> {
            // A contract charge has no price step, so the price is settled and shown here: the
            // stored one for a changed row, else the last diesel price for a diesel customer, else
            // 0.
            std::string def(7, ' ');
            l.offered_figure.reset();
            if (l.changing()) {
              l.price = static_cast<float>(item::price_per_gal.get(l.old_item));
              def = offer_stored(l, item::amount.get(l.old_item), 7);
            } else {
              l.price = diesel_customer() ? static_cast<float>(prices.last_price_diesel) : 0;
            }
            // After a refused posting the typed amount is offered once more. The stored figure is
            // cleared with it, or passing over the field would take that figure instead of the
            // text shown.
            if (!l.refused_amount.empty()) def = l.refused_amount, l.offered_figure.reset();
            l.refused_amount.clear();
            ctx.locate(l.row, 44);
            ctx.print_using(" ##.###", {sng(l.price), semi});
            return def;
          },
          .take =
              [this](Line& l, const Answer& a) {
                l.amount = figure(l, a);
                // This answer posts the line itself, with no OK question after it.
                if (post(l)) return Go::done();
                l.refused_amount = a.text;  // refused: asked again as typed, to be abandoned
                return Go::again();
              },
          .up = to(Step::ticket)};
}

FieldStep<Line, Step> Tickent::state_tax_step() {
  return {.id = Step::state_tax,
          .prompt = state_tax_prompt,
          .at = Place::line(60),
          .kind = FieldKind::number,
          .offer = [this](Line& l, Travel travel) -> std::optional<std::string> {
            const bool taxed = taxed_customer();
            // Type D is looked up even for a customer without a tax state, because the lookup also
            // works out the diesel tax; its state tax is then shown but not asked.
            if (taxed || std::string("KDTS").find(l.type) != std::string::npos)
              state_tax_lookup(l, l.amount);
            else
              l.state_tax = 0;
            // The row's own taxes while its figures are the stored ones.
            const bool own_taxes =
                stored_figures(l) && l.amount == static_cast<float>(item::amount.get(l.old_item));
            // This has to follow the lookup, which writes diesel_tax too and would overwrite the
            // stored one. The amount is compared as well, since a new amount needs new taxes.
            if (own_taxes) l.diesel_tax = static_cast<float>(item::diesel_tax.get(l.old_item));
            l.offered_figure.reset();
            if (taxed || l.type == 'S' || l.type == 'K' || l.type == 'T') {
              std::string def = l.state_tax_text;
              if (own_taxes) {
                l.offered_figure = item::state_tax.get(l.old_item);
                def = whole_cents_text(static_cast<float>(*l.offered_figure));
              }
              // At least six characters wide, and wider when the text is longer, so no digit is
              // cut off.
              return fit(def, std::max<std::size_t>(6, def.size()));
            }
            // A step passed over on the way up leaves the row as it was drawn.
            if (travel == Travel::forward) show_figure(l.row, 60, l.state_tax);
            return std::nullopt;
          },
          .take =
              [](Line& l, const Answer& a) {
                l.state_tax = figure(l, a);
                return Go::next();
              },
          .up = to([](const Line& l) { return l.type == 'S' ? amount_of(l) : Step::price; })};
}

FieldStep<Line, Step> Tickent::product_tax_step() {
  return {.id = Step::product_tax,
          .prompt = diesel_tax_prompt,
          .at = Place::line(67),
          .kind = FieldKind::number,
          .offer = [this](Line& l, Travel travel) -> std::optional<std::string> {
            float sum = 0;
            // A product found under the type's letter, with a tax above zero, has that tax asked
            // and put in diesel_tax. Otherwise diesel_tax keeps what the state tax step left and
            // is only shown.
            if (auto p = find_product(products, std::string(1, l.type)))
              // To the cent, as every other tax of the line: a fraction of a cent kept in
              // the item would leave the balance and the ageing to round it apart.
              sum = static_cast<float>(round_cents(product_tax(products[*p], l.gallons, l.amount)));
            l.offered_figure.reset();
            if (sum > 0) {
              // The same test as for the state tax: the stored tax is offered only while type,
              // gallons, price and amount are the stored ones.
              if (stored_figures(l) && l.amount == static_cast<float>(item::amount.get(l.old_item)))
                return offer_stored(l, item::diesel_tax.get(l.old_item), 6);
              return digits_at_least(sng(sum), 6);
            }
            // The diesel tax of the state-tax lookup.
            if (travel == Travel::forward) show_figure(l.row, 67, l.diesel_tax);
            return std::nullopt;
          },
          .take =
              [](Line& l, const Answer& a) {
                l.diesel_tax = figure(l, a);
                // The way on is named by `then` below: an S line has no cost and goes to OK.
                return Go::next();
              },
          .up = to(Step::state_tax),
          .then = [](const Line& l) { return Go::to(l.type == 'S' ? Step::ok : Step::cost); }};
}

FieldStep<Line, Step> Tickent::cost_step() {
  return {.id = Step::cost,
          .prompt = cost_prompt,
          .at = Place::line(74),
          .kind = FieldKind::number,
          .offer = [this](Line& l, Travel) -> std::optional<std::string> {
            // With no cost remembered for the type, the one carried over from the line before is
            // offered.
            float v = remembered_cost(l.type, l.cost);
            l.offered_figure.reset();
            if (l.changing()) l.offered_figure = item::cost_per_gal.get(l.old_item);
            if (l.offered_figure) v = static_cast<float>(*l.offered_figure);
            return number_text(sng(v), 6);
          },
          .take =
              [](Line& l, const Answer& a) {
                l.cost = figure(l, a);
                // False only when a stored cost was passed over as offered; on a new line it
                // becomes true even if the offer is accepted.
                l.cost_asked = !(l.offered_figure && a.as_offered());
                return Go::next();
              },
          .up = to(Step::product_tax)};
}

FieldStep<Line, Step> Tickent::ok_step() {
  return {.id = Step::ok,
          .prompt = ok_prompt,
          .at = Place::line(79),
          .offer = [](Line&, Travel) -> std::optional<std::string> { return "Y"; },
          .take =
              [this](Line& l, const Answer& a) {
                const char c = a.text.empty() ? ' ' : a.text[0];
                if (c == 'N' || c == 'n') {
                  blank_row(l.row);
                  // The next line then starts as a new one and no longer changes the stored item
                  // of this row.
                  row_item = 0;
                  return Go::leave();
                }
                // After a duplicate warning, accepting resumes at the step that was skipped. The
                // exchange resets the jump so that the next OK posts, and its place before the D
                // test means no discount is taken on figures not asked yet.
                if (l.after_jump != Step::ok) return Go::to(std::exchange(l.after_jump, Step::ok));
                if (c == 'D' || c == 'd') {
                  // The window may put a discount, a net and a check number into the line, and the
                  // posting below takes them all together. Without a discount the line is posted
                  // as it stands.
                  discount_window(l);
                  if (l.refused) {
                    drop_line(l);
                    return Go::leave();
                  }
                }
                if (post(l)) return Go::done();
                return Go::again();  // refused: the line stays for the user to abandon
              },
          .up = to([](const Line& l) {
            // Payments and loads have no tax or cost step to go back to, and an S line has no
            // cost.
            return l.type == 'P' || l.load ? amount_of(l) : l.type == 'S' ? Step::product_tax : Step::cost;
          })};
}

// ---------------------------------------------------------------- a changed row offers what it stored

char Tickent::stored_type(const Line& l) const {
  // For a load l.type holds the product letter, so that letter is what a stored L item has to be
  // compared by.
  if (item::item_type.get(l.old_item) == "L") return item::load_product.get(l.old_item)[0];
  return item_type_of(l.old_item);
}

// The row's type, gallons and price as stored: its amount and taxes are then its own.
bool Tickent::stored_figures(const Line& l) const {
  // The exact comparison works because figure() hands back the stored bits for a field passed
  // over. Changing 100 gallons to 120 makes it false, and the amount is then gallons times price
  // again. changing() comes first, as a new line has no stored item to read.
  return l.changing() && l.type == stored_type(l) &&
         l.gallons == static_cast<float>(item::gallons.get(l.old_item)) &&
         l.price == static_cast<float>(item::price_per_gal.get(l.old_item));
}

// ---------------------------------------------------------------- the product a price or cost belongs to

bool Tickent::diesel_customer() const {
  return customer::fuel_type.get(customer_rec).compare(0, 2, "DI") == 0;
}

// A customer with a tax state: its state tax is looked up for every line.
bool Tickent::taxed_customer() const {
  // A field of NULs counts as blank, the same as one of spaces.
  std::string state = blank_nuls(customer::tax_state.get(customer_rec));
  return state.find_first_not_of(' ') != std::string::npos;
}

float Tickent::remembered_price(char type) const {
  // The customer's kind has a say besides the letter; a type that maps to no fuel is offered 0.
  const std::optional<Fuel> fuel = fuel_of_line(type, diesel_customer(), FuelRule::ticket);
  return fuel ? static_cast<float>(fd::remembered_price(prices, *fuel)) : 0;
}

// `otherwise` is what a type without a fuel gets: 0 as the price of a load, the carried-over cost
// in the cost step.
float Tickent::remembered_cost(char type, float otherwise) const {
  const std::optional<Fuel> fuel = fuel_of_line(type, diesel_customer(), FuelRule::ticket);
  return fuel ? static_cast<float>(fd::remembered_cost(prices, *fuel)) : otherwise;
}

// A load's price is the dealer's cost; a sale's price is kept for its own letter.
void Tickent::remember_price(const Line& l) {
  if (l.load) {
    // Loads of other products leave the remembered costs as they are.
    if (l.type == 'I') prices.last_cost_fuel = l.price;
    if (l.type == 'D') prices.last_cost_diesel = l.price;
    if (l.type == 'K') prices.last_cost_kero = l.price;
  } else if (l.type == 'I' || l.type == 'T' || l.type == 'D' || l.type == 'K') {
    // Passing false leaves the customer out of it, so the letter alone picks the price to
    // overwrite. The result is used without a test, so a letter added to the condition above must
    // map to a fuel under FuelRule::ticket.
    fd::remembered_price(prices, *fuel_of_line(l.type, false, FuelRule::ticket)) = l.price;
  }
}

// The state tax of `amount` for the line's customer; also the diesel tax.
void Tickent::state_tax_lookup(Line& l, float amount) {
  StateTaxLookup r =
      look_up_state_tax(ctx.files(), customer::tax_state.get(customer_rec), amount, diesel_rate);
  // A missing table only warns: the line goes on with the figures the lookup returned.
  if (r.missing_file) {
    note("MISSING STATETAX.QZD");
    ctx.beep();
  }
  l.state_tax = r.state_tax;
  l.state_tax_text = r.text;
  // The rate stays with the dialogue and is handed to the next lookup.
  diesel_rate = r.diesel_rate;
  // A rate of 0 falls back to 0.325 a gallon, so 100 gallons give 32.50. For other fuels and
  // customers the line's diesel tax is left untouched.
  if (diesel_rate == 0) diesel_rate = 0.325f;
  if (diesel_customer() || l.type == 'D')
    l.diesel_tax = static_cast<float>(round_cents(l.gallons * diesel_rate));
}

}  // namespace fd::tickent
