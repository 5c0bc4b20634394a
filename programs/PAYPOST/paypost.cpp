// PAYPOST: the driver's route report and the payments that come by mail. One screen
// line per ticket; each line is priced, taxed and posted (items, link record, header,
// customer, annex) before the next is asked, so an interruption loses only the line
// being typed. Esc in any field drops the line and starts the page again.
#include "programs/PAYPOST/paypost.h"

#include <cmath>
#include <optional>

#include "common/dates.h"
#include "common/discount.h"
#include "common/editor.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "lookup/namrtn.h"
#include "lookup/posting.h"
#include "platform/cp437.h"
#include "poptools/poptools.h"
#include "programs/PAYPOST/messages.h"
#include "programs/PAYPOST/route_rules.h"
#include "records/links.h"
#include "records/number.h"
#include "records/open_items.h"
#include "records/tables.h"
#include "schedule/orderrtn.h"

namespace fd {

namespace {

using namespace paypost;

// Esc: the line is dropped and the page drawn again.
struct RestartPage {};

bool is_back(int code) {
  return code == edit::at_sign || code == edit::left_out || code == edit::up;
}

double value_of(const std::string& text) {
  return static_cast<float>(text_to_number(text));
}

// Money on a line is kept to the cent: what is shown, received and stored is in cents.
double cents_of(const std::string& text) {
  return static_cast<float>(round_cents(value_of(text)));
}

constexpr FieldKind number = FieldKind::number;

// The received and second-tax fields fill their columns, so a default keeps its cents.
constexpr std::size_t received_width = 8;
constexpr std::size_t second_tax_width = 8;

const std::string grid_row =
    std::string("║        │                │        │         │       │        │        │      ║"_cp437);

struct Line {
  char letter = 'I';    // from the ticket's first character
  char type = 'I';      // after the customer's fuel type is known
  std::optional<std::size_t> product;
  std::string ticket;   // 8 characters
  int customer = 0;     // customer record
  double gallons = 0, in_tank = 0, price_per_gal = 0, amount = 0;
  double state_tax = 0, second_tax = 0, cost = 0, received = 0;
  std::string state_text, diesel_text, received_default;
  std::string check;  // the payment's check number
  bool discount_done = false;
};

enum class Stage { ticket, customer, gallons, in_tank, amount, taxes, received, check, ok, done };

struct Paypost {
  Context& ctx;
  std::vector<Product> products;
  CustomerFiles customers;
  OpenItemFiles items;
  Posting posting;
  HotKeys keys{{edit::ctrl('O'), [this] { delivery_order(ctx); }},
               {edit::ctrl('P'), [this] { pop_up_tools(ctx); }}};

  RememberedPrices prices;
  double diesel_rate = 0;  // the last "DI" rate read; kept from line to line
  std::string check_text;  // from the last payment line
  std::string entry_date;
  std::string truck = "1 ";
  std::string refusal;       // shown in place of the next prompt
  bool keep_message = false;  // the date checker's message stays on the prompt line

  explicit Paypost(Context& c)
      : ctx(c),
        customers(open_customer_files(c)),
        items(c.files(), c.data_drive + aropen_file_name, arolink_file_name),
        posting(customers, items) {
    ctx.at(3, 30, "   DRIVER'S ROUTE REPORT");
    products = load_products(ctx.files());
    customers.master().read(1);
    items.ensure_header();
    std::string header = items.read_header();
    prices = read_remembered_prices(header);
    // A price outside 0-100 in the header is taken as none.
    for (double* p : {&prices.last_price_fuel, &prices.last_cost_fuel, &prices.last_cost_diesel,
                      &prices.last_price_diesel})
      if (*p < 0 || *p > 100) *p = 0;
  }

  // One field through the program's dispatcher: Ctrl+O and Ctrl+P open their pop-ups and
  // the field again, Esc restarts the page; every other code is the caller's.
  int ask(int row, int col, std::string default_text, std::string_view prompt,
          FieldKind kind = FieldKind::text) {
    if (!refusal.empty()) {
      ctx.beep();
      message_box(ctx, refusal);
      refusal.clear();
    } else if (!keep_message) {
      message_box(ctx, prompt);
    }
    keep_message = false;
    int code = ask_field(ctx, row, col, std::move(default_text), keys, kind);
    if (code == edit::esc) throw RestartPage{};
    return code;
  }

  // ---------------------------------------------------------------- page

  void draw_page() {
    ctx.normal_colours();
    ctx.screen().clear();
    ctx.at(2, 64, "Corvalen");
    ctx.at(3, 31, "DRIVER'S ROUTE REPORT ENTRY");
    ctx.at(4, 1, std::string("║TICKET #│NAME            │GALLONS │ AMOUNT  │TAX    │   TAX  │RECEIVED│CHECK#║"_cp437));
    ctx.at(5, 1, std::string("╠════════╪════════════════╪════════╪═════════╪═══════╪════════╪════════╪══════╣"_cp437));
    for (int r = 6; r <= 22; ++r) ctx.at(r, 1, grid_row);
  }

  void ask_date_and_truck() {
    std::string def = today_text(ctx);
    for (;;) {
      ask(1, 10, def, date_prompt);
      if (check_entry_date(ctx, false)) break;
      def = ctx.edit_text;
      keep_message = true;
    }
    entry_date = ctx.edit_text.substr(0, 8);
    ctx.normal_colours();
    ctx.at(1, 10, entry_date);
    ask(2, 10, "1 ", truck_prompt);
    truck = fit(ctx.edit_text, 2);
  }

  void run() {
    for (;;) {
      try {
        draw_page();
        ask_date_and_truck();
        for (int row = 6; row <= 21;)
          if (line(row)) ++row;
      } catch (const RestartPage&) {
        refusal.clear();
        keep_message = false;
      }
    }
  }

  // ---------------------------------------------------------------- one line

  static bool starts(const std::string& text, std::string_view prefix) { return text.starts_with(prefix); }
  std::string fuel_type() { return customer::fuel_type.get(customers.record()); }
  bool diesel_customer() { return starts(fuel_type(), "D"); }
  bool di_customer() { return starts(fuel_type(), "DI"); }

  // A line on `row`; true when the next line goes on the row below.
  bool line(int row) {
    Line l;
    Stage stage = Stage::ticket;
    for (;;) {
      switch (stage) {
        case Stage::ticket: {
          ask(row, 2, std::string(8, ' '), ticket_prompt);
          std::string typed = fit(ctx.edit_text, 8);
          std::string used = used_part(typed);
          if (used == "END" || used == "end") exit_to_menu(ctx);
          l = Line{};
          l.letter = ticket_letter(typed[0]);
          l.product = find_product(products, std::string(1, l.letter));
          const bool digit = typed[0] >= '0' && typed[0] <= '9';
          l.ticket = digit ? typed : typed.substr(1) + " ";
          // Every reader takes a KILL ticket for a deleted item: posted, it would move the
          // balance by an item no one sees.
          if (is_kill_ticket(typed) || is_kill_ticket(l.ticket)) {
            refusal = kill_refusal;
            break;
          }
          stage = Stage::customer;
          break;
        }
        case Stage::customer: {
          int code = ask(row, 11, std::string(11, ' '), customer_prompt);
          if (is_back(code)) {
            stage = Stage::ticket;
            break;
          }
          const std::string field = fit(ctx.edit_text, 11);
          if (field[0] == ' ') break;
          const std::string text = used_part(field);
          if (l.letter == 'L') {
            truck_load(l, text);
            return false;
          }
          int record = 0;
          if (text == "ADD" || text == "add") {
            record = quick_add();
          } else {
            std::optional<int> found = find_customer(field, text);
            if (!found) break;
            record = *found;
          }
          start_customer(row, l, record);
          if (l.letter == 'P') {
            check_text = l.ticket;
            l.received_default = "0.00";
            stage = Stage::received;
          } else {
            l.type = reclassify(l.letter, fuel_type());
            stage = (l.type == 'S' || l.type == 'C') ? Stage::amount : Stage::gallons;
          }
          break;
        }
        case Stage::gallons: {
          int code = ask(row, 28, std::string(8, ' '), gallons_prompt, number);
          if (is_back(code)) {
            stage = Stage::customer;
            break;
          }
          l.gallons = value_of(ctx.edit_text);
          stage = Stage::in_tank;
          break;
        }
        case Stage::in_tank: {
          int code = ask(row + 1, 28, std::string(8, ' '), in_tank_prompt, number);
          ctx.at(row + 1, 1, grid_row);
          if (is_back(code)) {
            stage = Stage::gallons;
            break;
          }
          l.in_tank = value_of(ctx.edit_text);
          stage = Stage::amount;
          break;
        }
        case Stage::amount: {
          const bool charge = l.type == 'S' || l.type == 'C';
          double price = default_price(l);
          int code = charge ? ask(row, 37, std::string(8, ' '), charge_amount_prompt, number)
                            : ask(row, 37, number_default(delivery_amount(l.gallons, price), 8),
                                  delivery_amount_prompt, number);
          if (is_back(code)) {
            stage = charge ? Stage::customer : Stage::gallons;
            break;
          }
          l.amount = cents_of(ctx.edit_text);
          if (!charge) set_price(l, price);
          stage = Stage::taxes;
          break;
        }
        case Stage::taxes:
          stage = taxes(row, l) ? Stage::received : back_from_taxes(l);
          break;
        case Stage::received: {
          if (l.received_default.empty()) l.received_default = money_text(line_total(l), received_width);
          int code = ask(row, 64, fit(l.received_default, received_width), received_prompt, number);
          if (is_back(code)) {
            l.received_default.clear();
            stage = l.letter == 'P' ? Stage::customer : Stage::amount;
            break;
          }
          l.received = cents_of(ctx.edit_text);
          if (l.received != 0 && !l.discount_done && l.letter != 'P') {
            l.discount_done = true;
            const Discount taken = apply_discount(row, l);
            if (taken == Discount::refused) {
              ctx.at(row, 1, grid_row);
              return false;  // nothing written; the row is keyed again
            }
            if (taken == Discount::taken) break;  // the received amount is asked again
          }
          stage = l.received == 0 ? Stage::ok : Stage::check;
          break;
        }
        case Stage::check: {
          int code = ask(row, 73, fit(check_text, 7), check_prompt);
          if (is_back(code)) {
            stage = Stage::received;
            break;
          }
          l.check = used_part(fit(ctx.edit_text, 7));
          if (is_kill_ticket(l.check)) {
            refusal = kill_refusal;  // the payment item would read as deleted
            break;
          }
          stage = Stage::ok;
          break;
        }
        case Stage::ok: {
          ask(row, 78, "Y", ok_prompt);
          if (ctx.edit_text[0] == 'N' || ctx.edit_text[0] == 'n') {
            ctx.at(row, 1, grid_row);
            return false;
          }
          if (post(l)) return true;
          break;  // refused: the line stays on screen at its OK question, to be abandoned
        }
        case Stage::done:
          return true;
      }
    }
  }

  // ---------------------------------------------------------------- customer

  // The customer the answer names, or none (the field is asked again). A number with no
  // record behind it is refused: posting to it would make up a customer.
  std::optional<int> find_customer(const std::string& field, const std::string& text) {
    LookupVars v;
    v.customer_handle = &customers;
    v.hot_keys = keys;
    double record = 0;
    if (text.size() > 0 && text[0] == '*') {
      v.link_file = cusaddr_file_name;
      v.search_key = text.substr(1);
      {
        ScreenSave save(ctx);
        find_by_prefix(ctx, v);
      }
      record = v.picked_record;
    } else {
      v.search_key = field;
      find_by_id(ctx, v);
      if (v.found_record > 0) {
        record = v.found_record;
      } else if (text_to_number(text) < 1) {
        v.link_file = cusname_file_name;
        v.search_key = text;
        {
          ScreenSave save(ctx);
          find_by_prefix(ctx, v);
        }
        record = v.picked_record;
      } else {
        record = std::nearbyint(text_to_number(text) + 1);
      }
    }
    if (record == 0) return std::nullopt;
    if (record < 2 || record >= customers.next_customer_record()) {
      refusal = no_customer(text);
      return std::nullopt;
    }
    return static_cast<int>(record);
  }

  void start_customer(int row, Line& l, int record) {
    l.customer = record;
    ctx.current_record = record;
    customers.read_customer(record);
    ctx.at(row, 11, blank_nuls(customer::client_name.get(customers.record())));
  }

  // ---------------------------------------------------------------- pricing and taxes

  double default_price(const Line& l) {
    if (l.type == 'K') return prices.last_price_kero;
    if (l.type == 'D' || l.type == 'X' || diesel_customer()) return prices.last_price_diesel;
    return prices.last_price_fuel;
  }

  void set_price(Line& l, double default_price) {
    const bool some = l.gallons > 0;
    const double per_gallon = some ? static_cast<float>(l.amount) / static_cast<float>(l.gallons) : 0;
    l.price_per_gal = some ? per_gallon : 1;
    const double selling = some ? per_gallon : default_price;
    if (l.type == 'K')
      prices.last_price_kero = selling;
    else if (l.type == 'D')
      prices.last_price_diesel = selling;
    else
      prices.last_price_fuel = selling;
  }

  bool taxed(const Line& l) {
    if (std::string_view("SXKTD").find(l.type) != std::string_view::npos) return true;
    if (diesel_customer()) return true;
    return l.product && products[*l.product].product_taxable == "Y";
  }

  static bool amount_only(const Line& l) { return l.type == 'S' || l.type == 'C'; }

  Stage back_from_taxes(const Line& l) { return (l.type == 'S' || l.type == 'C') ? Stage::amount : Stage::gallons; }

  double line_total(const Line& l) {
    return static_cast<float>(static_cast<float>(l.amount) + static_cast<float>(l.state_tax)) +
           static_cast<float>(l.second_tax);
  }

  // The state tax and the second tax of the line, then the remembered prices into the
  // header. False when the user went back.
  bool taxes(int row, Line& l) {
    const std::string tax_state = customer::tax_state.get(customers.record());
    l.state_tax = 0;
    l.second_tax = 0;
    l.diesel_text = std::string(6, ' ');
    if (taxed(l)) {
      double state_rate = 0;
      // A missing STATETAX.QZD is not caught here: the error trap ends the program.
      step(ctx, [&] {
        StateTax t = lookup_state_tax(ctx.files(), tax_state);
        if (t.diesel_rate) diesel_rate = *t.diesel_rate;
        state_rate = t.state_rate.value_or(0);
      });
      double state_tax = 0;
      l.state_text = "0";
      if (tax_state != "DI") {
        state_tax = static_cast<float>(round_cents(static_cast<float>(l.amount) * static_cast<float>(state_rate)));
        l.state_text = money_text(state_tax, 7);
      }
      if (diesel_rate > 0 || di_customer() || l.type == 'D') {
        if (diesel_rate == 0) diesel_rate = 0.325;
        double diesel_tax =
            static_cast<float>(round_cents(static_cast<float>(l.gallons) * static_cast<float>(diesel_rate)));
        l.diesel_text = money_text(diesel_tax, 7);
      }
      int code = ask(row, 47, fit(l.state_text, 7), state_tax_prompt, number);
      if (is_back(code)) return false;
      l.state_tax = cents_of(ctx.edit_text);
    }
    if (l.product) {
      const double tax =
          static_cast<float>(round_cents(product_tax(products[*l.product], l.gallons, l.amount)));
      int code = ask(row, 55, fit(number_to_text(sng(tax)), second_tax_width), diesel_tax_prompt, number);
      if (is_back(code)) return false;
      l.second_tax = cents_of(ctx.edit_text);
      l.cost = 0;
    } else if ((l.type == 'X' || l.type == 'D' || di_customer()) && !amount_only(l)) {
      // A service or contract charge has no gallons to tax and no price per gallon to
      // remember: it stays out of the diesel figures.
      int code = ask(row, 55, fit(l.diesel_text, second_tax_width), diesel_tax_prompt, number);
      if (is_back(code)) return false;
      l.second_tax = cents_of(ctx.edit_text);
      l.cost = prices.last_cost_diesel;
      prices.last_price_diesel = l.price_per_gal;
    } else {
      l.cost = l.type == 'K' ? prices.last_cost_kero : prices.last_cost_fuel;
    }
    write_prices();
    return true;
  }

  void write_prices() {
    step(ctx, [&] {
      std::string h = items.read_header();
      item_header::last_cost_kero.set(h, prices.last_cost_kero);
      item_header::last_price_fuel.set(h, prices.last_price_fuel);
      item_header::last_cost_fuel.set(h, prices.last_cost_fuel);
      item_header::last_cost_diesel.set(h, prices.last_cost_diesel);
      item_header::last_price_diesel.set(h, prices.last_price_diesel);
      item_header::last_price_kero.set(h, prices.last_price_kero);
      items.write_header(h);
    });
  }

  // Cash with the delivery earns the customer's discount. Taken: the received amount is
  // asked again with the new total. Refused (more than the charge): the line is dropped.
  enum class Discount { none, taken, refused };
  Discount apply_discount(int row, Line& l) {
    const std::string& annex = customers.annex_record();
    const std::string terms = annex::discount_terms.get(annex);
    Discounted d = discount_rule(l.amount, l.gallons, terms, annex::discount_days.get(annex));
    if (d.over_charge) {
      refusal = discount_over_charge;
      return Discount::refused;
    }
    if (!d.taken) return Discount::none;
    l.amount = d.amount;
    ctx.locate(row, 37);
    ctx.print_using("##,###.##", {sng(l.amount), semi});
    ctx.at(21, 30, "DISCOUNTED " + terms);
    l.received_default = money_text(line_total(l), received_width);
    return Discount::taken;
  }

  // ---------------------------------------------------------------- posting

  std::string charge_item(const Line& l) {
    std::string it = new_item_record();
    item::customer_rec.set(it, l.customer);
    item::ticket.set(it, l.ticket);
    item::item_date.set(it, entry_date);
    // X is a taxable sale of a diesel customer: stored as T. A blank type is stored as I.
    const char type = l.type == 'X' ? 'T' : l.type == ' ' ? 'I' : l.type;
    item::item_type.set(it, std::string(1, type));
    item::amount.set(it, static_cast<float>(l.amount));
    item::truck.set(it, truck);
    item::price_per_gal.set(it, l.price_per_gal);
    item::gallons.set(it, l.gallons);
    item::state_tax.set(it, l.state_tax);
    item::diesel_tax.set(it, l.second_tax);
    item::cost_per_gal.set(it, l.cost);
    item::in_tank.set(it, l.in_tank);
    return it;
  }

  std::string payment_item(const Line& l) {
    std::string it = new_item_record();
    item::customer_rec.set(it, l.customer);
    item::ticket.set(it, l.check);
    item::item_date.set(it, entry_date);
    item::item_type.set(it, "P");
    item::amount.set(it, static_cast<float>(l.received));
    item::truck.set(it, truck);
    return it;
  }

  // The whole line in one posting: its items, the link record once, the header, then
  // the customer's dates and balance. A refusal writes nothing; false then.
  bool post(const Line& l) {
    const bool payment_only = l.letter == 'P';
    std::vector<std::string> line_items;
    if (!payment_only) line_items.push_back(charge_item(l));
    if (l.received != 0) line_items.push_back(payment_item(l));
    CustomerChange change;
    change.customer_record = l.customer;
    change.date = entry_date;
    change.set_last_paid = payment_only || l.received != 0;
    change.set_last_delivery = !payment_only;
    PostResult result;
    step(ctx, [&] {
      items.recount();
      ItemLinks links = items.read_customer_links(l.customer);
      result = posting.post_items(line_items, links, l.customer, {}, change);
    });
    if (!result.ok()) {
      refusal = result.refusal;
      return false;
    }
    ctx.at(21, 1, grid_row);
    return true;
  }

  // ---------------------------------------------------------------- truck load

  void truck_load(Line& l, const std::string& vendor_text);
  int quick_add();
};

void Paypost::truck_load(Line& l, const std::string& vendor_text) {
  const int vendor_number = static_cast<int>(std::nearbyint(std::fmax(std::fmin(text_to_number(vendor_text), 32766), -32768)));
  const int vendor_record = vendor_number + 1;
  double gallons = 0, cost = 0, amount = 0;
  std::string fuel;
  {
    ScreenSave save(ctx, 2, 10, 20, 60);
    const std::string rule = double_rule(39);
    ctx.at(2, 20, std::string("╔"_cp437) + rule + std::string("╗"_cp437));
    const char* labels[] = {"      -- TRUCK LOADING ---", "VENDOR:   ", "TICKET:   ", "FUEL TYPE:",
                            "GALLONS:  ", "PRICE/GAL:", "AMOUNT:   "};
    for (int i = 0; i < 7; ++i) {
      std::string text = labels[i];
      if (i == 2) text += l.ticket;
      ctx.at(3 + i, 20, std::string("║"_cp437) + fit(text, 39) + std::string("║"_cp437));
    }
    ctx.at(10, 20, std::string("╚"_cp437) + rule + std::string("╝"_cp437));
    if (vendor_number < 0) {
      ctx.at(4, 31, "FUEL VENDOR");
    } else {
      std::string vendor;
      step(ctx, [&] { vendor = read_vendor(ctx.files(), vendor_record); });
      if (!vendor.empty()) ctx.at(4, 31, blank_nuls(vendor::vendor_name.get(vendor).substr(0, 27)));
    }
    enum { type_field, gallons_field, cost_field, amount_field, finished } field = type_field;
    double* remembered = &prices.last_cost_fuel;
    while (field != finished) {
      switch (field) {
        case type_field:
          ask(6, 31, "I", load_type_prompt);
          fuel = ctx.edit_text.substr(0, 1);
          remembered = fuel == "D"   ? &prices.last_cost_diesel
                       : fuel == "K" ? &prices.last_cost_kero
                                     : &prices.last_cost_fuel;
          field = gallons_field;
          break;
        case gallons_field:
          field =
              is_back(ask(7, 31, std::string(8, ' '), load_gallons_prompt, number)) ? type_field : cost_field;
          gallons = value_of(ctx.edit_text);
          break;
        case cost_field:
          if (is_back(ask(8, 31, fit(number_default(*remembered, 8) + " ", 8), price_prompt, number))) {
            field = gallons_field;
            break;
          }
          cost = value_of(ctx.edit_text);
          field = amount_field;
          break;
        case amount_field:
          ask(9, 31, fit(number_default(delivery_amount(gallons, cost), 8) + " ", 8), delivery_amount_prompt,
              number);
          amount = cents_of(ctx.edit_text);
          field = finished;
          break;
        case finished:
          break;
      }
    }
    // Nothing of the load is written when the item file has no room for its item.
    items.recount();
    if (std::string why = items.refusal(nullptr); !why.empty()) {
      refusal = why;
      return;
    }
    *remembered = cost;
  }
  std::string it = new_item_record();
  item::customer_rec.set(it, vendor_record);
  item::ticket.set(it, fuel + l.ticket);
  item::item_date.set(it, entry_date);
  item::item_type.set(it, "L");
  item::truck.set(it, truck);
  item::price_per_gal.set(it, cost);
  item::gallons.set(it, gallons);
  item::load_product.set(it, fuel + "L");
  // The load item first, its payable after: every program reads the item file, none
  // reads the payables back. A stop between the two leaves the load posted without its
  // payable (the vendor's bill still comes); the other order would leave a payable for
  // a load that shows as never posted, and the load entered again would pay twice.
  bool posted = false;
  step(ctx, [&] {
    items.recount();
    AppendResult r = items.append_load(it);
    if (!r.ok()) refusal = r.refusal;
    posted = r.ok();
  });
  if (posted) step(ctx, [&] { append_payable(ctx.files(), vendor_record, l.ticket, entry_date, amount); });
  ctx.at(21, 1, grid_row);
}

// ---------------------------------------------------------------- quick add

int Paypost::quick_add() {
  ctx.colour(ctx.fg_colour + 16, ctx.bg_colour);
  ctx.at(25, 2, " WAIT..");
  ctx.normal_colours();
  const int record = customers.next_customer_record();
  // The record is built here and written once it is complete: an Esc leaves nothing
  // behind in the customer file.
  std::string master = new_customer_record();
  std::string annex = std::string(8, '\0') + std::string(120, ' ');
  {
    ScreenSave save(ctx, 16, 21, 40, 79);
    ctx.at(16, 40, std::string("╔"_cp437) + double_rule(39));
    const char* labels[] = {" NAME: ", " ADDRS:", " ADDRS:", " PHONE:", " DISCOUNT"};
    for (int i = 0; i < 5; ++i) ctx.at(17 + i, 40, std::string("║"_cp437) + fit(labels[i], 39));
    struct Field {
      int row, col, width;
      const char* prompt;
      int back;  // index of the field Up goes to; -1 none
    };
    const Field fields[] = {{17, 48, 30, name_prompt, -1},  {18, 48, 30, address_prompt, 0},
                            {19, 48, 30, city_prompt, 1},   {19, 68, 2, state_prompt, 2},
                            {19, 71, 9, zip_prompt, 3},     {20, 48, 12, phone_prompt, 4},
                            {21, 52, 6, discount_prompt, 5}, {21, 60, 3, discount_days_prompt, 5}};
    std::string typed[8];
    for (int i = 0; i < 8;) {
      const Field& f = fields[i];
      int code = ask(f.row, f.col, std::string(static_cast<std::size_t>(f.width), ' '), f.prompt);
      if (is_back(code) && f.back >= 0) {
        i = f.back;
        continue;
      }
      typed[i] = used_part(ctx.edit_text);
      ++i;
    }
    customer::client_name.set(master, typed[0]);
    customer::address_1.set(master, typed[1]);
    customer::city_line.set(master, typed[2]);
    customer::state.set(master, typed[3]);
    customer::zip.set(master, typed[4]);
    customer::customer_id.set(master, typed[5]);
    annex::discount_terms.set(annex, typed[6]);
    annex::discount_days.set(annex, typed[7].substr(0, 2));

    // The customer's own records first, then the header that counts it in, and the
    // link entries last. Stopped before the header, the next quick add takes the same
    // record and rewrites all three; stopped after it, the customer is whole and only
    // some of its link entries are missing (the link rebuilds restore them). No entry
    // ever names a record beyond the header, so none can come to name another customer.
    step(ctx, [&] {
      customers.master().write(record, master);
      customers.annex().write(record, annex);
      items.links().write(record, empty_link_record());
      DataFile& m = customers.master();
      m.read(1);
      customer::header_next_record.set(m.buffer(), record + 1);
      m.buffer().replace(12, 10, std::string(10, ' '));
      m.write(1);
      ctx.current_record = record;
      LookupVars v;
      v.link_file = cusname_file_name;
      v.search_key = customer::client_name.get(master);
      file_link(ctx, v);
      v.link_file = cusaddr_file_name;
      v.search_key = customer::address_1.get(master);
      file_link(ctx, v);
      v.search_key = customer::customer_id.get(master);
      file_id(ctx, v);
    });
  }
  ctx.at(25, 2, std::string(7, ' '));
  return record;
}

}  // namespace

void paypost_main(Context& ctx) {
  run_dialogue<Paypost>(ctx, "PAYPOST");
}

}  // namespace fd
