// TICKENT: the office keys tickets, charges, payments and truck loads one ruled line at
// a time. A line is written only when it is accepted, and then completely, through the
// shared posting (lookup/posting.h), so leaving at any point keeps every accepted line.
#include "programs/TICKENT/tickent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "common/dates.h"
#include "common/discount.h"
#include "common/editor.h"
#include "common/help.h"
#include "common/input_line.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "lookup/namrtn.h"
#include "lookup/posting.h"
#include "platform/cp437.h"
#include "poptools/poptools.h"
#include "programs/TICKENT/messages.h"
#include "programs/TICKENT/pricing.h"
#include "records/number.h"
#include "records/tables.h"
#include "schedule/orderrtn.h"

namespace fd {

namespace {

using namespace tickent;

constexpr const char* line_picture =
    "║   ####    │\\      \\│ &  │ ###.# │\\     \\│ ##.###│####.##│###.##│###.##│##.###║";
constexpr const char* discount_picture =
    "║ ######    │\\      \\│ &  │#####.#│\\     \\│ ##.###│####.##│###.##│###.##│      ║";
constexpr const char* empty_row = "║           │        │    │       │       │       │       │      │      │      ║";

// What belongs to the line but to none of its columns is shown above the table, where
// it covers no stored row and no border: the discount line on row 1, in the table's
// columns; the line's customer (or vendor) and its in-tank on row 2; the money taken
// with a charge and the notes on row 3.
constexpr int discount_row = 1;
constexpr int status_row = 2, status_col = 17, status_width = 42, load_col = 37;
constexpr int in_tank_label_col = 61, in_tank_col = 69;
constexpr int paid_row = 3, paid_col = 7, check_col = 22;
constexpr int note_row = 3, note_col = 56, note_width = 25;

enum class Step { customer, date, type, gallons, in_tank, ticket, price, amount, state_tax, product_tax, cost, ok };

bool back(int code) {
  return code < 6;
}
bool forward(int code) {
  return code >= 6 && code <= 9;
}
float value_of(const std::string& text) {
  return static_cast<float>(text_to_number(text));
}
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Tickent {
  Context& ctx;
  CustomerFiles customers;
  OpenItemFiles items;
  Posting posting{customers, items};
  std::vector<Product> products;
  RememberedPrices prices;
  HotKeys keys;

  int next_customer = 2;
  int current_row = 6;
  std::array<int, 24> row_items{};
  int line_item = 0;
  std::string old_item;  // the stored line being changed
  // The discount item of the line being entered: posted with it, in one posting, so a
  // crash or a refusal never leaves the discount listed without its line.
  std::string pending_discount;
  // Money taken with a charge line in the discount window: posted as its payment.
  float line_received = 0;
  std::string line_check;
  bool line_refused = false;  // a refusal dropped the line: nothing of it is posted
  std::string entry_date;

  int line_customer = 0;
  std::string line_ticket = std::string(8, ' ');
  char line_type = 'I';
  bool load_flag = false;
  float line_gallons = 0, line_in_tank = 0, line_price = 0, line_amount = 0;
  float line_state_tax = 0, line_diesel_tax = 0, line_cost = 0;
  float diesel_rate = 0;
  std::string state_tax_text;
  bool cost_asked = false;
  ItemLinks links;
  std::string customer_rec, annex_rec;
  std::string pending;  // a refusal shown in place of the next prompt

  explicit Tickent(Context& c)
      : ctx(c), customers(open_customer_files(c)), items(c.files(), c.data_drive + aropen_file_name,
                                                        arolink_file_name) {
    for (int m = 1; m <= 12; ++m) ctx.month_days[m] = month_lengths[m - 1];
    entry_date = today_text(ctx);
    ctx.at(3, 30, "OPEN DELIVERY TICKET ENTRY");
    customers.master().read(1);
    next_customer = std::max(2, customers.next_customer_record());
    products = load_products(ctx.files());
    items.ensure_header();
    prices = read_remembered_prices(items.read_header());
    keys.set(edit::ctrl('O'), [this] { delivery_order(ctx); });
    keys.set(edit::ctrl('P'), [this] { pop_up_tools(ctx); });
    keys.set(edit::question, [this] { show_help(ctx); });
    draw_screen();
    ctx.at(2, 2, number_to_text(i16(items.next_item())));
  }

  void draw_screen() {
    ctx.screen().clear();
    ctx.at(2, 1, "      Corvalen");
    ctx.at(3, 1, std::string(30, ' ') + "OPEN RECEIVABLES ENTRY");
    ctx.at(4, 1, std::string("║CUSTOMER # │  DATE  │TYPE│GALLONS│TICKET#│PRICE/G│ AMOUNT│ST/TAX│DE/TAX│COST/G║"_cp437));
    ctx.at(5, 1, std::string("╠═══════════╪════════╪════╪═══════╪═══════╪═══════╪═══════╪══════╪══════╪══════╣"_cp437));
    for (int r = 6; r <= 22; ++r) ctx.at(r, 1, cp437(empty_row));
  }

  static std::string cp437(const char* utf8) { return std::string(utf8_to_cp437(utf8)); }

  // The one field dispatcher: prompt, clamped position, the field loop with the pop-ups.
  int field(int prompt, int row, int col, const std::string& def, FieldKind kind = FieldKind::text) {
    if (pending.empty()) {
      message_box(ctx, prompts[static_cast<std::size_t>(prompt)]);
    } else {
      message_box(ctx, pending);
      pending.clear();
    }
    if (row < 1 || row > 24) row = 1;
    if (col < 1 || col > 80) col = 1;
    return ask_field(ctx, row, col, def, keys, kind);
  }

  void refuse(const std::string& why) {
    ctx.beep();
    pending = why;
  }
  // The whole line refused: nothing of it is written and the row is keyed again.
  void refuse_line(const std::string& why) {
    refuse(why);
    line_refused = true;
  }

  void note(const std::string& text) { ctx.at(note_row, note_col, fit(text, note_width)); }
  void show_status(const std::string& text) { ctx.at(status_row, status_col, fit(text, status_width)); }

  // --- a changed row offers what it stored ----------------------------------------------
  bool changing() const { return !old_item.empty(); }
  char stored_type() const {
    if (item::item_type.get(old_item) == "L") return item::load_product.get(old_item)[0];
    return item_type_of(old_item);
  }
  // The row's type, gallons and price as stored: its amount and taxes are then its own.
  bool stored_figures() const {
    return changing() && line_type == stored_type() &&
           line_gallons == static_cast<float>(item::gallons.get(old_item)) &&
           line_price == static_cast<float>(item::price_per_gal.get(old_item));
  }
  // The value of a field's answer; a stored figure taken as it was offered stays the
  // single it was (its text need not give the same bits back).
  float answer(const std::string& offered, std::optional<double> stored) const {
    if (stored && ctx.edit_text == offered) return static_cast<float>(*stored);
    return value_of(ctx.edit_text);
  }

  // --- the product a price or cost belongs to -------------------------------------
  bool diesel_customer() const { return customer::fuel_type.get(customer_rec).compare(0, 2, "DI") == 0; }
  // A customer with a tax state: its state tax is looked up for every line.
  bool taxed_customer() const { return !trimmed(blank_nuls(customer::tax_state.get(customer_rec))).empty(); }
  enum class Fuel { none, fuel, diesel, kero };
  Fuel fuel_of(char type) const {
    if (type == 'I' || type == 'T') return Fuel::fuel;
    if (type == 'D' || diesel_customer()) return Fuel::diesel;
    if (type == 'K') return Fuel::kero;
    return Fuel::none;
  }
  float remembered_price(char type) const {
    switch (fuel_of(type)) {
      case Fuel::fuel: return static_cast<float>(prices.last_price_fuel);
      case Fuel::diesel: return static_cast<float>(prices.last_price_diesel);
      case Fuel::kero: return static_cast<float>(prices.last_price_kero);
      default: return 0;
    }
  }
  float remembered_cost(char type, float otherwise) const {
    switch (fuel_of(type)) {
      case Fuel::fuel: return static_cast<float>(prices.last_cost_fuel);
      case Fuel::diesel: return static_cast<float>(prices.last_cost_diesel);
      case Fuel::kero: return static_cast<float>(prices.last_cost_kero);
      default: return otherwise;
    }
  }

  // --- the row loop ------------------------------------------------------------------
  void run() {
    for (;;) {
      if (current_row > 21) {
        draw_screen();
        current_row = 6;
        row_items.fill(0);
      }
      if (current_row < 6) current_row = 6;
      one_line();
    }
  }

  void show_stored(int row, const std::string& it) {
    ctx.locate(row, 1);
    ctx.print_using(cp437(line_picture),
                    {i16(item::customer_rec.get(it) - 1), item::item_date.get(it), item::item_type.get(it),
                     sng(item::gallons.get(it)), item::ticket.get(it), sng(item::price_per_gal.get(it)),
                     sng(item::amount.get(it)), sng(item::state_tax.get(it)), sng(item::diesel_tax.get(it)),
                     sng(item::cost_per_gal.get(it)), semi});
  }

  void blank_row(int row) { ctx.at(row, 1, cp437(empty_row)); }

  void one_line() {
    const int row = current_row;
    old_item.clear();
    pending_discount.clear();
    line_received = 0;
    line_check.clear();
    line_refused = false;
    ctx.at(discount_row, 1, std::string(80, ' '));
    ctx.at(status_row, in_tank_label_col, std::string(80 - in_tank_label_col + 1, ' '));
    ctx.at(paid_row, 1, std::string(30, ' '));
    note("");
    if (line_item >= 1) {
      old_item = items.read_item(line_item);
      show_stored(row, old_item);
    } else {
      blank_row(row);
    }
    // A refused line is dropped: a changed row shows its stored line again.
    auto drop_line = [&] {
      if (changing()) show_stored(row, old_item);
      else blank_row(row);
    };
    Step s = Step::customer;
    bool going_back = false;
    // Set when the duplicate warning jumped to the OK question: the line's figures are
    // not asked yet, so accepting there goes on with them instead of posting.
    Step after_jump = Step::ok;
    std::string refused_amount;  // a contract amount whose posting was refused
    for (;;) {
      int code = 0;
      auto go = [&](Step next, bool backwards = false) {
        s = next;
        going_back = backwards;
      };
      switch (s) {
        case Step::customer: {
          if (!ask_customer(row)) return;
          go(Step::date);
          break;
        }
        case Step::date: {
          std::string def = fit(entry_date, 8);
          code = field(3, row, 14, def);
          if (back(code)) {
            go(Step::customer, true);
            break;
          }
          if (!check_entry_date(ctx)) {
            ctx.beep();
            pending = ctx.message_text;  // shown in place of the prompt: it stays until a key
            break;
          }
          ctx.at(row, 14, ctx.edit_text.substr(0, 8));
          entry_date = ctx.edit_text.substr(0, 8);
          line_gallons = line_price = line_state_tax = line_diesel_tax = 0;
          load_flag = false;
          line_ticket = std::string(8, ' ');
          state_tax_text.clear();
          go(Step::type);
          break;
        }
        case Step::type: {
          std::string def = "I";
          if (changing()) {
            def = item::item_type.get(old_item);
            if (load_flag && def == "L") def = item::load_product.get(old_item).substr(0, 1);
          }
          code = field(4, row, 24, def);
          if (back(code)) {
            go(Step::date, true);
            break;
          }
          char c = ctx.edit_text.empty() ? ' ' : ctx.edit_text[0];
          if (static_cast<unsigned char>(c) > 92) c = static_cast<char>(c - 32);
          if (c == 'L') {
            load_flag = true;
            std::string v = read_vendor(ctx.files(), line_customer);
            show_status(blank_nuls(vendor::vendor_name.get(v)));
            ctx.at(status_row, load_col, "LOAD");
            ctx.beep();
            break;
          }
          if (!number_allowed()) return;
          if (c == 'I' && customer::fuel_type.get(customer_rec).compare(0, 1, "D") == 0) c = 'D';
          line_type = c;
          cost_asked = false;
          if (c == 'P' || c == 'S' || c == 'C') line_in_tank = 0;
          if (c == 'P' || c == 'C') go(Step::ticket);
          else if (c == 'S') go(Step::amount);
          else go(Step::gallons);
          break;
        }
        case Step::gallons: {
          std::string def(7, ' ');
          std::optional<double> stored;
          if (changing()) {
            stored = item::gallons.get(old_item);
            def = fit(money_text(static_cast<float>(*stored)), 7);
          }
          code = field(5, row, 28, def, FieldKind::number);
          if (back(code)) {
            go(Step::type, true);
            break;
          }
          line_gallons = answer(def, stored);
          go(Step::in_tank);
          break;
        }
        case Step::in_tank: {
          ctx.at(status_row, in_tank_label_col, "IN TANK");
          std::string def(7, ' ');
          std::optional<double> stored;
          if (changing() && item::in_tank.get(old_item) > 0) {
            stored = item::in_tank.get(old_item);
            def = fit(money_text(static_cast<float>(*stored)), 7);
          }
          code = field(14, status_row, in_tank_col, def, FieldKind::number);
          if (back(code)) {
            go(Step::gallons, true);
            break;
          }
          line_in_tank = answer(def, stored);
          if (line_in_tank <= 0) {
            line_in_tank = static_cast<float>(customer::tank_size.get(customer_rec)) - line_gallons;
            if (line_in_tank < 0) line_in_tank = 0;
          }
          ctx.at(status_row, in_tank_col, std::string(7, ' '));
          ctx.locate(status_row, in_tank_col);
          ctx.print_using("####.#", {sng(line_in_tank), semi});
          go(Step::ticket);
          break;
        }
        case Step::ticket: {
          std::string def = changing() ? item::ticket.get(old_item) : std::string(8, ' ');
          code = field(2, row, 36, def);
          if (back(code)) {
            go(line_type == 'P' || line_type == 'C' ? Step::type : Step::gallons, true);
            break;
          }
          if (is_kill_ticket(ctx.edit_text)) {
            refuse(kill_ticket);
            break;
          }
          line_ticket = fit(ctx.edit_text + "    ", 8);
          Step next = line_type == 'P' || line_type == 'C' ? Step::amount : Step::price;
          after_jump = Step::ok;
          const bool jump = duplicate_check(row);
          if (line_refused) {
            drop_line();
            return;
          }
          if (jump) {
            after_jump = next;
            next = Step::ok;
          }
          go(next);
          break;
        }
        case Step::price: {
          float v = load_flag ? remembered_cost(line_type, 0) : remembered_price(line_type);
          std::optional<double> stored;
          if (changing()) stored = item::price_per_gal.get(old_item), v = static_cast<float>(*stored);
          const std::string def = (number_text(v) + "      ").substr(0, 7);
          code = field(8, row, 44, def, FieldKind::number);
          if (back(code)) {
            go(Step::ticket, true);
            break;
          }
          line_price = answer(def, stored);
          line_state_tax = line_diesel_tax = 0;
          // A stored price passed over is not a new price to remember.
          if (!(stored && ctx.edit_text == def)) remember_price();
          go(Step::amount);
          break;
        }
        case Step::amount: {
          if (line_type == 'C') {
            std::string def(7, ' ');
            std::optional<double> stored;
            if (changing()) {
              line_price = static_cast<float>(item::price_per_gal.get(old_item));
              stored = item::amount.get(old_item);
              def = money_default(static_cast<float>(*stored), 7);
            } else {
              line_price = diesel_customer() ? static_cast<float>(prices.last_price_diesel) : 0;
            }
            if (!refused_amount.empty()) def = refused_amount, stored.reset();
            refused_amount.clear();
            ctx.locate(row, 44);
            ctx.print_using(" ##.###", {sng(line_price), semi});
            code = field(12, row, 52, def, FieldKind::number);
            if (back(code)) {
              go(Step::ticket, true);
              break;
            }
            line_amount = answer(def, stored);
            if (post(row)) return;
            refused_amount = ctx.edit_text;  // refused: asked again as typed, to be abandoned
            break;
          }
          std::optional<double> stored;
          if (line_type != 'P') line_amount = static_cast<float>(round_cents(line_gallons * line_price));
          if (pending_discount.empty() && stored_figures()) {
            stored = item::amount.get(old_item);
            line_amount = static_cast<float>(*stored);
          }
          const std::string def = money_default(line_amount, 7);
          code = field(line_type == 'P' ? 10 : 12, row, 52, def, FieldKind::number);
          if (back(code)) {
            go(line_type == 'P' ? Step::ticket : line_type == 'S' ? Step::type : Step::price, true);
            break;
          }
          line_amount = answer(def, stored);
          go(line_type == 'P' || load_flag ? Step::ok : Step::state_tax);
          break;
        }
        case Step::state_tax: {
          const bool taxed = taxed_customer();
          if (taxed || std::string("KDTS").find(line_type) != std::string::npos)
            state_tax_lookup(line_amount);
          else
            line_state_tax = 0;
          // The row's own taxes while its figures are the stored ones.
          const bool own_taxes =
              stored_figures() && line_amount == static_cast<float>(item::amount.get(old_item));
          if (own_taxes) line_diesel_tax = static_cast<float>(item::diesel_tax.get(old_item));
          if (taxed || line_type == 'S' || line_type == 'K' || line_type == 'T') {
            std::optional<double> stored;
            std::string def = state_tax_text;
            if (own_taxes) stored = item::state_tax.get(old_item), def = tax_text(static_cast<float>(*stored));
            def = fit(def, std::max<std::size_t>(6, def.size()));
            code = field(9, row, 60, def, FieldKind::number);
            if (back(code)) {
              go(line_type == 'S' ? Step::amount : Step::price, true);
              break;
            }
            line_state_tax = answer(def, stored);
          } else if (going_back) {
            go(line_type == 'S' ? Step::amount : Step::price, true);
            break;
          } else {
            show_figure(row, 60, line_state_tax);
          }
          go(Step::product_tax);
          break;
        }
        case Step::product_tax: {
          float sum = 0;
          // To the cent, as every other tax of the line: a fraction of a cent kept in the
          // item would leave the balance and the ageing to round it apart.
          if (auto p = find_product(products, std::string(1, line_type)))
            sum = static_cast<float>(round_cents(product_tax(products[*p], line_gallons, line_amount)));
          if (sum > 0) {
            std::optional<double> stored;
            std::string def = money_default(sum, 6);
            if (stored_figures() && line_amount == static_cast<float>(item::amount.get(old_item))) {
              stored = item::diesel_tax.get(old_item);
              def = money_default(static_cast<float>(*stored), 6);
            }
            code = field(11, row, 67, def, FieldKind::number);
            if (back(code)) {
              go(Step::state_tax, true);
              break;
            }
            line_diesel_tax = answer(def, stored);
          } else if (going_back) {
            go(Step::state_tax, true);
            break;
          } else {
            show_figure(row, 67, line_diesel_tax);  // the diesel tax of the state-tax lookup
          }
          go(line_type == 'S' ? Step::ok : Step::cost);
          break;
        }
        case Step::cost: {
          float v = remembered_cost(line_type, line_cost);
          std::optional<double> stored;
          if (changing()) stored = item::cost_per_gal.get(old_item), v = static_cast<float>(*stored);
          const std::string def = (number_text(v) + "      ").substr(0, 6);
          code = field(13, row, 74, def, FieldKind::number);
          if (back(code)) {
            go(Step::product_tax, true);
            break;
          }
          line_cost = answer(def, stored);
          cost_asked = !(stored && ctx.edit_text == def);
          go(Step::ok);
          break;
        }
        case Step::ok: {
          code = field(7, row, 79, "Y");
          if (back(code)) {
            go(line_type == 'P' || load_flag ? Step::amount : line_type == 'S' ? Step::product_tax : Step::cost,
               true);
            break;
          }
          const char a = ctx.edit_text.empty() ? ' ' : ctx.edit_text[0];
          if (a == 'N' || a == 'n') {
            blank_row(row);
            line_item = 0;
            return;
          }
          if (after_jump != Step::ok) {
            go(after_jump);
            after_jump = Step::ok;
            break;
          }
          if (a == 'D' || a == 'd') {
            discount_window(row);
            if (line_refused) {
              drop_line();
              return;
            }
          }
          if (post(row)) return;
          break;  // refused: the line stays for the user to abandon
        }
      }
    }
  }

  // A figure of the line that has no field of its own, in its column.
  void show_figure(int row, int col, float value) {
    ctx.locate(row, col);
    ctx.print_using("###.##", {sng(value), semi});
  }

  // Step 2 and 3 of a line. False: the line restarts (or the page step is due).
  bool ask_customer(int row) {
    std::string def(12, ' ');
    if (!old_item.empty()) {
      def = fit(std::to_string(item::customer_rec.get(old_item) - 1), 11);
      entry_date = item::item_date.get(old_item);
    }
    int code = field(1, row, 2, def);
    if (code == edit::esc) {
      current_row = 23;
      return false;
    }
    if (back(code)) {
      if (current_row > 6) {
        // The empty field covered the rule after the customer column; the row is left
        // behind as it was drawn.
        if (old_item.empty()) blank_row(row);
        --current_row;
        line_item = row_items[static_cast<std::size_t>(current_row)];
      } else {
        ctx.beep();
      }
      return false;
    }
    if (forward(code)) {
      line_item = row_items[static_cast<std::size_t>(current_row)];
      return false;
    }
    const std::string text = trimmed(used_part(ctx.edit_text));
    int chosen = 0;
    if (text == "END" || text == "end") {
      ctx.close_all();
      exit_to_menu(ctx);
    } else if (text == "ADD" || text == "add") {
      chosen = quick_add();
    } else if (!text.empty() && text[0] == '*') {
      chosen = prefix_lookup(cusaddr_file_name, text.substr(1));
      if (chosen == 0) return false;
    } else {
      LookupVars v;
      v.customer_handle = &customers;
      v.hot_keys = keys;
      v.search_key = text;
      find_by_id(ctx, v);
      if (v.found_record > 0 && v.found_record < next_customer) {
        chosen = v.found_record;
      } else if (text_to_number(text) < 1) {
        chosen = prefix_lookup(cusname_file_name, text);
        if (chosen == 0) return false;
      } else {
        ctx.at(row, 13, std::string("│ "_cp437));
        const double record = std::nearbyint(text_to_number(text) + 1);
        chosen = record > 32767 ? 32767 : static_cast<int>(record);
      }
    }
    if (!old_item.empty() && chosen != item::customer_rec.get(old_item)) {
      refuse(customer_kept);
      return false;
    }
    line_customer = chosen;
    if (line_customer > 0) {
      customers.read_customer(line_customer);
      customer_rec = customers.record();
      annex_rec = customers.annex_record();
      show_status(blank_nuls(customer::client_name.get(customer_rec) + annex::discount_terms.get(annex_rec) +
                             " IN " + annex::discount_days.get(annex_rec)));
      ctx.locate(row, 2);
      ctx.print_using("#####      ", {i16(line_customer - 1), semi});
      links = items.read_customer_links(line_customer);
    }
    return true;
  }

  int prefix_lookup(const char* link_file, const std::string& key) {
    LookupVars v;
    v.customer_handle = &customers;
    v.hot_keys = keys;
    v.link_file = link_file;
    v.search_key = key;
    ScreenSave covered(ctx);
    find_by_prefix(ctx, v);
    return v.picked_record;
  }

  // A number past the customer file would write a record beyond its end; a load's
  // number names a vendor and must be in the vendor file.
  bool number_allowed() {
    if (load_flag) {
      DataFile vendors(ctx.files(), vendor_file_name, vendor::record_length);
      if (line_customer < 2 || line_customer >= vendors.next_record()) {
        refuse(no_such_vendor);
        return false;
      }
      return true;
    }
    if (line_customer < 2 || line_customer >= next_customer) {
      refuse(no_such_customer);
      return false;
    }
    return true;
  }

  void remember_price() {
    auto set = [](double& field, float v) { field = v; };
    if (load_flag) {
      if (line_type == 'I') set(prices.last_cost_fuel, line_price);
      if (line_type == 'D') set(prices.last_cost_diesel, line_price);
      if (line_type == 'K') set(prices.last_cost_kero, line_price);
    } else {
      if (line_type == 'I' || line_type == 'T') set(prices.last_price_fuel, line_price);
      if (line_type == 'D') set(prices.last_price_diesel, line_price);
      if (line_type == 'K') set(prices.last_price_kero, line_price);
    }
  }

  // The state tax of `amount` for the line's customer; also the diesel tax.
  StateTaxLookup state_tax_lookup(float amount) {
    StateTaxLookup r =
        look_up_state_tax(ctx.files(), customer::tax_state.get(customer_rec), amount, diesel_rate);
    if (r.missing_file) {
      note("MISSING STATETAX.QZD");
      ctx.beep();
    }
    line_state_tax = r.state_tax;
    state_tax_text = r.text;
    diesel_rate = r.diesel_rate;
    if (diesel_rate == 0) diesel_rate = 0.325f;
    if (diesel_customer() || line_type == 'D')
      line_diesel_tax = static_cast<float>(round_cents(line_gallons * diesel_rate));
    return r;
  }

  // --- the duplicate check -------------------------------------------------------------
  // True: go straight to the OK question.
  bool duplicate_check(int row) {
    if (line_type == 'S') return false;
    for (int k = links.last_slot; k >= 1; --k) {
      const int rec = links.item_slots[static_cast<std::size_t>(k)];
      if (!usable_item_slot(rec, items.next_item()) || rec == line_item) continue;
      std::string it = items.read_item(rec);
      const char t = item_type_of(it);
      if (t == 'B' || t == 'S' || t == 'A' || t == 'P' || item::ticket.get(it) != line_ticket) continue;
      // A load is the dealer's purchase, whatever letter it was given: never a payment
      // that earns the customer's discount.
      if (line_type == 'P' && !load_flag) {
        if (auto paid = discount_procedure(row, it, false)) take_payment(*paid);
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

  // --- the prompt-pay discount ---------------------------------------------------------
  // The line's own charge, as the discount window on a charge line takes it.
  std::string line_charge() const {
    std::string it = new_item_record();
    item::customer_rec.set(it, line_customer);
    item::ticket.set(it, line_ticket);
    item::item_type.set(it, std::string(1, line_type));
    item::amount.set(it, line_amount);
    item::gallons.set(it, line_gallons);
    item::state_tax.set(it, line_state_tax);
    item::diesel_tax.set(it, line_diesel_tax);
    return it;
  }

  void discount_window(int row) {
    std::string base;
    std::string answer;
    {
      // The box reaches row 23 and its questions use the message box: all of it is
      // given back when the window closes.
      ScreenSave covered(ctx, 2, 24, 1, 80);
      auto box = [&] {
        ctx.box_row = 2, ctx.box_col = 19, ctx.box_width = 30, ctx.box_height = 20;
        draw_box(ctx);
      };
      box();
      int list_row = 3;
      double total = 0;
      for (int k = 1; k <= links.last_slot; ++k) {
        const int rec = links.item_slots[static_cast<std::size_t>(k)];
        if (!usable_item_slot(rec, items.next_item())) continue;
        std::string it = items.read_item(rec);
        const char t = item_type_of(it);
        if (is_deleted(it, line_customer) || t == 'L' || (t == 'P' && it[4] == 'S')) continue;
        // The discount is granted against a charge: never on a payment, an earlier
        // discount or a balance brought forward.
        if (t != 'P' && t != 'A' && t != 'B') base = it;
        double a = item::amount.get(it);
        ctx.locate(list_row, 20);
        ctx.print_using("\\      \\ \\      \\ & ######.##",
                        {item::ticket.get(it), item::item_date.get(it), std::string(1, t),
                         sng(t == 'P' ? -a : a), semi});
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
      answer = line_input(ctx, take_discount, false);
    }
    // A load is the dealer's purchase: nothing to discount.
    if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y') || load_flag) return;
    if (line_type != 'P') {
      // On a charge line the discount comes off this charge, and what is paid on it is
      // its payment, posted with it.
      if (auto paid = discount_procedure(row, line_charge(), true)) {
        line_received = paid->net;
        line_check = paid->check;
      }
      return;
    }
    if (base.empty()) return;
    if (auto paid = discount_procedure(row, base, true)) take_payment(*paid);
  }

  struct Paid {
    float net = 0;
    std::string check;  // 8 characters
  };

  // The payment line settles the discounted charge: it posts the net under the check.
  void take_payment(const Paid& paid) {
    line_amount = paid.net;
    line_ticket = paid.check;
    line_state_tax = line_diesel_tax = line_price = line_gallons = line_cost = 0;
  }

  // The items the line posts besides a changed row's own: its item when new, the
  // discount, and for a charge the payment taken with it.
  int new_items_with_discount() const {
    if (line_type == 'P') return changing() ? 1 : 2;
    return changing() ? 2 : 3;
  }

  // The discount item on `base` (kept in pending_discount until the line posts), then
  // the net that settles the charge and the check it is paid with. Nothing when the
  // terms give no discount; no payment when the user backs out of the net (the discount
  // stays with the line). A discount the line cannot carry refuses the whole line.
  std::optional<Paid> discount_procedure(int row, const std::string& base, bool from_window) {
    const std::string terms = annex::discount_terms.get(annex_rec);
    if (text_to_number(annex::discount_days.get(annex_rec)) == 0 || text_to_number(terms) == 0) return {};
    if (std::string why = items.refusal(&links, new_items_with_discount()); !why.empty()) {
      refuse_line(why);
      return {};
    }
    const float charge = static_cast<float>(item::amount.get(base));
    const float discount_value = value_of(terms);
    float discount = terms_discount(terms, charge, static_cast<float>(item::gallons.get(base)));
    if (discount_exceeds(discount, charge)) {
      refuse_line(discount_over_charge);
      return {};
    }
    std::string d = new_item_record();
    item::customer_rec.set(d, item::customer_rec.get(base));
    item::ticket.set(d, item::ticket.get(base));
    item::truck.set(d, item::truck.get(base));
    item::item_date.set(d, entry_date);
    item::price_per_gal.set(d, discount_value);
    item::discount_mark.set(d, 0);
    float tax_adjust = 0, diesel_adjust = 0;
    const char base_type = item_type_of(base);
    if (taxed_customer() || base_type == 'D' || base_type == 'K' || base_type == 'T') {
      StateTaxLookup r =
          look_up_state_tax(ctx.files(), customer::tax_state.get(customer_rec), -discount, diesel_rate);
      if (r.missing_file) {
        note("MISSING STATETAX.QZD");
        ctx.beep();
      }
      const float v = value_of(r.text);
      if (v < -0.009f || v > 0.009f) tax_adjust = v;
    }
    if (discount > 0) tax_adjust = std::fabs(tax_adjust), diesel_adjust = std::fabs(diesel_adjust);
    item::item_type.set(d, "A");
    ctx.locate(discount_row, 1);
    ctx.print_using(cp437(discount_picture),
                    {i16(line_customer - 1), entry_date, "A", sng(0), item::ticket.get(base), sng(discount_value),
                     sng(discount), sng(tax_adjust), sng(diesel_adjust), semi});
    if (from_window) {
      edit_at(ctx, discount_row, 52, fit(number_text(discount), 7), FieldKind::number);
      discount = value_of(ctx.edit_text);
      edit_at(ctx, discount_row, 60, fit(number_text(tax_adjust), 6), FieldKind::number);
      tax_adjust = value_of(ctx.edit_text);
      edit_at(ctx, discount_row, 67, fit(number_text(diesel_adjust), 6), FieldKind::number);
      diesel_adjust = value_of(ctx.edit_text);
      if (discount_exceeds(discount, charge)) {
        refuse_line(discount_over_charge);
        return {};
      }
    }
    item::amount.set(d, -discount);
    item::state_tax.set(d, -tax_adjust);
    item::diesel_tax.set(d, -diesel_adjust);
    pending_discount = d;
    // What settles the charge: it and its discount as the ledger counts them, to the cent.
    // Their sum in singles carries a fraction of a cent (.0700002), whose text is an
    // exponent that reads back as 7.00.
    float net = static_cast<float>(round_cents(round_cents(item_total(base)) + round_cents(item_total(d))));
    // A payment line takes the net and check in its own columns; a charge line's own
    // figures stay, and the money paid on it is asked above the table.
    const bool own_row = line_type == 'P';
    const int net_row = own_row ? row : paid_row, net_col = own_row ? 52 : paid_col;
    const int check_row = own_row ? row : paid_row, check_at = own_row ? 36 : check_col;
    if (!own_row) {
      ctx.at(paid_row, 2, "PAID");
      ctx.at(paid_row, check_col - 6, "CHECK");
    }
    for (;;) {
      std::string def = money_default(net, 7);
      int code = field(10, net_row, net_col, def, FieldKind::number);
      if (back(code)) return {};
      net = value_of(ctx.edit_text);
      for (;;) {
        code = field(6, check_row, check_at, std::string(7, ' '));
        if (back(code) || !is_kill_ticket(ctx.edit_text)) break;
        refuse(kill_ticket);
      }
      if (back(code)) continue;
      return Paid{net, fit(ctx.edit_text + "    ", 8)};
    }
  }

  // --- posting -----------------------------------------------------------------------
  // The payment taken with a charge line.
  std::string payment_item() const {
    std::string p = new_item_record();
    item::customer_rec.set(p, line_customer);
    item::ticket.set(p, line_check);
    item::item_date.set(p, entry_date);
    item::item_type.set(p, "P");
    item::amount.set(p, line_received);
    return p;
  }

  // False when the posting was refused (nothing written).
  bool post(int row) {
    const bool changed = line_item >= 1 && line_item < items.next_item() && changing();
    // What goes with the line: its discount, and the money taken with a charge.
    std::vector<std::string> with;
    if (!pending_discount.empty()) with.push_back(pending_discount);
    if (line_received != 0 && line_type != 'P' && !load_flag) with.push_back(payment_item());
    const int count = static_cast<int>(with.size()) + (changed ? 0 : 1);
    if (std::string why = items.refusal(&links, count); count > 0 && !why.empty()) {
      refuse(why);
      return false;
    }
    if (cost_asked) {
      if (line_type == 'I' || line_type == 'T') prices.last_cost_fuel = line_cost;
      else if (line_type == 'D' || diesel_customer()) prices.last_cost_diesel = line_cost;
      else if (line_type == 'K') prices.last_cost_kero = line_cost;
    }
    std::string it = changed ? old_item : new_item_record();
    item::amount.set(it, line_amount);
    item::price_per_gal.set(it, line_price);
    if (load_flag) {
      item::item_type.set(it, "L");
      item::load_product.set(it, std::string(1, line_type) + "L");
    } else {
      item::item_type.set(it, std::string(1, line_type));
    }
    item::state_tax.set(it, line_state_tax);
    item::customer_rec.set(it, line_customer);
    item::gallons.set(it, line_gallons);
    item::ticket.set(it, line_ticket);
    item::diesel_tax.set(it, line_diesel_tax);
    item::item_date.set(it, entry_date);
    // Payments, service and contract lines ask no cost: a changed one keeps its own.
    const bool no_cost = !load_flag && (line_type == 'P' || line_type == 'S' || line_type == 'C');
    if (!(changed && no_cost)) item::cost_per_gal.set(it, load_flag ? line_price : line_cost);
    item::in_tank.set(it, line_in_tank);
    const bool paid = !load_flag && (line_type == 'P' || line_received != 0);
    CustomerChange change{.customer_record = line_customer,
                          .date = entry_date,
                          .set_last_paid = paid,
                          .set_last_delivery = !load_flag && line_type != 'S' && line_type != 'P'};
    int record = line_item;
    if (changed) {
      // A stored line keeps its own record; its discount and payment are new items.
      if (!with.empty()) {
        PostResult d = posting.post_items(with, links, line_customer, {},
                                          {.customer_record = line_customer, .date = entry_date,
                                           .set_last_paid = line_received != 0});
        if (!d.ok()) {
          refuse(d.refusal);
          return false;
        }
        pending_discount.clear();
        line_received = 0;
      }
      posting.change_item(line_item, it, change);
    } else {
      if (load_flag) change.customer_record = 0;
      const float in_tank = line_in_tank;
      // A payment follows its discount; a charge comes before its discount and payment.
      std::vector<std::string> line{it};
      if (line_type == 'P') line.insert(line.begin(), with.begin(), with.end());
      else line.insert(line.end(), with.begin(), with.end());
      PostResult r = posting.post_items(line, links, line_customer,
                                        [&](std::string& h) {
                                          RememberedPrices p = prices;
                                          p.last_in_tank = in_tank;
                                          write_remembered_prices(h, p);
                                        },
                                        change);
      if (!r.ok()) {
        refuse(r.refusal);
        return false;
      }
      record = line_type == 'P' ? r.item_records.back() : r.item_records.front();
      pending_discount.clear();
      line_received = 0;
    }
    if (load_flag) {
      // After the load item: every program reads the item file, none reads the payables
      // back. A stop in between leaves the load posted without its payable (the vendor's
      // bill still comes); the other order would leave a payable for a load that shows as
      // never posted, and the load entered again would pay twice. A changed load keeps
      // the payable it made when first posted.
      if (!changed) append_payable(ctx.files(), line_customer, line_ticket, entry_date, line_amount);
      record_vendor_load(ctx.files(), line_customer, entry_date);
    }
    row_items[static_cast<std::size_t>(row)] = record;
    line_item = 0;
    ++current_row;
    return true;
  }

  // --- the quick add -------------------------------------------------------------------
  int quick_add() {
    std::string rec = new_customer_record();
    {
      ScreenSave covered(ctx, 19, 23, 40, 80);
      ctx.at(19, 40, std::string("╔"_cp437) + double_rule(39));
      ctx.at(20, 40, std::string("║ NAME:"_cp437));
      ctx.at(21, 40, fit(std::string("║ ADDRESS"_cp437), 41));
      ctx.at(22, 40, fit(std::string("║ ADDRESS"_cp437), 41));
      ctx.at(23, 40, fit(std::string("║ FUEL TYPE:"_cp437), 41));
      struct Ask {
        int row, col, width;
        TextField field;
      };
      const std::array<Ask, 7> asks = {{{20, 49, 30, customer::client_name},
                                        {21, 49, 30, customer::address_1},
                                        {22, 49, 20, customer::city},
                                        {22, 67, 2, customer::state},
                                        {22, 70, 10, customer::zip},
                                        {23, 52, 10, customer::fuel_type},
                                        {23, 64, 12, customer::customer_id}}};
      std::size_t i = 0;
      while (i < asks.size()) {
        ctx.at(23, 3, std::string(37, ' '));
        ctx.at(23, 3, quick_add_prompts[i]);
        const Ask& a = asks[i];
        int code = ask_field(ctx, a.row, a.col, std::string(static_cast<std::size_t>(a.width), ' '), keys);
        if (back(code)) {
          // Back from the state goes to the address, over the city.
          if (i == 3) i = 1;
          else if (i > 0) --i;
          continue;
        }
        a.field.set(rec, ctx.edit_text + ctx.blank50);
        ++i;
      }
      // The customer's own records, then the header that counts it in, the link entries
      // last: stopped before the header, the next quick add rewrites the same record's
      // three; stopped after it, the customer is whole with some link entries missing.
      // No entry ever names a record beyond the header.
      const int record = next_customer;
      customers.master().write(record, rec);
      customers.annex().write(record, new_annex_record());
      items.links().write(record, empty_link_record());
      next_customer = record + 1;
      customers.master().write(1, customer_header_record(next_customer));
      ctx.current_record = record;
      LookupVars v;
      v.search_key = customer::client_name.get(rec);
      v.link_file = cusname_file_name;
      file_link(ctx, v);
      v.search_key = customer::address_1.get(rec);
      v.link_file = cusaddr_file_name;
      file_link(ctx, v);
      v.search_key = customer::customer_id.get(rec);
      file_id(ctx, v);
      ctx.at(23, 3, number_to_text(i16(record - 1)));
    }
    return next_customer - 1;
  }
};

}  // namespace

void tickent_main(Context& ctx) {
  run_dialogue<Tickent>(ctx, "TICKENT");
}

}  // namespace fd
