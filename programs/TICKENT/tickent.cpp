// TICKENT: the office keys tickets, charges, payments and truck loads one ruled line at
// a time. A line is written only when it is accepted, and then completely, through the
// shared posting (ledger/posting.h), so leaving at any point keeps every accepted line.
// The line's fields are a table (line_table.cpp) walked by the common field-step runner;
// this file has the screen, the row loop, the customer answer and the quick add.
#include "programs/TICKENT/tickent.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/dates.h"
#include "common/help.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "ledger/posting.h"
#include "ledger/year_end.h"
#include "lookup/customer_add.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "poptools/poptools.h"
#include "programs/TICKENT/entry.h"
#include "programs/TICKENT/messages.h"
#include "records/number.h"
#include "records/tables.h"
#include "schedule/orderrtn.h"

namespace fd {

namespace tickent {

namespace {

constexpr const char* line_picture =
    "║   ####    │\\      \\│ &  │ ###.# │\\     \\│ ##.###│####.##│###.##│###.##│##.###║";
constexpr const char* empty_row =
    "║           │        │    │       │       │       │       │      │      │      ║";

// The row texts, converted once: they are drawn for every line.
const std::string& line_picture_text() {
  static const std::string text(utf8_to_cp437(line_picture));
  return text;
}
const std::string& empty_row_text() {
  static const std::string text(utf8_to_cp437(empty_row));
  return text;
}
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void Line::begin(int on_row, int stored) {
  row = on_row;
  item = stored;
  old_item.clear();
  discount.clear();
  received = 0;
  check.clear();
  refused = false;
  after_jump = Step::ok;
  refused_amount.clear();
  offered_figure.reset();
}

Tickent::Tickent(Context& c)
    : ctx(c),
      customers(open_customer_files(c)),
      items(c.files(), c.settings.data_drive + aropen_file_name, arolink_file_name),
      keys{{edit::ctrl('O'), [this] { ctx.pop_ups.open_order(ctx); }},
           {edit::ctrl('P'), [this] { ctx.pop_ups.open_tools(ctx); }},
           {edit::question, [this] { show_help(ctx); }}},
      steps(c, prompter, keys, line_table()) {
  for (int m = 1; m <= 12; ++m) ctx.month_days[m] = month_lengths[m - 1];
  entry_date = today_text(ctx);
  ctx.at(3, 30, "OPEN DELIVERY TICKET ENTRY");
  customers.master().read(1);
  next_customer = std::max(2, customers.next_customer_record());
  products = load_products(ctx.files());
  items.ensure_header();
  prices = prices_seen = read_remembered_prices(items.read_header());
  draw_screen();
  // A full item file has no next item (32,768 is no item number): the title says so,
  // in the columns before the maker's name.
  ctx.at(2, 2, items.next_item() > item::last_record ? "FULL" : number_to_text(i16(items.next_item())));
  show_start_note(ctx, year_end::item_file_warning(items.next_item()));
}

void Tickent::draw_screen() {
  ctx.screen().clear();
  ctx.at(2, 1, "      Corvalen");
  ctx.at(3, 1, std::string(30, ' ') + "OPEN RECEIVABLES ENTRY");
  ctx.at(
      4, 1,
      std::string("║CUSTOMER # │  DATE  │TYPE│GALLONS│TICKET#│PRICE/G│ AMOUNT│ST/TAX│DE/TAX│COST/G║"_cp437));
  ctx.at(
      5, 1,
      std::string("╠═══════════╪════════╪════╪═══════╪═══════╪═══════╪═══════╪══════╪══════╪══════╣"_cp437));
  for (int r = 6; r <= 22; ++r) ctx.at(r, 1, empty_row_text());
}

void Tickent::note(const std::string& text) {
  ctx.at(note_row, note_col, fit(text, note_width));
}
void Tickent::show_status(const std::string& text) {
  ctx.at(status_row, status_col, fit(text, status_width));
}

void Tickent::refuse_line(Line& l, const std::string& why) {
  refuse(why);
  l.refused = true;
}

// ---------------------------------------------------------------- the row loop

void Tickent::run() {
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

void Tickent::show_stored(int row, const std::string& it) {
  ctx.locate(row, 1);
  ctx.print_using(line_picture_text(),
                  {i16(item::customer_rec.get(it) - 1), item::item_date.get(it), item::item_type.get(it),
                   sng(item::gallons.get(it)), item::ticket.get(it), sng(item::price_per_gal.get(it)),
                   sng(item::amount.get(it)), sng(item::state_tax.get(it)), sng(item::diesel_tax.get(it)),
                   sng(item::cost_per_gal.get(it)), semi});
}

void Tickent::blank_row(int row) {
  ctx.at(row, 1, empty_row_text());
}

// A refused line is dropped: a changed row shows its stored line again.
void Tickent::drop_line(const Line& l) {
  if (l.changing())
    show_stored(l.row, l.old_item);
  else
    blank_row(l.row);
}

// A figure of the line that has no field of its own, in its column.
void Tickent::show_figure(int row, int col, float value) {
  ctx.locate(row, col);
  ctx.print_using("###.##", {sng(value), semi});
}

// One ruled row through the line table; the line's figures carry over as offers.
void Tickent::one_line() {
  line.begin(current_row, row_item);
  ctx.at(discount_row, 1, std::string(80, ' '));
  ctx.at(status_row, in_tank_label_col, std::string(80 - in_tank_label_col + 1, ' '));
  ctx.at(paid_row, 1, std::string(30, ' '));
  note("");
  if (line.item >= 1) {
    line.old_item = items.read_item(line.item);
    show_stored(line.row, line.old_item);
  } else {
    blank_row(line.row);
  }
  steps.run(line, line.row);
}

// ---------------------------------------------------------------- the customer

// The customer answer: END, ADD, or a customer by number, ID, name or "*address".
// Leaving the line restarts it (or the page step is due).
Go Tickent::take_customer(Line& l, const Answer& a) {
  if (edit::moved_on(a.code)) {
    row_item = row_items[static_cast<std::size_t>(current_row)];
    return Go::leave();
  }
  const std::string text = trimmed(used_part(a.text));
  int chosen = 0;
  if (text == "END" || text == "end") {
    ctx.close_all();
    exit_to_menu(ctx);
  } else if (text == "ADD" || text == "add") {
    chosen = quick_add();
    if (chosen == 0) return Go::leave();
  } else {
    // Other terminals add customers too.
    next_customer = std::max(2, customers.next_customer_record());
    LookupVars v;
    v.customer_handle = &customers;
    v.hot_keys = keys;
    // A typed number is held to the highest record a line can store; the line refuses
    // one past the file.
    const CustomerAnswer found =
        read_customer_answer(ctx, v, text, text, {.id_limit = next_customer, .highest_record = 32767});
    if (found.record == 0) return Go::leave();
    // A number no customer and no vendor has is refused before date and type are asked;
    // number_allowed still checks the rest once the type says which file it names.
    if (found.typed && found.record >= next_customer && found.record >= next_vendor()) {
      refuse(no_customer_or_vendor);
      return Go::leave();
    }
    chosen = found.record;
    if (found.typed) ctx.at(l.row, 13, std::string("│ "_cp437));
  }
  if (l.changing() && chosen != item::customer_rec.get(l.old_item)) {
    refuse(customer_kept);
    return Go::leave();
  }
  start_customer(l, chosen);
  return Go::next();
}

void Tickent::start_customer(Line& l, int chosen) {
  l.customer = chosen;
  if (l.customer <= 0) return;
  customers.read_customer(l.customer);
  customer_rec = customers.record();
  annex_rec = customers.annex_record();
  show_status(blank_nuls(customer::client_name.get(customer_rec) + annex::discount_terms.get(annex_rec) +
                         " IN " + annex::discount_days.get(annex_rec)));
  ctx.locate(l.row, 2);
  ctx.print_using("#####      ", {i16(l.customer - 1), semi});
  links = items.read_customer_links(l.customer);
}

// The vendor file's next free record; its absence names no vendor and creates nothing.
int Tickent::next_vendor() {
  if (!ctx.files().exists(vendor_file_name)) return 2;
  const double records = static_cast<double>(ctx.files().length(vendor_file_name)) / vendor::record_length;
  return static_cast<int>(std::nearbyint(records + 1));
}

// A number past the customer file would write a record beyond its end; a load's
// number names a vendor and must be in the vendor file.
bool Tickent::number_allowed(const Line& l) {
  if (l.load) {
    DataFile vendors(ctx.files(), vendor_file_name, vendor::record_length);
    if (l.customer < 2 || l.customer >= vendors.next_record()) {
      refuse(no_such_vendor);
      return false;
    }
    return true;
  }
  if (l.customer < 2 || l.customer >= next_customer) {
    refuse(no_such_customer);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- the quick add

// The new customer's record; 0 when Esc gave the add up or a failure left none (the line
// starts again).
int Tickent::quick_add() {
  int added = 0;
  step(ctx, [&] { added = add_customer(); });
  return added;
}

int Tickent::add_customer() {
  CustomerMaster added;
  int record = 0;
  {
    ScreenSave covered(ctx, 19, 23, 40, 80);
    ctx.at(19, 40, std::string("╔"_cp437) + double_rule(39));
    ctx.at(20, 40, std::string("║ NAME:"_cp437));
    ctx.at(21, 40, fit(std::string("║ ADDRESS"_cp437), 41));
    ctx.at(22, 40, fit(std::string("║ ADDRESS"_cp437), 41));
    ctx.at(23, 40, fit(std::string("║ FUEL TYPE:"_cp437), 41));
    struct Ask {
      int row, col, width;
      std::string CustomerMaster::*field;
    };
    const std::array<Ask, 7> asks = {{{20, 49, 30, &CustomerMaster::client_name},
                                      {21, 49, 30, &CustomerMaster::address_1},
                                      {22, 49, 20, &CustomerMaster::city},
                                      {22, 67, 2, &CustomerMaster::state},
                                      {22, 70, 10, &CustomerMaster::zip},
                                      {23, 52, 10, &CustomerMaster::fuel_type},
                                      {23, 64, 12, &CustomerMaster::customer_id}}};
    std::size_t i = 0;
    while (i < asks.size()) {
      ctx.at(23, 3, std::string(37, ' '));
      ctx.at(23, 3, quick_add_prompts[i]);
      const Ask& a = asks[i];
      FieldResult read =
          ask_field(ctx, a.row, a.col, std::string(static_cast<std::size_t>(a.width), ' '), keys);
      // Esc gives the add up: nothing has been written yet, and the customer is asked again.
      if (read.code == edit::esc) return 0;
      if (edit::went_back(read.code)) {
        // Back from the state goes to the address, over the city.
        if (i == 3)
          i = 1;
        else if (i > 0)
          --i;
        continue;
      }
      added.*a.field = std::move(read.text);  // stored padded to its field
      ++i;
    }
    step(ctx, [&] {
      PostingLock held(ctx);
      record = append_customer(ctx, customers, items.links(), added, Annex{});
    });
    if (record == 0) return 0;
    next_customer = record + 1;
    ctx.at(23, 3, number_to_text(i16(record - 1)));
  }
  return record;
}

}  // namespace tickent

void tickent_main(Context& ctx) {
  run_dialogue<tickent::Tickent>(
      ctx,
      {.own_name = "TICKENT", .writes_data = true, .locks_per_posting = true, .pop_ups = desk_pop_ups()});
}

}  // namespace fd
