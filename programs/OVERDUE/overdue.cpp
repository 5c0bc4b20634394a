// OVERDUE: the aged receivables and the month-end recalculation of every listed
// customer's open balance and age class. The files are read whole at the start and the
// changed annex records written back in large spans, so a run over a full ledger costs
// about what reading the files costs; a menu started during a printed run may change
// the files, so they are written out before it starts and read again when it returns.
#include "programs/OVERDUE/overdue.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <vector>

#include "common/ageing.h"
#include "common/dates.h"
#include "common/input_line.h"
#include "common/output.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "ledger/open_item_files.h"
#include "lookup/namrtn.h"
#include "programs/OVERDUE/messages.h"
#include "records/customer.h"
#include "records/number.h"
#include "records/record_image.h"
#include "records/sort_files.h"

namespace fd {

namespace {

using ageing::Buckets;

// Both limits are tested after a listed customer is finished, so what has gathered can run past
// them by one customer's output.
constexpr std::size_t printer_piece = 64 * 1024;
constexpr std::size_t annex_span = 64 * 1024;

std::string time_of_day(Context& ctx) {
  DateTime t = ctx.p.clock.now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

// Rounds to a whole number and holds it in the 16-bit range: 40000 becomes 32767. The limits come
// before the cast because casting a double that does not fit an int is undefined.
int whole(double v) {
  v = std::nearbyint(v);
  return v > 32767 ? 32767 : v < -32768 ? -32768 : static_cast<int>(v);
}

struct Overdue {
  Context& ctx;
  std::optional<CustomerFiles> customers;
  std::optional<OpenItemFiles> open_items;
  std::optional<RecordImage> master, annex, links, items;
  int next_customer = 2;
  int next_item = 2;

  std::string report_date;
  int report_month = 0, report_day = 0, report_year = 0;
  std::array<int, 13> month_days{};
  bool printer = false;
  bool details = true;
  // Empty means the customers are taken in record order.
  std::optional<InputFields> sort_file;
  // These are record numbers, one above the customer numbers the user types.
  int low = 2, high = 2;

  int lines = 0;
  GatherChannel paper;
  bool child_started = false;
  Buckets grand{};
  // One customer's items (views into the item image) and their dates, kept between
  // customers for their room.
  std::vector<std::string_view> own;
  std::vector<ageing::ItemDate> dates;
  std::deque<std::string> cut_items;

  explicit Overdue(Context& c) : ctx(c), paper(c.printer_out.width()) {
    ctx.at(3, 28, "AGED ACCOUNTS RECEIVABLE ");
    if (!customer_master_exists(ctx)) return;
    customers.emplace(open_customer_files(ctx));
    open_items.emplace(ctx.files(), ctx.settings.data_drive + aropen_file_name, arolink_file_name);
    next_customer = customers->next_customer_record();
    next_item = open_items->next_item();
    ctx.locate(2, 2);
    ctx.print_using("ITEMS IN FILE ######", {i16(next_item - 2), semi});
    ctx.locate(3, 2);
    ctx.print_using("CUSTOMERS ####", {i16(next_customer - 2), semi});
  }

  void load_files() {
    master.emplace(customers->master());
    annex.emplace(customers->annex());
    links.emplace(open_items->links());
    items.emplace(open_items->items());
  }

  void reload_files() {
    master->reload();
    annex->reload();
    links->reload();
    items->reload();
  }

  // --- Questions -------------------------------------------------------------------

  std::string ask(int row, int col, const char* prompt) {
    ctx.locate(row, col);
    return line_input(ctx, prompt, false);
  }

  // Only the first character counts, so "print" answers P. An empty answer takes the caller's
  // default.
  static char first_upper(const std::string& answer, char if_empty) {
    if (answer.empty()) return if_empty;
    char c = answer[0];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }

  void ask_date() {
    message_box(ctx, overdue::date_prompt);
    for (;;) {
      ctx.at(5, 3, std::string(75, ' '));
      std::string d = ask(5, 3, "ENTER REPORT DATE (MM/DD/YY) ");
      const DateCheck check = check_date(ctx, d);
      // A month or day the check refuses would age against a month that does not exist.
      if (d.size() == 8 && check.accepted() && date_month(d) >= 1) {
        report_date = d;
        break;
      }
      ctx.at(6, 3, "BAD DATE");
    }
    ctx.at(6, 3, std::string(8, ' '));
    report_month = whole(text_to_number(report_date.substr(0, 2)));
    report_day = whole(text_to_number(report_date.substr(3, 2)));
    report_year = whole(text_to_number(report_date.substr(6, 2)));
    month_days = ageing::report_month_days(report_year);
    ctx.month_days = month_days;
  }

  void ask_output() {
    message_box(ctx, overdue::output_prompt);
    // Any answer not starting with P means the screen, an empty one included.
    printer = first_upper(ask(7, 3, "ON SCREEN OR PRINTER "), 'S') == 'P';
  }

  void ask_sort_file() {
    message_box(ctx, overdue::sorted_prompt);
    for (;;) {
      ctx.at(9, 3, std::string(75, ' '));
      if (first_upper(ask(9, 3, "DO YOU WANT TO PRINT FROM A SORTED FILE "), 'N') != 'Y') return;
      std::string name = ask(9, 44, "ENTER THE SORTED FILE NAME ");
      if (name.empty()) name = default_sort_name;
      NamedSortFile opened = open_named_sort_file(ctx.files(), name);
      sort_file = std::move(opened.file);
      if (sort_file) return;
      const std::string refusal = std::move(opened.refusal);
      ctx.at(10, 2, std::string(76, ' '));
      ctx.at(10, 2, refusal);
    }
  }

  // Turns the two customer numbers into record numbers by adding 1: 5 and 8 become records 6 and
  // 9. The sum is made before whole limits it, so a very large number cannot overflow.
  void ask_range() {
    low = whole(text_to_number(ask(11, 3, "ENTER LOWEST CUSTOMER NUMBER  ")) + 1);
    high = whole(text_to_number(ask(13, 3, "ENTER HIGHEST CUSTOMER NUMBER ")) + 1);
    // An empty answer gives record 1, which holds no customer, so it is raised to the first
    // customer record.
    if (low < 2) low = 2;
    // An empty answer is customer 0, record 1, which the next rule raises to the lowest:
    // the lowest customer alone, as in the statement run. 9999 takes everyone.
    if (high > next_customer || high == 0) high = next_customer;
    if (high < low) high = low;
  }

  void ask_kind() {
    // Details unless the answer starts with S.
    details = first_upper(ask(15, 3, "DO YOU WANT (D)ETAILS OR (S)UMMARY REPORT"), 'D') != 'S';
  }

  // --- Output ----------------------------------------------------------------------

  void send_paper() { send_gathered(ctx, paper); }

  void wait_for_enter() { line_input(ctx, "Press ENTER to continue ", false); }

  void heading() {
    if (!printer) {
      ctx.screen().clear();
      ctx.locate(1, 1);
      lines = 6;
      return;
    }
    print_items(paper, {tab(35), std::string("AGED ACCOUNTS RECEIVABLE")});
    print_items(paper, {tab(40), report_date, tab(60), time_of_day(ctx)});
    if (details)
      print_items(paper, {std::string("INVOICE/CHECK TYPE"), tab(20),
                          std::string("  DATE       CURRENT     30-60    60-90    OVER 90     TOTAL")});
    else
      print_items(paper, {std::string("CUSTOMER "), tab(27),
                          std::string("    CURRENT     30-60    60-90    OVER 90      TOTAL")});
    print_items(paper, {std::string()});
    lines = 4;  // every line of the heading is on the page
  }

  void new_page() {
    // The form feed is a line of its own, so the title lands in column 35 of the new
    // page rather than a column early behind the feed byte.
    print_items(paper, {std::string("\f")});
    print_items(paper, {tab(35), std::string("AGED ACCOUNTS RECEIVABLE")});
    print_items(paper, {tab(40), report_date});
    print_items(paper, {std::string()});
    if (details)
      print_items(paper, {std::string("INVOICE/CHECK TYPE"), tab(20),
                          std::string("  DATE       CURRENT     30-60    60-90    OVER 90  TOTAL")});
    else
      print_items(paper, {std::string("CUSTOMER "), tab(21),
                          std::string("    CURRENT     30-60    60-90    OVER 90      TOTAL")});
    lines = 5;  // the feed's own line, title, date, blank, column heading
  }

  struct Customer {
    int record = 0;
    std::string name;
    std::string line_items_phone, last_paid;
  };

  void customer_line(Channel& ch, const Customer& c) {
    print_items(ch, {tab(3), i16(customer_number(c.record)), std::string(" "), c.name, std::string(" "),
                     c.line_items_phone, std::string(" LAST PAID "), c.last_paid});
  }

  // Opens a customer's block. A printed summary shows nothing here, because totals_line puts the
  // number and name on the same line as the figures.
  void customer_heading(const Customer& c) {
    if (printer) {
      // A summary has no detail lines, so this is the one place where its pages break.
      if (lines >= 60) new_page();
      if (details) {
        customer_line(paper, c);
        ++lines;
      }
      return;
    }
    if (lines >= 22) {
      wait_for_enter();
      lines = 0;
      ctx.screen().clear();
      ctx.locate(1, 1);
    }
    customer_line(ctx.screen_out, c);
    ctx.print({std::string("INVOICE/CHECK TYPE DATE      CURRENT     30-60      60-90     OVER 90     TOTAL")});
  }

  void detail_line(const Customer& c, std::string_view item, char type, int column, double total) {
    if (!printer && lines >= 22) {
      wait_for_enter();
      lines = 0;
    }
    Channel& ch = printer ? static_cast<Channel&>(paper) : ctx.screen_out;
    // A ticket or date with NUL or other control bytes must not reach the printer as such.
    print_items(ch, {tab(3), printable(item::ticket.get(item)), tab(17), std::string(1, type == 'A' ? 'I' : type),
                     tab(19), printable(item::item_date.get(item)), tab(20 + 10 * column), semi});
    print_using(ch, "####,###.##", {dbl(total)});
    ++lines;
    if (printer && lines > 56) {
      new_page();
      if (details) {
        customer_line(paper, c);
        ++lines;
      }
    }
  }

  // One line of the report's own, from column 3.
  void report_line(const char* text) {
    if (!printer && lines >= 22) {
      wait_for_enter();
      lines = 0;
    }
    print_items(printer ? static_cast<Channel&>(paper) : ctx.screen_out, {tab(3), std::string(text)});
    ++lines;
  }

  void totals_line(const Customer& c, const Buckets& b, double total) {
    const PrintList figures = {dbl(b[1]), dbl(b[2]), dbl(b[3]), dbl(b[4]), dbl(total)};
    if (!printer) {
      if (details) ctx.print({tab(31), std::string(" --------- --------- --------- ---------")});
      ctx.print({tab(31), semi});
      ctx.print_using("###,###.##", figures);
      ++lines;
      return;
    }
    if (details) {
      print_items(paper, {tab(31), std::string(" --------- --------- --------- ---------")});
      ++lines;  // the dashes take a line of the page too
      print_items(paper, {tab(31), semi});
    } else {
      if (total == 0) return;
      print_using(paper, "#### \\              \\        ", {i16(customer_number(c.record)), c.name, semi});
    }
    print_using(paper, " ######.##", figures);
    ++lines;
  }

  // --- One customer ----------------------------------------------------------------

  // The item's date as the date check leaves it (its message shows for a bad one), read
  // into its parts once; the usual date passes the check as it stands.
  ageing::ItemDate checked_date(std::string_view item) {
    const std::string_view stored = item::item_date.view(item);
    DateParts p;
    if (plain_checked_date(stored, p)) return {p.month, p.day, p.year};
    std::string date(stored);
    (void)check_date(ctx, date);
    return ageing::read_item_date(date);
  }

  void age_customer(int r) {
    const ItemLinks slots = read_links(links->view(r));
    if (slots.last_slot == 0) return;
    ctx.current_record = r;
    own.clear();
    dates.clear();
    cut_items.clear();
    for (int n : listed_items(slots, next_item)) {
      // A record the file cuts short is read as padded with zeros, into room of its own.
      const std::string_view it = items->holds(n) ? items->view(n) : cut_items.emplace_back(items->record(n));
      if (is_deleted(it, r)) continue;
      dates.push_back(checked_date(it));
      own.push_back(it);
    }
    const ageing::AgedCustomer aged = ageing::age_customer(own, dates, report_month, report_day, report_year);
    if (!aged.listed) return;

    const std::string_view master_rec = master->view(r);
    std::string annex_rec = annex->record(r);
    Customer c;
    c.record = r;
    c.name = customer::client_name.get(master_rec);
    for (char& ch : c.name)
      if (static_cast<unsigned char>(ch) < ' ' || static_cast<unsigned char>(ch) > 'z') ch = ' ';
    c.line_items_phone = customer::phone_2.get(master_rec);
    c.last_paid = customer::last_paid.get(master_rec);
    customer_heading(c);
    if (details)
      for (const ageing::AgedLine& l : aged.lines) detail_line(c, own[l.index], l.type, l.column, l.total);

    const ageing::Settled& s = aged.settled;
    const double customer_total = aged.total;
    const std::string balance = open_balance_right(ageing::balance_number(customer_total));
    // A total its eight characters cannot hold would be stored as another figure: the
    // annex keeps what it had, and the report says so under the customer's totals.
    const bool stored = balance_text_keeps(balance, customer_total);
    if (stored) {
      annex::age_class.set(annex_rec, std::string(1, static_cast<char>('0' + s.age_class)));
      annex::age_amount.set(annex_rec, s.age_amount);
      annex::open_balance.set(annex_rec, balance);
      annex->set(r, annex_rec);
    }
    totals_line(c, s.buckets, customer_total);
    if (!stored) report_line(overdue::balance_not_stored);
    for (std::size_t i = 1; i <= 4; ++i) grand[i] += s.buckets[i];

    if (annex->pending() >= annex_span) step(ctx, [&] { annex->flush(); });
    if (paper.bytes.size() >= printer_piece) send_paper();
  }

  // A key between customers: the screen report ends, the printed one lets the user into
  // the menu and goes on when it returns.
  void key_check() {
    // The read does not wait; without a key the report goes straight on.
    if (ctx.keyboard().read_key(false).empty()) return;
    // Comes before both ways out, so the balances worked out so far are in the file when the
    // screen run leaves or the menu starts.
    step(ctx, [&] { annex->flush(); });
    // The lines below are for printed runs and rely on exit_to_menu not returning.
    if (!printer) exit_to_menu(ctx);
    // The pages gathered so far go out first, so anything printed from the menu comes after them.
    send_paper();
    ctx.p.programs.run_child("HUBMENU");
    child_started = true;
    step(ctx, [&] { reload_files(); });
  }

  void run_report() {
    heading();
    const int most = next_customer - 1;  // as many customers as records 2 to the next one
    // With 11 as the next free record the loop makes up to ten passes, over records 2 to 11, and
    // the test below skips 11. A sort file is read for the same number of entries at most, and an
    // entry outside the range uses up a pass.
    for (int count = 0, r = 1; count < most; ++count) {
      if (sort_file) {
        std::optional<int> next;
        step(ctx, [&] { next = read_sort_entry(*sort_file); });
        if (!next) break;
        r = *next;
      } else {
        ++r;
      }
      // Stands before the range test, so a key is noticed while customers are being skipped too.
      key_check();
      // No customer lives at or past the next free record.
      if (r < low || r > high || r >= next_customer) continue;
      age_customer(r);
    }
    end_of_run();
  }

  void end_of_run() {
    for (std::size_t i = 1; i <= 4; ++i) grand[i] = round_cents(grand[i]);
    const double sum = round_cents(grand[1] + grand[2] + grand[3] + grand[4]);
    if (!printer) {
      ctx.print({tab(31), std::string(" ========= ========= ========= ========= =========")});
      ctx.print({tab(31), semi});
      ctx.print_using("###,###.##", {dbl(grand[1]), dbl(grand[2]), dbl(grand[3]), dbl(grand[4]), dbl(sum)});
    } else {
      print_items(paper, {tab(30), std::string(" ========= ========= ========= ========= =========")});
      print_items(paper, {tab(20), semi});
      print_using(paper, "      ###,###,###.##", {dbl(grand[1]), dbl(grand[3]), dbl(sum)});
      print_items(paper, {tab(30), semi});
      print_using(paper, "      ###,###,###.##", {dbl(grand[2]), dbl(grand[4])});
      print_items(paper, {std::string("\f")});
    }
    send_paper();
    step(ctx, [&] { annex->flush(); });
    if (!printer) line_input(ctx, "Press ENTER when ready..", true);
    if (child_started) {
      // The menu started during the run is where the user went on; this run just ends,
      // once its printing is out.
      finish_printing(ctx);
      ctx.close_all();
      return;
    }
    exit_to_menu(ctx);
  }

  void run() {
    // The constructor stopped early, so there is no file to load and the run must end before the
    // questions.
    if (!customers) {
      message_box(ctx, no_customer_file_message(ctx));
      ctx.keyboard().hold(last_message_hold_ms);
      exit_to_menu(ctx);
    }
    ask_date();
    ask_output();
    ask_sort_file();
    ask_range();
    ask_kind();
    step(ctx, [&] { load_files(); });
    // load_files fills items last, so a value here shows that all four images were read.
    if (!items) exit_to_menu(ctx);
    run_report();
  }
};

}  // namespace

void overdue_main(Context& ctx) {
  run_dialogue<Overdue>(ctx, {.own_name = "OVERDUE", .writes_data = true});
}

}  // namespace fd
