// MONBILL prints the monthly statements: the messages may be changed first, then the
// run questions fix the date, the output, the paper and the customers; every selected
// customer gets its items in date order, aged against the statement date, with the
// sales message and the dunning message of its oldest unpaid column.
#include "programs/MONBILL/monbill.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "common/dates.h"
#include "common/input_line.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "ledger/open_item_files.h"
#include "lookup/namrtn.h"
#include "platform/failure.h"
#include "programs/MONBILL/ageing.h"
#include "programs/MONBILL/message_step.h"
#include "programs/MONBILL/messages.h"
#include "programs/MONBILL/statement.h"
#include "records/calendar.h"
#include "records/customer.h"
#include "records/number.h"
#include "records/record_image.h"
#include "records/sort_files.h"
#include "records/tables.h"

namespace fd {

namespace {

using monbill::Ages;

struct Label {
  char code;
  std::string name;  // first 8 characters of the product name
};

// Printed statements go to the printer in pieces of about this size, at the end of a
// statement; a refused piece is sent again whole.
constexpr std::size_t printer_piece = 64 * 1024;

struct Collected {
  int record;
  long key;  // date_order_key: the windowed year, so 1999 comes before 2000
};

char first_char(const std::string& answer, char fallback) {
  return answer.empty() ? fallback : answer[0];
}

int whole_number(double v) {
  v = std::nearbyint(v);
  return v > 32767 ? 32767 : v < -32768 ? -32768 : static_cast<int>(v);
}

struct Monbill {
  Context& ctx;
  std::optional<CustomerFiles> customers;
  // Only when both exist: the run reads and never creates them.
  std::optional<OpenItemFiles> items;
  // The files the run walks, read whole once the questions are answered.
  std::optional<RecordImage> master, links, item_image;
  GatherChannel paper{80};
  MessageLines messages;
  std::vector<Label> labels;
  int item_count = 0;
  int customer_records = 2;

  monbill::RunSettings settings;
  bool zero_balance_skip = true;
  std::optional<InputFields> sort_file;
  int first_record = 2, last_record = 2;

  explicit Monbill(Context& c) : ctx(c) {
    if (!customer_master_exists(ctx)) return;
    messages = read_messages(ctx.files());
    for (const Product& p : load_products(ctx.files()))
      labels.push_back({p.product_code.empty() ? ' ' : p.product_code[0], fit(p.product_name, 8)});
    const std::string items_name = ctx.settings.data_drive + aropen_file_name;
    // The title counts the item file's records even when there is no link file.
    item_count = static_cast<int>(std::min<std::uint64_t>(ctx.files().length(items_name) / item::record_length, 99999));
    if (ctx.files().exists(items_name) && ctx.files().exists(arolink_file_name))
      items.emplace(ctx.files(), items_name, arolink_file_name);
    customers.emplace(open_customer_files(ctx));
    customer_records = customers->next_customer_record();
  }

  void title_screen() {
    draw_frame(ctx);
    ctx.at(3, 26, "    STATEMENTS");
    ctx.locate(2, 2);
    // Five places: a full item file has 32,767 records, which four would show as "%32767".
    ctx.print_using("DETAIL RECORDS #####", {dbl(item_count), semi});
  }

  std::string ask(int row, int col, const char* prompt) {
    ctx.locate(row, col);
    return line_input(ctx, prompt);
  }

  void ask_date() {
    for (bool refused = false;; refused = true) {
      title_screen();
      if (refused) ctx.at(11, 2, monbill::bad_date);
      message_box(ctx, monbill::date_hint);
      std::string d = ask(10, 2, "ENTER STATEMENT DATE (MM/DD/YY) ");
      const DateCheck check = check_date(ctx, d);
      // The checker passes an empty answer as 00/00/00, which would date and age every
      // statement in month 0; a four-digit year would age every item by the wrong year.
      if (check.accepted() && d.size() == 8 && date_month(d) >= 1) {
        settings.statement_date = d;
        break;
      }
    }
    ctx.at(11, 2, std::string(std::string_view(monbill::bad_date).size(), ' '));
    ctx.month_days[2] = date_year(settings.statement_date) % 4 == 0 ? 29 : 28;
  }

  void ask_output() {
    message_box(ctx, monbill::output_hint);
    char c = first_char(ask(12, 2, "ON (P)RINTER OR (S)CREEN"), 'P');
    if (c == 'p') c = 'P';
    settings.to_printer = c == 'P';
    screen_pause = c == 'S';
    if (settings.to_printer) set_printer_width(ctx.printer_out, 96);
    paper.set_width(ctx.printer_out.width());
  }

  void ask_paper() {
    char c = first_char(ask(14, 2, "DO YOU WISH TO PRINT 0 BALANCE STATEMENTS"), 'N');
    zero_balance_skip = c == 'N' || c == 'n';
    c = first_char(ask(16, 2, "ARE YOU PRINTING ON PRE-PRINTED FORMS"), 'Y');
    settings.preprinted = !(c == 'N' || c == 'n');
  }

  // Clears a row inside the frame, so a shorter answer or message leaves nothing behind.
  void clear_row(int row) { ctx.at(row, 2, std::string(78, ' ')); }

  void ask_sort_file() {
    for (;;) {
      message_box(ctx, monbill::sort_hint);
      clear_row(18);
      clear_row(19);
      char c = first_char(ask(18, 2, "ARE YOU PRINTING  FROM A SORTED CUSTOMER LIST"), 'N');
      if (c != 'Y' && c != 'y') break;
      // The name is asked on the row below: after the question it would run over the
      // frame's right edge.
      std::string name = ask(19, 2, "ENTER SORT FILE NAME or return ");
      if (name.empty()) name = default_sort_name;
      // A name the file system cannot use (a folder that is not there, a bad drive)
      // names no sort file either: the question is asked again.
      std::string refusal = name + " not found";
      try {
        sort_file = open_sort_file(ctx.files(), name + ".SRT");
      } catch (const SortFileCut&) {
        refusal = sort_file_cut_message(name + ".SRT");
      } catch (const Failure&) {
        sort_file.reset();
      }
      if (sort_file) break;
      clear_row(21);
      ctx.at(21, 3, refusal);
    }
    clear_row(21);
  }

  void ask_range() {
    message_box(ctx, monbill::range_hint);
    clear_row(19);
    first_record = whole_number(text_to_number(ask(19, 2, "ENTER LOWEST CUSTOMER NUMBER TO PRINT")) + 1);
    last_record = whole_number(text_to_number(ask(20, 2, "ENTER HIGHEST CUSTOMER NUMBER TO PRINT")) + 1);
    if (first_record < 2) first_record = 2;
    if (last_record == 0) last_record = customer_records - 1;
    if (first_record > last_record) last_record = first_record;
    if (last_record > customer_records - 1) last_record = customer_records - 1;
  }

  bool screen_pause = false;

  // The customer's items through its link record, with the balance that decides
  // whether a statement is due. Deleted items are not listed and count for nothing:
  // neither a killed item nor one another customer owns (a damaged link record) may
  // put money on this statement or make one due.
  std::vector<Collected> collect(int r, double& balance) {
    std::vector<Collected> list;
    balance = 0;
    if (!items) return list;
    const ItemLinks slots = read_links(links->view(r));
    for (int record : listed_items(slots, items->next_item())) {
      const std::string_view item = item_image->view(record);
      if (is_deleted(item, r)) continue;
      const double t = round_cents(item_total(item));
      balance = round_cents(balance + t);
      ctx.current_record = r;
      // The usual stored date passes the check as it stands: read once.
      const std::string_view stored = item::item_date.view(item);
      DateParts p;
      if (plain_checked_date(stored, p)) {
        list.push_back({record, static_cast<long>(full_year(p.year)) * 10000 + p.month * 100 + p.day});
        continue;
      }
      std::string date(stored);
      (void)check_date(ctx, date);
      list.push_back({record, date_order_key(date)});
    }
    return list;
  }

  static void order(std::vector<Collected>& list) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i + 1 < n; ++i)
      for (std::size_t j = i; j < n; ++j)
        if (list[i].key > list[j].key) std::swap(list[i], list[j]);
  }

  std::string label_of(char type) const {
    for (const Label& l : labels)
      if (l.code == type) return l.name;
    return {};
  }

  // The description of an item's line; none for an item the statement leaves off.
  std::optional<std::string> description_of(char type, bool payment) const {
    if (payment) return "PAYMENT ";
    std::string description = label_of(type);
    if (!description.empty()) return description;
    switch (type) {
      case 'B':
        return "OPEN BAL";
      case 'L':
        // A load is left off unless a product of the table carries its letter.
        return std::nullopt;
      case 'A':
      case 'I':
        return "INVOICE";
      case 'S':
        return "SERVICE";
      case 'D':
        return "DIESEL";
      case 'C':
        return "CONTRACT ";
      default:
        return std::string(1, type);
    }
  }

  // The balance forwards of the listed items, which open the statement.
  static double opening_balance(const std::vector<std::string_view>& read) {
    double opening = 0;
    for (const std::string_view item : read)
      if (item::ticket.get(item) == "BALFWD  " || item_type_of(item) == 'B')
        opening = static_cast<float>(opening + round_cents(item_total(item)));
    return opening;
  }

  // One item on the sheet (a balance forward only counts), aged into `age`; what it adds
  // to the balance, 0 for an item left off.
  double statement_item(monbill::StatementLayout& sheet, Ages& age, std::string_view item) {
    double t = item_total(item);
    if (t == 0) return 0;
    const char type = item_type_of(item);
    const bool payment = is_payment(item);
    std::string ref = item::ticket.get(item);
    // Told by the ticket as stored: cleaning it for the page must not turn an
    // ordinary item into an unprinted balance forward.
    const bool balance_forward = ref == "BALFWD  " || type == 'B';
    const std::optional<std::string> description = description_of(type, payment);
    if (!description) return 0;
    if (payment && static_cast<unsigned char>(ref[0]) < ' ') ref = "CASH    ";
    std::string date = monbill::statement_date_form(item::item_date.get(item));
    if (payment) {
      monbill::apply_payment(age, t);
    } else {
      t = round_cents(t);
      age[static_cast<std::size_t>(
          monbill::age_column(days_between(ctx, date, settings.statement_date), t))] += t;
    }
    // A check number or date with control bytes must not reach the printer as such.
    ref = monbill::printable(ref);
    date = monbill::printable(date);
    if (!balance_forward) sheet.item_line(date, ref, *description, t);
    sheet.page_break_check();
    return t;
  }

  void statement(int r, const std::vector<Collected>& list) {
    // The items where they lie in the image; one the file cuts short, padded, in room of its own.
    std::vector<std::string_view> read;
    std::deque<std::string> cut;
    read.reserve(list.size());
    for (const Collected& c : list)
      read.push_back(item_image->holds(c.record)
                         ? item_image->view(c.record)
                         : std::string_view(cut.emplace_back(item_image->record(c.record))));
    const double opening = opening_balance(read);
    monbill::StatementLayout sheet(ctx, settings, messages, paper);
    sheet.begin(r, master->record(r));
    if (opening != 0) sheet.opening_balance(opening);

    Ages age{};
    double balance = 0;
    for (const std::string_view item : read) balance += statement_item(sheet, age, item);
    const int dunning_level = monbill::settle_ages(age);
    sheet.footer(age, balance, dunning_level);
    if (paper.bytes.size() >= printer_piece) send_paper();
  }

  void send_paper() { send_gathered(ctx, paper); }

  void load_files() {
    master.emplace(customers->master());
    if (!items) return;
    links.emplace(items->links());
    item_image.emplace(items->items());
  }

  void bill(int r) {
    if (r < first_record || r > last_record) return;
    double balance = 0;
    std::vector<Collected> list = collect(r, balance);
    if (list.empty() || (balance <= 0.01 && zero_balance_skip)) return;
    order(list);
    statement(r, list);
  }

  // In customer order the records of the range; with a sort file every entry of it, to
  // its end: a customer listed late in the file may still be in the range.
  void customer_loop() {
    if (!sort_file) {
      for (int r = 2; r <= last_record; ++r) bill(r);
      return;
    }
    for (;;) {
      std::optional<int> entry;
      step(ctx, [&] { entry = read_sort_entry(*sort_file); });
      if (!entry) return;
      bill(*entry);
    }
  }

  void run() {
    if (!customers) {
      message_box(ctx, no_customer_file_message(ctx));
      ctx.keyboard().hold(last_message_hold_ms);
      exit_to_menu(ctx);
    }
    title_screen();
    monbill::message_step(ctx, messages);
    ask_date();
    ask_output();
    ask_paper();
    ask_sort_file();
    ask_range();
    step(ctx, [&] { load_files(); });
    if (!master) exit_to_menu(ctx);
    customer_loop();
    send_paper();
    if (screen_pause) {
      message_box(ctx);
      ctx.locate(23, 3);
      line_input(ctx, monbill::end_pause, false);
    }
    exit_to_menu(ctx);
  }
};

}  // namespace

void monbill_main(Context& ctx) {
  run_dialogue<Monbill>(ctx, {.own_name = "MONBILL", .writes_data = true});
}

}  // namespace fd
