// PAYPOST: the driver's route report and the payments that come by mail. One screen
// line per ticket; each line is priced, taxed and posted (items, link record, header,
// customer, annex) before the next is asked, so an interruption loses only the line
// being typed. Esc in any field drops the line and starts the page again.
#include "programs/PAYPOST/paypost.h"

#include "common/dates.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "ledger/year_end.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "poptools/poptools.h"
#include "programs/PAYPOST/messages.h"
#include "programs/PAYPOST/route_entry.h"
#include "records/fields.h"
#include "records/number.h"
#include "schedule/orderrtn.h"

namespace fd {

namespace paypost {

const std::string grid_row =
    std::string("║        │                │        │         │       │        │        │      ║"_cp437);

double value_of(const std::string& text) {
  return static_cast<float>(text_to_number(text));
}

double cents_of(const std::string& text) {
  return static_cast<float>(round_cents(value_of(text)));
}

RouteEntry::RouteEntry(Context& c)
    : ctx(c),
      customers(open_customer_files(c)),
      items(c.files(), c.settings.data_drive + aropen_file_name, arolink_file_name),
      posting(customers, items, &c),
      keys{{edit::ctrl('O'), [this] { ctx.pop_ups.open_order(ctx); }},
           {edit::ctrl('P'), [this] { ctx.pop_ups.open_tools(ctx); }}},
      line_steps(ctx, prompter, keys, line_table()) {
  ctx.at(3, 30, "   DRIVER'S ROUTE REPORT");
  products = load_products(ctx.files());
  customers.master().read(1);
  items.ensure_header();
  std::string header = items.read_header();
  prices = read_remembered_prices(header);
  // A price outside 0-100 in the header is taken as none.
  for (double* p :
       {&prices.last_price_fuel, &prices.last_cost_fuel, &prices.last_cost_diesel, &prices.last_price_diesel})
    if (*p < 0 || *p > 100) *p = 0;
  show_start_note(ctx, year_end::item_file_warning(items.next_item()));
  // Unless changed, each price goes back as the header has it then; a price taken as
  // none goes back as none.
  prices_seen = read_remembered_prices(header);
}

// A field outside the line's table (the date, the truck, the quick add's): Esc restarts
// the page here too.
FieldResult RouteEntry::ask(int field_row, int col, std::string default_text, std::string_view prompt) {
  FieldResult read = prompter.ask(prompt, field_row, col, std::move(default_text), keys);
  if (read.code == edit::esc) throw RestartPage{};
  return read;
}

void RouteEntry::draw_page() {
  ctx.normal_colours();
  ctx.screen().clear();
  ctx.at(2, 64, "Corvalen");
  ctx.at(3, 31, "DRIVER'S ROUTE REPORT ENTRY");
  ctx.at(
      4, 1,
      std::string("║TICKET #│NAME            │GALLONS │ AMOUNT  │TAX    │   TAX  │RECEIVED│CHECK#║"_cp437));
  ctx.at(
      5, 1,
      std::string("╠════════╪════════════════╪════════╪═════════╪═══════╪════════╪════════╪══════╣"_cp437));
  for (int r = 6; r <= 22; ++r) ctx.at(r, 1, grid_row);
}

void RouteEntry::ask_date_and_truck() {
  std::string date = today_text(ctx);
  for (;;) {
    date = ask(1, 10, date, date_prompt).text;
    // The checker gives the date its separators; a refused one is offered so.
    if (check_entry_date(ctx, date, false).accepted()) break;
    prompter.keep_message();  // the date checker's message stays on the prompt line
  }
  entry_date = date.substr(0, 8);
  ctx.normal_colours();
  ctx.at(1, 10, entry_date);
  truck = fit(ask(2, 10, "1 ", truck_prompt).text, 2);
}

void RouteEntry::run() {
  for (;;) {
    try {
      draw_page();
      ask_date_and_truck();
      for (int r = 6; r <= 21;)
        if (line(r)) ++r;
    } catch (const RestartPage&) {
      prompter.drop_refusal();
    }
  }
}

// A line on `line_row`; true when it was posted and the next line goes on the row below.
bool RouteEntry::line(int line_row) {
  row = line_row;
  Line l;
  return line_steps.run(l, line_row) == Outcome::done;
}

}  // namespace paypost

void paypost_main(Context& ctx) {
  run_dialogue<paypost::RouteEntry>(
      ctx,
      {.own_name = "PAYPOST", .writes_data = true, .locks_per_posting = true, .pop_ups = desk_pop_ups()});
}

}  // namespace fd
