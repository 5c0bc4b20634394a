// HISTVIEW shows one customer's sales by calendar month. It only reads: the customer,
// its link record and the items listed there.
#include "programs/HISTVIEW/histview.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "common/editor.h"
#include "common/frame.h"
#include "common/help.h"
#include "common/input_line.h"
#include "common/output.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "records/customer.h"
#include "records/open_items.h"

namespace fd {

namespace {

struct Histview {
  Context& ctx;
  HotKeys keys{{edit::question, [this] { show_help(ctx); }}};

  // Missing item or link files mean no items; neither is created here.
  std::optional<DataFile> items;
  std::optional<DataFile> links;
  std::optional<CustomerFiles> customers;
  // The first free item record. Items start at record 2, so item_next - 2 is the number of items
  // and 2 means none.
  int item_next = 2;

  char output_kind = 'S';
  std::array<float, 13> month_dollars{};  // [0] takes blank dates; never shown
  std::array<float, 13> month_gallons{};
  float max_month_dollars = 0, bar_unit = 0, total_dollars = 0, total_gallons = 0;
  int sales_months = 0;
  // A printed summary is gathered and goes to the printer in one write.
  GatherChannel paper{80};

  // Last, so it goes first: close_all no longer reaches the files once they go.
  std::optional<CloseAllWork> closing;

  explicit Histview(Context& c) : ctx(c) {
    closing.emplace(ctx, [this] {
      items.reset();
      links.reset();
      customers.reset();
    });
    if (!customer_master_exists(ctx)) return;
    const std::string item_name = ctx.settings.data_drive + aropen_file_name;
    if (ctx.files().exists(item_name)) {
      items.emplace(ctx.files(), item_name, item::record_length);
      item_next = std::max(2, items->next_record());
    }
    if (ctx.files().exists(arolink_file_name)) links.emplace(ctx.files(), arolink_file_name, item_link::record_length);
    customers.emplace(open_customer_files(ctx));
  }

  bool printer() const { return output_kind == 'P'; }

  void title_screen() {
    draw_frame(ctx);
    ctx.at(3, 26, "C U S T O M E R   S U M M A R Y");
    ctx.locate(2, 2);
    ctx.print_using("ITEMS IN FILE ######", {i16(item_next - 2), semi});
  }

  // ---- choosing ----
  void ask_output() {
    ctx.at(7, 2, "ON (S)CREEN , (P)RINTER or (F)ILE ");
    const FieldResult typed = ask_field(ctx, 7, 38, "S", keys);
    char c = typed.text.empty() || typed.text[0] == ' ' ? 'S' : typed.text[0];
    if (c == 'p') c = 'P';
    output_kind = c;
  }

  int name_search(const std::string& key) {
    if (key.empty()) return 0;
    LookupVars v;
    v.customer_handle = &*customers;
    v.hot_keys = keys;
    ScreenSave covered(ctx);
    return find_by_prefix(ctx, v, cusname_file_name, key);
  }

  // The customer record chosen; 0 asks again.
  int ask_customer() {
    for (;;) {
      ctx.at(9, 2, "ENTER CUSTOMER #,*ADDRESS,ID,NAME or END to EXIT");
      const std::string answer = used_part(ask_field(ctx, 9, 52, std::string(12, ' '), keys).text + "  ");
      if (answer == "END" || answer == "end" || (!answer.empty() && answer[0] == '0')) exit_to_menu(ctx);
      LookupVars v;
      v.customer_handle = &*customers;
      v.hot_keys = keys;
      v.tell_not_found = false;  // the answer is searched again as a name below
      int r = 0;
      if (!answer.empty() && answer[0] == '*') {
        // Nothing at that address: the rest of the answer is tried as a name.
        if (answer.size() > 1) r = lookup_customer(ctx, v, answer);
        if (r == 0) r = name_search(answer.substr(1));
      } else {
        r = lookup_customer(ctx, v, answer);
      }
      if (r >= 2) return r;
      if (r == 0) {
        ctx.locate(21, 2);
        continue;
      }
      // A number that names the header: the name search, as the number gave nothing.
      r = name_search(answer);
      if (r >= 2) return r;
      ctx.locate(21, 2);
    }
  }

  // ---- the summary ----
  Channel& out() { return printer() ? static_cast<Channel&>(paper) : ctx.screen_out; }

  // Cuts the blanks that pad the city so that state and zip follow after one space each. The
  // unsigned cast matters: CP437 letters above 127 can be negative as plain char and would be cut
  // off as if they were blanks.
  static std::string city_of(const std::string& c) {
    std::string city = customer::city_line.get(c);
    std::size_t end = city.size();
    while (end > 0 && static_cast<unsigned char>(city[end - 1]) <= ' ') --end;
    return city.substr(0, end) + " " + customer::state.get(c) + " " + customer::zip.get(c);
  }

  // Both outputs share the first three lines. The screen is cleared first and gets the tank size;
  // the printer gets a line of column headings instead.
  void header(const std::string& c) {
    Channel& o = out();
    if (!printer()) {
      ctx.screen().clear();
      ctx.locate(1, 1);
    }
    print_items(o, {tab(3), customer::client_name.get(c), tab(50), customer::phone_2.get(c)});
    print_items(o, {tab(3), customer::address_1.get(c), tab(50), std::string("LAST PAY  "), customer::last_paid.get(c)});
    print_items(o, {tab(3), city_of(c), tab(50), std::string("LAST SALE "), customer::last_delivery.get(c)});
    if (printer()) {
      print_items(o, {tab(3), customer::comments.get(c), std::string("  "), customer::fuel_type.get(c)});
      print_items(o, {std::string("INV/CHK TYPE"), tab(20), std::string("  DATE   AMOUNT")});
    } else {
      print_items(o, {tab(3), customer::comments.get(c), std::string(" SIZE = "), i16(customer::tank_size.get(c)),
                      std::string(" "), customer::fuel_type.get(c)});
    }
  }

  void add_items(int r) {
    if (!items || !links) return;
    links->read(r);
    const ItemLinks l = read_links(links->buffer());
    for (int number : listed_items(l, item_next)) {
      items->read(number);
      const std::string& it = items->buffer();
      // A deleted item was never a sale; a payment is none either, in either case.
      if (is_deleted(it, r) || is_payment(it)) continue;
      const auto amount = static_cast<float>(item::amount.get(it));
      const auto gallons = static_cast<float>(item::gallons.get(it));
      if (item_type_of(it) != 'A') {
        total_dollars += amount;
        total_gallons += gallons;
      }
      int m = static_cast<int>(std::fabs(text_to_number(item::item_date.get(it).substr(0, 2))));
      if (m > 12) continue;
      month_dollars[static_cast<std::size_t>(m)] += amount;
      month_gallons[static_cast<std::size_t>(m)] += gallons;
      max_month_dollars = std::max(max_month_dollars, month_dollars[static_cast<std::size_t>(m)]);
    }
  }

  void chart() {
    Channel& o = out();
    // Sixty characters are the longest bar. With a best month of 2990, (2990 + 10) / 60 makes each
    // character 50 dollars, and the marks above the chart run from 500 to 3500. A best month under
    // 50 gives a unit of 0.
    bar_unit = std::floor((max_month_dollars + 10) / 60);
    print_items(o, {std::string("MONTH"), semi});
    for (int v = 10; v <= 70; v += 10) print_using(o, "    $$### ", {sng(static_cast<float>(v) * bar_unit), semi});
    print_items(o, {std::string("TOTAL")});
    for (int m = 1; m <= 12; ++m) {
      const float d = month_dollars[static_cast<std::size_t>(m)];
      int length = 0;
      // A unit of 0 must not be divided by, and it draws no bars. The cap is needed because the
      // unit is rounded down: a best month of 109 gives floor(119 / 60) = 1, and 109 characters
      // would overrun the field.
      if (bar_unit > 0 && d > 0) length = static_cast<int>(std::min(std::floor(d / bar_unit), 60.0f));
      std::string bar;
      // The shade is a single byte in CP437, so the bar's size is also its width in columns and
      // the cut to 60 below cannot split a character.
      for (int i = 0; i < length; ++i) bar += "▓"_cp437.view();
      // Fifty blanks after the bar: a bar under ten characters leaves a shorter field,
      // so its amount stands further left, as the chart has always printed it.
      bar = (bar + ctx.blank50).substr(0, 60);
      // Only months with a positive sum count towards the averages, so they are per month with
      // sales, not per calendar month.
      if (d > 0) ++sales_months;
      // On the screen each month has a fixed row, January on 8 to December on 19; the printer gets
      // a blank line between months instead.
      if (!printer()) ctx.locate(m + 7, 1);
      print_using(o, "####  &  $$###,###.##", {i16(m), bar, sng(d)});
      if (printer()) print_items(o, {std::string()});
    }
  }

  void summary(int r) {
    month_dollars.fill(0);
    month_gallons.fill(0);
    max_month_dollars = total_dollars = total_gallons = 0;
    sales_months = 0;
    paper.bytes.clear();
    paper.set_width(ctx.printer_out.width());
    customers->read_customer(r);
    header(customers->record());
    add_items(r);
    chart();
    send_gathered(ctx, paper);
    if (sales_months < 1) sales_months = 1;
    const float months = static_cast<float>(sales_months);
    ctx.locate(22, 2);
    ctx.print_using("TOTAL GALLONS ###,###.## Average/month: GALLONS ###,###.#  DOLLARS $$#,###.##",
                    {sng(total_gallons), sng(total_gallons / months), sng(total_dollars / months)});
    ctx.locate(23, 2);
    line_input(ctx, "Press ENTER when ready", false);
  }

  void run() {
    if (!customers) {
      // Nothing is created: a run in the wrong directory must not leave empty files.
      message_box(ctx, no_customer_file_message(ctx));
      ctx.keyboard().hold(last_message_hold_ms);
      // This call must not return: the loop below uses customers, which is empty here.
      exit_to_menu(ctx);
    }
    for (;;) {
      title_screen();
      ask_output();
      // A number too large for a record number is a minor failure: the title again.
      int r = 0;
      // r lives outside the step, so a failure inside leaves it 0 and the summary is skipped.
      step(ctx, [&] { r = ask_customer(); });
      // The summary is a step of its own, so a failure while reading or printing comes after the
      // choice is complete.
      if (r >= 2) step(ctx, [&] { summary(r); });
    }
  }
};

}  // namespace

void histview_main(Context& ctx) {
  run_dialogue<Histview>(ctx, {.own_name = "HISTVIEW"});
}

}  // namespace fd
