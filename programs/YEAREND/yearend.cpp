// YEAREND: the year-end close. It asks for the closing date, where the report goes and
// whether this is a dry run; the close is computed whole (ledger/year_end.h) from the
// files as they are, reported, and only after a second yes put in place: backup first,
// then the new files beside the old ones, then the renames through the close journal.
// The data lock is held from the first read to the last rename.
#include "programs/YEAREND/yearend.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "common/close_journal.h"
#include "common/dates.h"
#include "common/editor.h"
#include "common/help.h"
#include "common/input_line.h"
#include "common/output.h"
#include "common/program.h"
#include "common/list_file.h"
#include "common/screen_helpers.h"
#include "ledger/year_end.h"
#include "platform/cp437.h"
#include "programs/YEAREND/messages.h"
#include "records/customer.h"
#include "records/open_items.h"

namespace fd {

namespace {

constexpr const char* backup_root = "YEAREND";
// The new files are written under these names and renamed over the old ones. The link file's name
// is used without the data drive, new and old alike, so its rename stays in one folder.
constexpr const char* new_items = "AROPEN.NEW";
constexpr const char* new_links = "AROLINK.NEW";
constexpr const char* new_annex = "CUSTANEX.NEW";
constexpr int screen_lines = 20;

// Takes the first character only and raises a to z by 32, so "yes" gives Y. Empty text gives a
// blank, which matches none of the offered letters.
char answer_letter(const std::string& text) {
  const char c = text.empty() ? ' ' : text[0];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Blanks whatever lies outside space to z, so a damaged name cannot send control codes to the
// printer or upset the columns. The characters { | } ~ come after z and go too.
std::string printable(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > 'z') c = ' ';
  return s;
}

// One run of the dialogue. The steps in run() fill the fields in order, and later steps rely on
// them: folder() needs closing_date, report() needs plan and output_name, close_the_year() needs
// the texts as read.
struct Yearend {
  Context& ctx;
  HotKeys keys{{edit::question, [this] { show_help(ctx); }}};
  std::string closing_date;
  char output_kind = 'S';
  std::string output_name;
  // Stays true until the user has typed N, so nothing before that answer can count as a real
  // close.
  bool dry = true;
  std::unique_ptr<Channel> out;
  // Lines on the current screen page; cls() sets it back to zero.
  int lines = 0;

  // The files as read at the start of the close.
  std::string items, links, annex, master;
  std::optional<year_end::Plan> plan;

  // Its callback lets go of the report channel. Being declared after out, it is destroyed before
  // it.
  CloseAllWork closing;

  explicit Yearend(Context& c) : ctx(c), closing(ctx, [this] { out.reset(); }) {
    drop_work_files();
    draw();
  }

  // New files of a close stopped before its journal was written: the old files stand.
  void drop_work_files() {
    FileSystem& fs = ctx.files();
    for (const std::string& f : {data(new_items), std::string(new_links), data(new_annex)})
      if (fs.exists(f)) fs.remove(f);
  }

  std::string data(const char* name) const { return ctx.settings.data_drive + name; }
  // YEAREND\<YYMMDD> beside the customer master.
  std::string folder() const {
    // Turns MM/DD/YY into YYMMDD so that folders sort by date: 11/30/26 gives 26, 11, 30. It needs
    // a full closing_date; on an empty one substr throws.
    return data(backup_root) + "\\" + closing_date.substr(6, 2) + closing_date.substr(0, 2) +
           closing_date.substr(3, 2);
  }

  void draw() {
    draw_frame(ctx);
    ctx.at(3, 32, "YEAR-END CLOSE");
  }

  // The whole plan is made in memory before any data file is written. The leave functions do not
  // return, so each check that calls one ends the run there.
  void run() {
    ask_date();
    ask_output();
    ask_dry_run();
    read_files();
    plan = year_end::plan_close(items, links, annex, closing_date);
    // This comes before the folder check: a second run for a date already closed normally ends
    // here, not with the complaint about the folder.
    if (plan->changes_nothing()) leave(yearend::nothing_to_close(closing_date));
    // A dry run makes no backup, so an occupied folder does not stop it.
    if (!dry && folder_holds_close()) leave(yearend::folder_holds_close(folder()));
    report();
    if (dry) leave_quietly();
    draw();
    message_box(ctx, yearend::close_prompt);
    ctx.at(11, 3, "CLOSE THE YEAR NOW (Y/N)");
    const FieldResult typed = ask_field(ctx, 11, 28, "N", keys);
    // Going back, or any answer but Y or y, ends the run with the data files as they were.
    if (edit::went_back(typed.code) || answer_letter(typed.text) != 'Y') leave(yearend::not_closed);
    message_box(ctx, yearend::working);
    close_the_year();
    leave(yearend::closed(folder()));
  }

  void ask_date() {
    message_box(ctx, yearend::date_prompt);
    ctx.at(5, 3, "ENTER CLOSING DATE (MM/DD/YY)");
    for (;;) {
      const FieldResult typed = ask_field(ctx, 5, 34, "        ", keys);
      if (edit::went_back(typed.code)) chain_to(ctx, "CAREMENU");
      std::string date = typed.text;
      if (!check_entry_date(ctx, date).accepted()) continue;
      // The keys are compared because MM/DD/YY text does not sort by time: as text, 01/01/27 comes
      // before 12/31/26. Today itself is accepted.
      if (date_order_key(date) > date_order_key(today_text(ctx))) {
        ctx.beep();
        show_message(ctx, yearend::later_than_today);
        continue;
      }
      // Set only after both checks, since the plan, the report and the folder name all build on
      // it.
      closing_date = date;
      ctx.at(5, 34, closing_date);
      return;
    }
  }

  void ask_output() {
    message_box(ctx, yearend::output_prompt);
    ctx.at(7, 3, "REPORT ON (S)CREEN, (P)RINTER OR (F)ILE");
    for (;;) {
      const FieldResult typed = ask_field(ctx, 7, 44, "S", keys);
      if (edit::went_back(typed.code)) chain_to(ctx, "CAREMENU");
      output_kind = answer_letter(typed.text);
      if (output_kind == 'S' || output_kind == 'P' || output_kind == 'F') break;
      ctx.beep();
      show_message(ctx, yearend::bad_output);
    }
    if (output_kind == 'S') output_name = "CONS:";
    if (output_kind == 'P') output_name = "LPT1:";
    if (output_kind == 'F') output_name = ask_file_name();
  }

  std::string ask_file_name() {
    for (;;) {
      ctx.locate(8, 3);
      const std::string name = list_file_name(line_input(ctx, "ENTER PRINT FILE NAME", false));
      // An empty result means the name was refused, as happens with the name of a data file such
      // as AROPEN.QZD.
      if (!name.empty()) return name;
      ctx.beep();
      message_box(ctx, yearend::bad_name);
      // Wipes the prompt and the refused name from the row before asking again.
      ctx.at(8, 2, std::string(78, ' '));
    }
  }

  void ask_dry_run() {
    message_box(ctx, yearend::dry_run_prompt);
    ctx.at(9, 3, "DRY RUN ONLY (Y/N)");
    for (;;) {
      const FieldResult typed = ask_field(ctx, 9, 22, "Y", keys);
      if (edit::went_back(typed.code)) chain_to(ctx, "CAREMENU");
      const char c = answer_letter(typed.text);
      if (c == 'Y' || c == 'N') {
        dry = c == 'Y';
        return;
      }
      ctx.beep();
    }
  }

  // All four texts are read once and kept. The plan and the backup both come from these strings,
  // so the backup holds exactly what the close was worked out from. A file that gives no text
  // counts as empty.
  void read_files() {
    FileSystem& fs = ctx.files();
    items = fs.read_text(data(aropen_file_name)).value_or("");
    links = fs.read_text(arolink_file_name).value_or("");
    annex = fs.read_text(data(annex_file_name)).value_or("");
    // The close does not change the customer master; it is read for the names in the report and
    // for the backup.
    master = fs.read_text(data(customer_file_name)).value_or("");
  }

  bool folder_holds_close() {
    FileSystem& fs = ctx.files();
    const std::string kept = folder() + "\\";
    if (!fs.not_a_file(data(backup_root)) || !fs.not_a_file(folder())) return false;
    // The master is copied last: without it the backup never got whole. A backup of the
    // item file as it still is belongs to a close that never got through.
    if (!fs.exists(kept + aropen_file_name) || !fs.exists(kept + customer_file_name)) return false;
    // Equal items mean an earlier try stopped after its backup, so the folder may be written
    // again. If they differ, the folder holds the state before a finished close, which must not be
    // overwritten.
    return fs.read_text(kept + aropen_file_name).value_or("") != items;
  }

  // Releases the report, shows the text and waits for Enter before going to the menu. It can be
  // marked noreturn because chain_to does not come back.
  [[noreturn]] void leave(const std::string& text) {
    out.reset();
    draw();
    message_box(ctx, text);
    // Puts the cursor just behind the text: a text of 10 characters gives column 14.
    ctx.locate(23, 3 + static_cast<int>(text.size()) + 1);
    line_input(ctx, "", false);
    chain_to(ctx, "CAREMENU");
  }
  [[noreturn]] void leave_quietly() {
    out.reset();
    chain_to(ctx, "CAREMENU");
  }

  // ---- the report ----
  void line(const std::string& text) {
    // The pause comes before the line that would not fit: after 20 lines the 21st waits, clears
    // the page and becomes its first line. Printer and file output run on without pauses.
    if (output_kind == 'S' && lines >= screen_lines) {
      ctx.screen_out.line_end();
      line_input(ctx, "Press ENTER to continue ", false);
      cls();
    }
    print_items(*out, {text});
    ++lines;
  }
  void cls() {
    ctx.screen().clear();
    ctx.locate(1, 1);
    lines = 0;
  }

  std::string name_of(int record) const {
    // Records count from 1, so record 2 starts one record length into the file. A record that
    // would run past the end gives an empty name.
    const std::size_t at = static_cast<std::size_t>(record - 1) * customer::record_length;
    if (at + customer::record_length > master.size()) return "";
    return printable(customer::client_name.get(master.substr(at, customer::record_length)));
  }

  // Writes the same report for a dry run and a real close; only the title and the last line
  // differ. The channel is released at the end, before the close question is asked.
  void report() {
    out = StreamChannel::open(output_name, ctx.p, ctx.screen_out);
    if (output_kind == 'S') cls();
    char buf[160];
    std::snprintf(buf, sizeof buf, "YEAR-END CLOSE AT %s%s", closing_date.c_str(), dry ? "   " : "");
    line(std::string(buf) + (dry ? yearend::dry_run : ""));
    line("");
    line("CUST  NAME               REMOVED FOLDED OPENING BAL  DATED    KEPT     BALANCE");
    for (const auto& c : plan->customers) {
      // Left empty when nothing was folded; the fixed widths below then print blanks and the later
      // columns stay in place.
      char opening[32] = "", dated[16] = "";
      if (c.folded > 0) {
        std::snprintf(opening, sizeof opening, "%11.2f", c.folded_amount);
        std::snprintf(dated, sizeof dated, "%s", c.folded_date.c_str());
      }
      // The customer number is one less than the record number, so record 2 prints as 1. Names are
      // cut at 18 characters to hold the columns.
      std::snprintf(buf, sizeof buf, "%4d  %-18.18s %7d %6d %11s  %-8s %5d %11.2f", c.customer_record - 1,
                    name_of(c.customer_record).c_str(), c.removed, c.folded, opening, dated, c.kept,
                    c.balance);
      line(buf);
      if (c.balance_corrected) {
        std::snprintf(buf, sizeof buf, "      THE ANNEX SAID %.2f; THE CLOSE SETS IT TO THE ITEMS' %.2f",
                      c.annex_balance, c.balance);
        line(buf);
      }
    }
    line("");
    std::snprintf(buf, sizeof buf, "ITEMS BEFORE %d   ITEMS AFTER %d   FREE PLACES %d   CUSTOMERS CHANGED %d",
                  plan->items_before, plan->items_after, plan->free_places,
                  static_cast<int>(plan->customers.size()));
    line(buf);
    line(dry ? std::string(yearend::dry_run) : "BACKUP FOLDER " + folder());
    if (output_kind == 'P') print_items(*out, {std::string("\f"), semi});
    // Without this wait the next screen would wipe the last page before it could be read.
    if (output_kind == 'S') {
      ctx.screen_out.line_end();
      line_input(ctx, "Press ENTER when ready", false);
    }
    out.reset();
  }

  // ---- the close ----
  void close_the_year() {
    FileSystem& fs = ctx.files();
    fs.make_folder(data(backup_root));
    fs.make_folder(folder());
    const std::string to = folder() + "\\";
    fs.write_text(to + aropen_file_name, items);
    fs.write_text(to + arolink_file_name, links);
    fs.write_text(to + annex_file_name, annex);
    // Keep this write last: folder_holds_close() takes the master's presence as the sign of a
    // whole backup.
    fs.write_text(to + customer_file_name, master);
    // The order is fixed, as the writes below go by index: 0 items, 1 links, and 2 the annex,
    // present only when annex_changes is set. Each entry carries the new name, the final name, a
    // mark of the new content and the backup copy.
    std::vector<JournalRename> renames{
        {data(new_items), data(aropen_file_name), close_mark(plan->items), to + aropen_file_name},
        {new_links, arolink_file_name, close_mark(plan->links), to + arolink_file_name}};
    if (plan->annex_changes)
      renames.push_back(
          {data(new_annex), data(annex_file_name), close_mark(plan->annex), to + annex_file_name});
    const std::string journal = data(close_journal_name);
    try {
      fs.write_text(renames[0].from, plan->items);
      fs.write_text(renames[1].from, plan->links);
      if (plan->annex_changes) fs.write_text(renames[2].from, plan->annex);
      put_close_in_place(fs, journal, renames);
    } catch (const Failure&) {
      // Without the journal the old files are untouched: what was begun of the new ones
      // goes. With it, the next program to start finishes the renames.
      if (!fs.exists(journal))
        for (const auto& r : renames) try {
            // Each removal has its own try, so one that fails neither stops the next nor hides the
            // failure that led here.
            if (fs.exists(r.from)) fs.remove(r.from);
          } catch (const Failure&) {
          }
      throw;
    }
  }
};

}  // namespace

void yearend_main(Context& ctx) {
  // writes_data is set for every run, because whether it is dry is only known once the dialogue
  // has asked.
  run_dialogue<Yearend>(ctx, {.own_name = "YEAREND", .writes_data = true});
}

}  // namespace fd
