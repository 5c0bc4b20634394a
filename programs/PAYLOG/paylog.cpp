// PAYLOG lists the payments of one month. It only reads: the open items, the customer
// links (a payment counts once its customer's link record lists it), the customer names
// and, for a filter, a sort file. A failure while a line is listed is shown on
// the line's place and the listing goes on with the next payment.
#include "programs/PAYLOG/paylog.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "common/editor.h"
#include "common/frame.h"
#include "common/help.h"
#include "common/input_line.h"
#include "common/output.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "lookup/namrtn.h"
#include "platform/failure.h"
#include "programs/PAYLOG/messages.h"
#include "programs/PAYLOG/receipt_order.h"
#include "records/customer.h"
#include "records/open_items.h"
#include "records/record_image.h"
#include "records/sort_files.h"

namespace fd {

namespace {

std::string int16_bytes(int v) {
  const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

int two_digits(const std::string& text, std::size_t from) {
  return from < text.size() ? static_cast<int>(std::nearbyint(text_to_number(text.substr(from, 2)))) : 0;
}

bool is_separator(const std::string& t, std::size_t i) {
  return i < t.size() && (t[i] == '-' || t[i] == '/');
}

// M/D/YY, MM/D/YY and M-DD-YY take their missing zeros.
std::string pad_date(std::string t) {
  if (is_separator(t, 1)) t = "0" + t;
  if (is_separator(t, 4)) t.insert(3, "0");
  return t;
}

struct Paylog {
  Context& ctx;
  HotKeys keys{{edit::question, [this] { show_help(ctx); }}};
  int where = 0;

  std::optional<DataFile> items;  // none when there is no item file: nothing to list
  std::optional<CustomerFiles> customers;
  std::optional<DataFile> item_links;      // none when there is no link file: nothing is listed
  // By customer record (2..8000): the items its link record lists, sorted; read the
  // first time one of its payments is looked at.
  std::vector<std::optional<std::vector<int>>> listed_by;
  // The files a report walks, read whole when it starts.
  std::optional<RecordImage> item_image, link_image, master_image;
  int item_next = 2;

  char output_kind = 'S';
  std::string report_date;
  int report_month = 0, report_year = 0;
  char filter_mode = 'N';
  std::vector<int> sort_customers;  // sorted, for the look-up of each payment's customer
  std::vector<Receipt> receipts;
  int report_lines = 0;
  double group_total = 0, receipts_total = 0;
  int failed_lines = 0;  // of the report being listed

  // Last, so it goes first: close_all no longer reaches the files once they go.
  std::optional<CloseAllWork> closing;

  explicit Paylog(Context& c) : ctx(c) {
    closing.emplace(ctx, [this] {
      items.reset();
      customers.reset();
    });
    if (!customer_master_exists(ctx)) return;
    // The open items live with the customers, under the data drive.
    const std::string item_name = ctx.settings.data_drive + aropen_file_name;
    if (ctx.files().exists(item_name)) {
      items.emplace(ctx.files(), item_name, item::record_length);
      item_next = std::max(2, items->next_record());
    }
    customers.emplace(open_customer_files(ctx));
    // Every program keeps the item links in the current directory, whatever the data drive.
    if (ctx.files().exists(arolink_file_name))
      item_links.emplace(ctx.files(), arolink_file_name, item_link::record_length);
  }

  void mark(std::source_location l = std::source_location::current()) { where = static_cast<int>(l.line()); }

  bool printer() const { return output_kind == 'P'; }
  Channel& out() { return printer() ? static_cast<Channel&>(ctx.printer_out) : ctx.screen_out; }

  void cls() {
    ctx.screen().clear();
    ctx.locate(1, 1);
  }

  void title_screen() {
    draw_frame(ctx);
    ctx.at(4, 28, "MONTHLY RECEIPTS REPORT");
    ctx.locate(2, 2);
    ctx.print_using("ITEMS IN FILE #####", {i16(item_next - 1), semi});
  }

  // ---- questions ----
  void ask_output() {
    ctx.at(7, 2, "ON (S)CREEN , (P)RINTER or (F)ILE ");
    const FieldResult typed = ask_field(ctx, 7, 38, "S", keys);
    char c = typed.text.empty() || typed.text[0] == ' ' ? 'S' : typed.text[0];
    if (c == 's') c = 'S';
    if (c == 'p') c = 'P';
    output_kind = c;
  }

  void ask_date() {
    for (;;) {
      ctx.at(9, 2, "ENTER REPORT DATE or END");
      std::string t = ask_field(ctx, 9, 27, std::string(8, ' '), keys).text;
      if (t.compare(0, 3, "end") == 0 || t.compare(0, 3, "END") == 0) exit_to_menu(ctx);
      if (t.find_first_of("-/") == std::string::npos) {
        if (t.size() > 2) t.insert(2, "/");
        if (t.size() > 5) t.insert(5, "/");
      }
      t = pad_date(t);
      report_month = two_digits(t, 0);
      report_year = two_digits(t, 6);
      if (report_month >= 1 && report_month <= 12) {
        report_date = t.substr(0, 8);
        return;
      }
      ctx.beep();
    }
  }

  void ask_filter() {
    for (;;) {
      ctx.at(11, 2, "DO YOU WANT TO LIST ONLY CUSTOMERS IN A SORTED FILE ");
      const std::string typed = ask_field(ctx, 11, 54, "N", keys).text;
      filter_mode = typed.empty() ? ' ' : typed[0];
      if (filter_mode != 'y' && filter_mode != 'Y') return;
      ctx.locate(13, 2);
      std::string name = line_input(ctx, "ENTER SORT FILE NAME ");
      if (name == "END") exit_to_menu(ctx);
      if (name.empty()) name = default_sort_name;
      std::optional<InputFields> file;
      std::string refusal = paylog::sort_file_missing(name);
      try {
        file = open_sort_file(ctx.files(), name + ".SRT");
      } catch (const SortFileCut&) {
        refusal = sort_file_cut_message(name + ".SRT");
      } catch (const Failure&) {
        // A name the file layer cannot use is not there either.
      }
      if (file) {
        filter_mode = 'Y';
        sort_customers.clear();
        while (std::optional<int> r = read_sort_entry(*file)) sort_customers.push_back(*r);
        std::sort(sort_customers.begin(), sort_customers.end());
        return;
      }
      message_box(ctx, refusal);
    }
  }

  void printer_heading() {
    Channel& p = ctx.printer_out;
    print_items(p, {tab(24), std::string("MONTHS RECEIPTS REPORT")});
    print_items(p, {tab(30), report_date});
    print_items(p, {std::string("  DATE   CUSTOMER                  CHECK #  TY    AMOUNT    DISCOUNT")});
  }

  // ---- selection and order ----
  bool wanted(int record, Receipt& r) {
    const std::string it = item_image->record(record);
    if (!is_payment(it) || is_killed(it)) return false;
    const int owner = item::customer_rec.get(it);
    if (owner < 2 || owner > 8000) return false;
    if (!listed(owner, record)) return false;
    if (filter_mode == 'Y' && !std::binary_search(sort_customers.begin(), sort_customers.end(), owner)) return false;
    std::string date = pad_date(item::item_date.get(it));
    for (char& c : date)
      if (c == ' ') c = '0';
    if (two_digits(date, 0) != report_month || two_digits(date, 6) != report_year) return false;
    r.key = int16_bytes(two_digits(date, 3)) + int16_bytes(owner);
    r.record = record;
    return true;
  }

  // A payment is received once its customer's link record lists it: the item alone is
  // a posting that was cut short, and listing it would have it keyed and counted twice.
  bool listed(int owner, int record) {
    if (!item_links) return false;
    if (listed_by.size() <= static_cast<std::size_t>(owner)) listed_by.resize(static_cast<std::size_t>(owner) + 1);
    std::optional<std::vector<int>>& numbers = listed_by[static_cast<std::size_t>(owner)];
    if (!numbers) {
      numbers = listed_items(read_links(link_image->record(owner)), item_next);
      std::sort(numbers->begin(), numbers->end());
    }
    return std::binary_search(numbers->begin(), numbers->end(), record);
  }

  void select() {
    receipts.clear();
    listed_by.clear();
    if (!items) return;
    item_image.emplace(*items);
    master_image.emplace(customers->master());
    if (item_links) link_image.emplace(*item_links);
    for (int rec = item::first_record; rec <= item_next - 1; ++rec) {
      Receipt r;
      try {
        if (wanted(rec, r)) receipts.push_back(r);
      } catch (const Failure&) {
        // An item that cannot be read is left out.
      }
    }
  }

  // An empty entry goes first and is not listed.
  void order() { order_receipts(receipts); }

  // ---- listing ----
  void screen_heading(const char* columns) {
    print_items(ctx.screen_out, {tab(30), std::string("MONTHS RECEIPTS REPORT")});
    print_items(ctx.screen_out, {tab(30), report_date});
    print_items(ctx.screen_out, {std::string(columns)});
  }

  void subtotal() {
    if (printer()) {
      print_items(ctx.printer_out, {tab(47), semi});
      print_using(ctx.printer_out, "######.## ~~~", {dbl(group_total)});
    } else {
      ctx.print_using("                                                        ######.## ~~~~~", {dbl(group_total)});
    }
    group_total = 0;
    ++report_lines;
  }

  struct ListingLeft {};

  void list_entry(const Receipt& e, const std::string*& previous_key) {
    if (e.record < 1 || e.record > item_next) return;
    mark();
    const std::string it = item_image->record(e.record);
    const int owner = item::customer_rec.get(it);
    const std::string master = master_image->record(owner);
    if (filter_mode == 'D' && previous_key && *previous_key != e.key) subtotal();
    previous_key = &e.key;
    const double amount = item::amount.get(it);
    std::string name = customer::client_name.get(master);
    for (char& c : name)
      if (static_cast<unsigned char>(c) < ' ') c = ' ';
    if (!printer()) {
      if (report_lines >= 21) {
        ctx.at(23, 2, "Press any key to continue, ESC to Exit");
        ctx.locate(23, 44);
        if (ctx.keyboard().read_key(true) == key::esc) throw ListingLeft{};
        cls();
        screen_heading("  DATE   CUSTOMER                  CHECK         AMOUNT    DISCOUNT");
        report_lines = 2;
      }
      ++report_lines;
    }
    // Counted once it is listed: a listing left at the pause totals what it showed.
    group_total += amount;
    mark();
    print_using(out(), "\\      \\ #### \\                  \\ \\      \\ & ######.## ####.## ",
                {item::item_date.get(it), i16(customer_number(owner)), name, item::ticket.get(it),
                 item::item_type.get(it), dbl(amount), sng(item::state_tax.get(it))});
    if (printer()) {
      ++report_lines;
      if (report_lines > 58) {
        print_items(ctx.printer_out, {std::string("\f")});
        printer_heading();
        report_lines = 6;
      }
    }
    receipts_total = round_cents(receipts_total + round_cents(amount));
  }

  // The printed lines go in pieces of about 64 KiB, not a write each. A piece the printer
  // refuses part of takes the listing back to the piece's first payment, and the payments
  // from there are listed again with the printer's answers: what is on paper is not sent
  // twice, the refused line is lost and reported as a lone write's fault would be, and the
  // listing goes on from there as it would have.
  template <class ListOne>
  void print_in_pieces(ListOne& list_one, const std::string*& previous_key) {
    constexpr std::size_t piece_size = 64 * 1024;
    struct Mark {
      int report_lines;
      double group_total, receipts_total;
      int failed_lines;
      const std::string* previous_key;
      int column;
    };
    std::size_t i = 0;
    while (i < receipts.size()) {
      const Mark from{report_lines, group_total, receipts_total, failed_lines, previous_key, ctx.printer_out.column()};
      ctx.printer_out.gather();
      std::size_t j = i;
      while (j < receipts.size() && ctx.printer_out.gathered() < piece_size) list_one(receipts[j++]);
      const Printer::PartsTaken taken = ctx.printer_out.send_piece();
      if (!taken.fault) {
        i = j;
        continue;
      }
      report_lines = from.report_lines;
      group_total = from.group_total;
      receipts_total = from.receipts_total;
      failed_lines = from.failed_lines;
      previous_key = from.previous_key;
      ctx.printer_out.restore_column(from.column);
      ctx.printer_out.replay(taken.parts, *taken.fault);
      j = i;
      while (ctx.printer_out.replaying() && j < receipts.size()) list_one(receipts[j++]);
      ctx.printer_out.end_replay();
      i = j;
    }
  }

  void listing() {
    if (!printer()) {
      cls();
      screen_heading("  DATE   CUSTOMER                  CHECK #    AMOUNT  DISCOUNT");
      report_lines = 3;
    }
    receipts_total = 0;
    group_total = 0;
    failed_lines = 0;
    const std::string* previous_key = nullptr;
    auto list_one = [&](const Receipt& e) {
      try {
        list_entry(e, previous_key);
      } catch (const Failure& f) {
        ctx.locate(23, 3);
        ctx.print({dbl(f.number), " AT LINE ", dbl(where), semi});
        ++failed_lines;
        // A D subtotal is two writes: when its figure is refused after its tab went out,
        // that line is ended, so the next payment starts its own line.
        if (printer() && ctx.printer_out.column() > 1) {
          try {
            ctx.printer_out.line_end();
          } catch (const Failure&) {
          }
        }
      }
    };
    try {
      if (printer()) {
        print_in_pieces(list_one, previous_key);
      } else {
        for (const Receipt& e : receipts) list_one(e);
      }
    } catch (const ListingLeft&) {
    }
    if (printer()) {
      step(ctx, [&] {
        print_items(ctx.printer_out, {tab(47), semi});
        print_using(ctx.printer_out, " #########.## ~~", {dbl(group_total)});
      });
      step(ctx, [&] { print_items(ctx.printer_out, {std::string("\f")}); });
      // The title screen comes next without a key: the last line's failure stays up a
      // while, or a short report would look complete.
      if (failed_lines > 0) ctx.keyboard().hold(last_message_hold_ms);
    } else {
      ctx.print_using("                                                           ##########.## ~~", {dbl(group_total)});
      ctx.print({tab(27), std::string("               ==============")});
      ctx.print({tab(28), semi});
      ctx.print_using("       RECEIPTS $$###,###.## ", {dbl(receipts_total)});
      line_input(ctx, "Press  ENTER to continue", false);
      cls();
    }
  }

  void run() {
    if (!customers) {
      // Nothing is created: a run in the wrong directory must not leave empty files.
      message_box(ctx, no_customer_file_message(ctx));
      ctx.keyboard().hold(last_message_hold_ms);
      exit_to_menu(ctx);
    }
    title_screen();
    for (;;) {
      ask_output();
      ask_date();
      ask_filter();
      if (printer()) {
        step(ctx, [&] { printer_heading(); });
        report_lines = 6;
      }
      ctx.at(19, 2, "Loading File, Please Wait...");
      select();
      ctx.at(21, 2, "Sorting, Please Wait...");
      order();
      listing();
      title_screen();
    }
  }
};

}  // namespace

void paylog_main(Context& ctx) {
  run_dialogue<Paylog>(ctx, {.own_name = "PAYLOG"});
}

}  // namespace fd
