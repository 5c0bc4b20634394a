// DUELIST: the delivery forecast. Its menu offers the due list (who needs fuel by a
// date, with the schedule's orders: the day's delivery list) and the K-factor check.
// Each report reads the files it needs whole, once; the only write is the FILL orders
// the user asks for, appended to the schedule as the order pop-up appends them.
#include "programs/DUELIST/duelist.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "common/data_lock.h"
#include "common/dates.h"
#include "common/editor.h"
#include "common/frame.h"
#include "common/help.h"
#include "common/input_line.h"
#include "common/list_file.h"
#include "common/output.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "programs/DUELIST/due_list.h"
#include "programs/DUELIST/messages.h"
#include "programs/DUELIST/report.h"
#include "records/customer.h"
#include "records/degdays.h"
#include "records/open_items.h"
#include "records/sort_files.h"
#include "records/tables.h"

namespace fd {

namespace {

using forecast::Day;

// Lines of a report between two pauses on the screen, and on a printed page.
constexpr int screen_lines = 18;
// Heading lines count towards this, while screen_lines counts body lines only: under a 4-line
// heading a printed page takes 54 body lines.
constexpr int page_lines = 58;

// Only the first character decides, so "yes" gives Y, and an answer that starts with a space
// counts as empty. if_empty comes back as passed, so callers give it in upper case.
char first_upper(const std::string& answer, char if_empty) {
  if (answer.empty() || answer[0] == ' ') return if_empty;
  const char c = answer[0];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The questions leave their answers in the members and the reports pick them up later: ask_output
// must run before emit, and ask_sort_file before sort_order. The members outlive a report, so each
// report has to set or clear what it depends on.
struct Duelist {
  Context& ctx;
  // The handler captures this, so the object must stay where it was built for as long as the keys
  // are in use.
  HotKeys keys{{edit::question, [this] { show_help(ctx); }}};

  char output = 'S';  // S, P or F
  // Set only when F is chosen, and read by emit only then; otherwise it may still hold the name
  // from an earlier report.
  std::string output_name;
  // Open from ask_sort_file until sort_order has read it; none means that every customer is
  // considered.
  std::optional<InputFields> sort_file;

  explicit Duelist(Context& c) : ctx(c) {}

  void cls() {
    ctx.screen().clear();
    ctx.locate(1, 1);
  }

  // The remainders hold each number to its width, so the text is 19 characters and fits the buffer
  // with its terminator.
  std::string stamp() {
    const DateTime now = ctx.p.clock.now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d %02d:%02d:%02d", now.month % 100, now.day % 100,
                  now.year % 10000, now.hour % 100, now.minute % 100, now.second % 100);
    return buf;
  }

  Day today() {
    const DateTime now = ctx.p.clock.now();
    return Day{std::chrono::year_month_day{std::chrono::year{now.year}, std::chrono::month{static_cast<unsigned>(now.month)},
                                           std::chrono::day{static_cast<unsigned>(now.day)}}};
  }

  // --- Menu ------------------------------------------------------------------------

  void draw_menu() {
    draw_frame(ctx);
    if (ctx.settings.fg_colour != 7) ctx.colour(4, 15);
    ctx.at(3, 23, "D E L I V E R Y   F O R E C A S T");
    ctx.normal_colours();
    ctx.at(5, 35, "1- DUE LIST");
    ctx.at(7, 35, "2- K FACTOR CHECK");
  }

  // Esc and the offered 0 both come back as 0, which run() takes as leaving the program.
  int ask_choice() {
    message_box(ctx, duelist::menu_prompt);
    ctx.at(17, 2, "ENTER SELECTION: ");
    const FieldResult typed = ask_field(ctx, 17, 18, "0", keys, FieldKind::number);
    if (typed.code == edit::esc) return 0;
    return static_cast<int>(text_to_number(typed.text));
  }

  // --- Questions -------------------------------------------------------------------

  // The due-by date; nullopt: back to the menu.
  std::optional<Day> ask_due_by() {
    message_box(ctx, duelist::date_prompt);
    std::string offered = forecast::date_text(today());
    for (;;) {
      ctx.at(9, 2, "LIST CUSTOMERS DUE BY (MM/DD/YY)");
      FieldResult typed = ask_field(ctx, 9, 36, offered, keys);
      if (edit::went_back(typed.code)) return std::nullopt;
      std::string d = typed.text;
      // The check gets a copy, so a refused entry is offered again just as it was typed. An
      // accepted entry that parse_date cannot read is asked for again too.
      if (check_entry_date(ctx, d).accepted())
        if (const std::optional<Day> day = forecast::parse_date(d)) return day;
      offered = typed.text;
    }
  }

  // False: back to the menu.
  bool ask_output(int row) {
    message_box(ctx, duelist::output_prompt);
    for (;;) {
      ctx.at(row, 2, "ON (S)CREEN, (P)RINTER OR (F)ILE");
      const FieldResult typed = ask_field(ctx, row, 36, "S", keys);
      if (edit::went_back(typed.code)) return false;
      // S is offered, but a field that was blanked out means the printer.
      output = first_upper(typed.text, 'P');
      if (output == 'S' || output == 'P') return true;
      if (output == 'F') {
        output_name = ask_file_name(row);
        return true;
      }
      ctx.beep();
      message_box(ctx, duelist::output_refusal);
    }
  }

  // Asks until list_file_name returns a name; unlike the field before it, this question has no way
  // back to the menu.
  std::string ask_file_name(int row) {
    for (;;) {
      ctx.locate(row, 42);
      const std::string name = list_file_name(line_input(ctx, "ENTER PRINT FILE NAME", false));
      if (!name.empty()) return name;
      ctx.beep();
      message_box(ctx, duelist::bad_name);
      // Blanks columns 42 to 79, so the refused name does not show behind the next one.
      ctx.at(row, 42, std::string(38, ' '));
    }
  }

  void ask_sort_file() {
    // A file left open by an earlier report must not choose the customers when the answer is now
    // N.
    sort_file.reset();
    message_box(ctx, duelist::sorted_prompt);
    for (;;) {
      ctx.at(13, 2, std::string(76, ' '));
      ctx.locate(13, 2);
      // A refused file leads back to this question, not just to the name, so the user can still
      // answer N and go on without one.
      if (first_upper(line_input(ctx, "DO YOU WANT TO PRINT FROM A SORTED FILE ", false), 'N') != 'Y') return;
      ctx.locate(13, 44);
      std::string name = line_input(ctx, "ENTER THE SORTED FILE NAME ", false);
      if (name.empty()) name = default_sort_name;
      NamedSortFile opened = open_named_sort_file(ctx.files(), name);
      sort_file = std::move(opened.file);
      if (sort_file) return;
      const std::string refusal = std::move(opened.refusal);
      // The row is blanked first, since a short refusal would leave the tail of a longer one
      // standing.
      ctx.at(14, 2, std::string(76, ' '));
      ctx.at(14, 2, refusal.substr(0, 76));
    }
  }

  bool ask_write_orders() {
    message_box(ctx, duelist::orders_prompt);
    ctx.locate(15, 2);
    // Enter alone means N: orders are written only on a plain Y.
    return first_upper(line_input(ctx, "WRITE FILL ORDERS FOR THE CUSTOMERS DUE (Y/N)", false), 'N') == 'Y';
  }

  // --- Files -----------------------------------------------------------------------

  duelist::Files read_files() {
    duelist::Files f;
    const std::string& drive = ctx.settings.data_drive;
    FileSystem& fs = ctx.files();
    // A file that cannot be read counts as empty: without links or items a customer simply has no
    // deliveries.
    f.master = fs.read_text(drive + customer_file_name).value_or("");
    // Where the ageing run and the statements find them: items under the data drive,
    // the customer links in the current directory.
    f.items = fs.read_text(drive + aropen_file_name).value_or("");
    f.links = fs.read_text(arolink_file_name).value_or("");
    f.degree_days = fs.read_text(degdays_file_name).value_or("");
    f.orders = read_orders(fs);
    return f;
  }

  // No value and an empty list differ: without a sort file make_due_list takes every customer,
  // most urgent first, while a sort file with no entries chooses nobody and the list comes out
  // empty.
  std::optional<std::vector<int>> sort_order() {
    if (!sort_file) return std::nullopt;
    std::vector<int> order;
    while (std::optional<int> r = read_sort_entry(*sort_file)) order.push_back(*r);
    sort_file.reset();
    return order;
  }

  // --- Output ----------------------------------------------------------------------

  void pause(const char* prompt) {
    ctx.locate(24, 2);
    ctx.screen().show_cursor(true);
    // The answer is dropped; the call is there only to wait for Enter.
    line_input(ctx, prompt, false);
  }

  void emit(const duelist::Report& report) {
    if (output == 'S') {
      emit_on_screen(report);
      return;
    }
    if (output == 'P') {
      // Gathered, so a printer fault repeats the report whole, not from a broken line.
      GatherChannel paper(80);
      paginate(paper, report);
      step(ctx, [&] { ctx.p.printer.write(paper.bytes); });
      return;
    }
    // Opening is part of the step, so a repeat opens the output again and starts from the first
    // heading.
    step(ctx, [&] {
      std::unique_ptr<Channel> out = StreamChannel::open(output_name, ctx.p, ctx.screen_out);
      paginate(*out, report);
    });
  }

  // Pages of the heading and the lines under it, each page ended by a form feed.
  static void paginate(Channel& ch, const duelist::Report& report) {
    int lines = 0;
    auto heading = [&] {
      for (const std::string& h : report.heading) print_items(ch, {h});
      lines = static_cast<int>(report.heading.size());
    };
    heading();
    for (const std::string& line : report.body) {
      // Tested before a line is printed, so a body that just fills the page is not followed by a
      // page with only a heading.
      if (lines >= page_lines) {
        print_items(ch, {std::string("\f")});
        heading();
      }
      print_items(ch, {line});
      ++lines;
    }
    print_items(ch, {std::string("\f")});
  }

  void emit_on_screen(const duelist::Report& report) {
    auto heading = [&] {
      cls();
      for (const std::string& h : report.heading) ctx.print({h});
    };
    heading();
    int lines = 0;
    for (const std::string& line : report.body) {
      // With 18 body lines only the closing pause comes; a 19th brings a pause and a fresh heading
      // first.
      if (lines >= screen_lines) {
        pause("Press ENTER to continue");
        heading();
        lines = 0;
      }
      ctx.print({line});
      ++lines;
    }
    pause("Press ENTER to continue ");
  }

  // --- The reports -----------------------------------------------------------------

  void due_list() {
    // All questions come before any file is read. Going back from the date or the output question
    // ends here with nothing written; the later two questions offer no such way out.
    const std::optional<Day> due_by = ask_due_by();
    if (!due_by) return;
    if (!ask_output(11)) return;
    ask_sort_file();
    const bool write_orders = ask_write_orders();
    message_box(ctx, duelist::working);

    std::optional<duelist::Report> report;
    // -1 means no orders were asked for. 0 means they were asked for but none was written, and
    // that is still reported.
    int written = -1;
    step(ctx, [&] {
      const duelist::Files files = read_files();
      const forecast::DegreeDays days(files.degree_days, today());
      const duelist::DueList list = duelist::make_due_list(files, days, *due_by, sort_order());
      // Made before the append, so the list's ordered marks show the schedule as it stood before
      // this run's own FILL orders.
      report = duelist::due_list_report(list, days, *due_by, stamp());
      if (write_orders) {
        PostingLock held(ctx);  // an append as the order pop-up's, under the data lock
        // to_write leaves out customers with an order taken after their last delivery: with a
        // delivery on the 10th, an order of the 12th keeps the customer out, one of the 10th does
        // not.
        written = append_orders(ctx.files(), list.to_write, "FILL", 0, today_text(ctx));
      }
    });
    // No report means the step ended before building one, so there is nothing to show.
    if (!report) return;
    // Added to the body so that a printed or filed copy carries the count as well.
    if (written >= 0) report->body.push_back(duelist::orders_written(written));
    emit(*report);
    if (written >= 0) {
      message_box(ctx, duelist::orders_written(written));
      ctx.keyboard().hold(last_message_hold_ms);
    }
  }

  // The check has no question of its own: it is read on the screen, beside the customer
  // screen where a K is changed.
  void k_factor_check() {
    // The due list may have left P or F here, and emit would send the check there.
    output = 'S';
    message_box(ctx, duelist::working);
    std::optional<duelist::Report> report;
    step(ctx, [&] {
      const duelist::Files files = read_files();
      const forecast::DegreeDays days(files.degree_days, today());
      // The qualifier is needed: the member of the same name hides the function that does the
      // work.
      report = duelist::k_check_report(duelist::k_factor_check(files, days), stamp());
    });
    if (report) emit(*report);
  }

  // The loop has no end of its own and relies on exit_to_menu not returning, as does the test for
  // the customer file ahead of it.
  void run() {
    if (!customer_master_exists(ctx)) {
      message_box(ctx, no_customer_file_message(ctx));
      ctx.keyboard().hold(last_message_hold_ms);
      exit_to_menu(ctx);
    }
    for (;;) {
      draw_menu();
      switch (ask_choice()) {
        case 1:
          due_list();
          break;
        case 2:
          k_factor_check();
          break;
        // Any number other than 1 or 2 leaves, not just 0.
        default:
          exit_to_menu(ctx);
      }
    }
  }
};

}  // namespace

// locks_per_posting goes with due_list, which takes the data lock itself, around the append alone,
// and not while the user is answering questions or reading.
void duelist_main(Context& ctx) {
  run_dialogue<Duelist>(ctx, {.own_name = "DUELIST", .locks_per_posting = true});
}

}  // namespace fd
