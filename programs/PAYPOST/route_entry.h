#pragma once
// PAYPOST's route entry, one concern a file:
//   paypost.cpp      the page, the entry date and truck, the run from row to row
//   line_table.cpp   the route line as a table of field steps, and where each answer leads
//   pricing.cpp      the line's default price, taxes, total and cash discount
//   customer.cpp     the customer the answer at the customer prompt names
//   posting.cpp      post(const Line&): the line's items and remembered prices in one posting
//   truck_load.cpp   an L line: the load's pop-up, its item and the vendor's payable
//   quick_add.cpp    ADD at the customer prompt: a new customer filed at once
// What the program shows is in messages.h, the arithmetic apart from the screen in
// route_rules.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "common/editor.h"
#include "common/field_steps.h"
#include "ledger/open_item_files.h"
#include "ledger/posting.h"
#include "records/customer.h"
#include "records/open_items.h"
#include "records/tables.h"

namespace fd::paypost {

// The amount-received field fills its column, so a default keeps its cents (10,000.07).
inline constexpr std::size_t received_width = 8;

// Esc in any field: the line is dropped and the page drawn again.
struct RestartPage {};

// The line being keyed; the posting writes it as it stands.
struct Line {
  char letter = 'I';  // from the ticket's first character
  char type = 'I';    // after the customer's fuel type is known
  std::optional<std::size_t> product;
  std::string ticket;  // 8 characters
  int customer = 0;    // customer record
  double gallons = 0, in_tank = 0, price_per_gal = 0, amount = 0;
  double state_tax = 0, second_tax = 0, cost = 0, received = 0;
  std::string state_text, diesel_text, received_default;
  std::string check;          // the payment's check number
  std::string check_default;  // a P line's ticket text; blank on every other line
  bool discount_done = false;
  // The remembered prices as this line leaves them: taken from the entry's when the
  // ticket is keyed, and the entry's (and the header's) only once the line is posted.
  RememberedPrices prices;
};

// The fields of a line, in the order they are asked. `remember` is no field: once the
// taxes are in, the line's cost is set from the remembered costs.
enum class Step {
  ticket,
  customer,
  gallons,
  in_tank,
  amount,
  state_tax,
  second_tax,
  remember,
  received,
  check,
  ok
};

// Which second tax a line is offered: the product table's, the diesel tax, or none.
enum class SecondTax { product, diesel, none };

// The grid row of the page, empty.
extern const std::string grid_row;

class RouteEntry {
 public:
  explicit RouteEntry(Context& c);
  RouteEntry(const RouteEntry&) = delete;
  RouteEntry& operator=(const RouteEntry&) = delete;

  void run();

 private:
  using LineGo = Go<Step>;
  using LineStep = FieldStep<Line, Step>;
  using Offer = std::optional<std::string>;

  // paypost.cpp
  FieldResult ask(int row, int col, std::string default_text, std::string_view prompt);
  void draw_page();
  void ask_date_and_truck();
  bool line(int row);

  // line_table.cpp
  std::vector<LineStep> line_table();
  std::vector<LineStep> delivery_steps();
  std::vector<LineStep> money_steps();
  LineStep::Route route(LineGo (RouteEntry::*take)(Line&, const Answer&));
  decltype(LineStep::offer) offer(Offer (RouteEntry::*make)(Line&, Travel));
  LineGo take_ticket(Line& l, const Answer& a);
  LineGo take_customer(Line& l, const Answer& a);
  LineGo take_gallons(Line& l, const Answer& a);
  LineGo take_in_tank(Line& l, const Answer& a);
  LineGo back_from_in_tank(Line& l, const Answer& a);
  Offer offer_amount(Line& l, Travel);
  LineGo take_amount(Line& l, const Answer& a);
  LineGo back_from_amount(Line& l, const Answer& a);
  Offer offer_state_tax(Line& l, Travel);
  LineGo take_state_tax(Line& l, const Answer& a);
  Offer offer_second_tax(Line& l, Travel);
  LineGo take_second_tax(Line& l, const Answer& a);
  LineGo back_from_taxes(Line& l, const Answer& a);
  Offer remember(Line& l, Travel);
  Offer offer_received(Line& l, Travel);
  LineGo take_received(Line& l, const Answer& a);
  LineGo back_from_received(Line& l, const Answer& a);
  Offer offer_check(Line& l, Travel);
  LineGo take_check(Line& l, const Answer& a);
  LineGo take_ok(Line& l, const Answer& a);

  // pricing.cpp
  std::string fuel_type();
  bool diesel_customer();
  bool di_customer();
  double default_price(const Line& l);
  void set_price(Line& l, double default_price);
  bool taxed(const Line& l);
  static bool amount_only(const Line& l) { return l.type == 'S' || l.type == 'C'; }
  static double line_total(const Line& l);
  void tax_defaults(Line& l);
  SecondTax second_tax_of(const Line& l);
  double product_second_tax(const Line& l);
  double cost_per_gallon(const Line& l);
  enum class Discount { none, taken, refused };
  Discount apply_discount(Line& l);

  // customer.cpp
  int find_customer(const std::string& field, const std::string& text);
  void start_customer(Line& l, int record);

  // posting.cpp
  std::string charge_item(const Line& l);
  std::string payment_item(const Line& l);
  PostResult post(const Line& l);
  HeaderUpdate remembered_prices_update(const RememberedPrices& mine);

  // truck_load.cpp
  void truck_load(const Line& l, const std::string& vendor_text);

  // quick_add.cpp
  int quick_add();

  Context& ctx;
  std::vector<Product> products;
  CustomerFiles customers;
  OpenItemFiles items;
  Posting posting;
  HotKeys keys;
  Prompter prompter{ctx};

  RememberedPrices prices;       // what the lines posted so far leave in the header
  RememberedPrices prices_seen;  // as last read from the header
  double diesel_rate = 0;        // the last "DI" rate read; kept from line to line
  std::string entry_date;
  std::string truck = "1 ";
  int row = 6;  // the row of the line being keyed

  FieldSteps<Line, Step> line_steps;
};

// Every step's Esc: the page starts again.
template <class Line, class Id>
Go<Id> restart_page(Line&, const Answer&) {
  throw RestartPage{};
}

// A route to a named step.
template <class Line, class Id>
std::function<Go<Id>(Line&, const Answer&)> go_to(Id id) {
  return [id](Line&, const Answer&) { return Go<Id>::to(id); };
}

// Money on a line is kept to the cent: what is shown, received and stored is in cents.
double value_of(const std::string& text);
double cents_of(const std::string& text);

}  // namespace fd::paypost
