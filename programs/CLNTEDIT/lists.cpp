// The customer lists: the viewer behind Ctrl+A, Ctrl+N and Ctrl+L, and the listing of
// the second menu choice.
#include <string>

#include "common/help.h"
#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "common/trap.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "programs/CLNTEDIT/messages.h"
#include "programs/CLNTEDIT/screens.h"
#include "records/links.h"
#include "records/sort_files.h"

namespace fd::clntedit {

// Draws customers as framed pages or as a listing on paper or screen, working on record numbers
// that come from counting up, from a link file or from a sort file. Record 1 of the customer file
// is its header, so customers run from 2 up to, but not including, the next free number, and
// numbers outside that range are passed over. The function here opens the file for the listing,
// which must not touch its records before this has returned true; on a refusal it returns false
// and leaves `files` as it was. The framed viewer is instead handed files already open.
bool open_or_start_customer_file(Context& ctx, std::optional<CustomerFiles>& files) {
  if (!customer_master_exists(ctx)) {
    message_box(ctx, no_customer_file_message(ctx));
    ctx.locate(12, 2);
    const std::string answer = line_input(ctx, new_file_question);
    if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) return false;
  }
  files.emplace(open_customer_files(ctx));
  // A next record of 1 means that not even the header is there. It is written with 2 as the next
  // free number, so a new file holds no customers and the loops from 2 end at once.
  if (files->next_customer_record() == 1) files->master().write(1, customer_header_record(2));
  return true;
}

// `on_screen` may be null. When given, it must be a separate copy and not `files.record()` itself,
// because each customer read on the way replaces that buffer. The buffer is left holding the last
// customer listed.
void list_customers(Context& ctx, CustomerFiles& files, ListMode mode, int next_free,
                    const std::string* on_screen) {
  ScreenSave covered(ctx);
  std::optional<DataFile> link;
  LinkKind kind = LinkKind::Name;
  if (mode == ListMode::names)
    link.emplace(ctx.files(), ctx.settings.data_drive + cusname_file_name, name_link::record_length);
  if (mode == ListMode::ids) {
    kind = LinkKind::Id;
    link.emplace(ctx.files(), ctx.settings.data_drive + custid_file_name, id_link::record_length);
  }
  // The link lists run to the end of their file: duplicates and sentinels make it
  // longer than the customer file.
  const int end = link ? link->records() + 1 : next_free;
  // Without a link file `kind` is still Name, but the format goes unused, since the only read of
  // it is under `if (link)`.
  const LinkFormat f = link_format(kind);
  int p = 2;
  int last_shown = 0;
  for (;;) {
    framed_page_top(ctx);
    int row = 4;
    // Rows 4 to 17 give a page at most 14 customers. Entries passed over move `p` but not `row`,
    // so they leave no gaps, and `p` carries on across pages.
    while (row < 18 && p < end) {
      int r = p;
      if (link) {
        link->read(p);
        r = Int16Field{f.record_offset}.get(link->buffer());
      }
      // Only neighbouring duplicates are dropped: entries 5, 5, 7 list 5 once, while 5, 7, 5 would
      // list it twice.
      if (r > 1 && r < next_free && (!link || r != last_shown)) {
        // The customer being edited is listed from the caller's copy, not from the file, so the
        // list agrees with the form.
        if (on_screen && r == ctx.current_record)
          files.record() = *on_screen;
        else
          files.master().read(r);
        const std::string& c = files.record();
        const std::string name = blank_nuls(customer::client_name.get(c));
        const std::string name_and_address = used_part(name) + " " + customer::address_1.get(c);
        ctx.locate(row, 10);
        if (mode == ListMode::names) {
          // The number shown is one below the record number, as the header takes record 1: record
          // 2 is listed as 1.
          ctx.print_using(" ║ #### \\                                                   \\ ║ "_cp437,
                          {i16(r - 1), name_and_address, semi});
        } else if (mode == ListMode::ids) {
          ctx.print_using(" ║ #### \\          \\ \\                                      \\ ║ "_cp437,
                          {i16(r - 1), blank_nuls(customer::customer_id.get(c)), name_and_address, semi});
        } else {
          ctx.print_using(" ║ #### \\                                                \\    ║ "_cp437,
                          {i16(r - 1), name, semi});
        }
        last_shown = r;
        ++row;
      }
      ++p;
    }
    if (p >= end) {
      framed_page_last(ctx, row);
      return;
    }
    if (!framed_page_next(ctx)) return;
  }
}

namespace {

// run() asks the questions, opens the files and picks the records; show() puts out one customer.
// show() relies on `files`, `output_choice` and `to_printer` being set first.
struct Listing {
  Context& ctx;
  std::optional<CustomerFiles> files;
  std::string output_choice;
  bool to_printer = false;
  int lines_on_screen = 0;

  explicit Listing(Context& c) : ctx(c) {}

  void print_line(std::string_view picture, std::initializer_list<PrintItem> items) {
    step(ctx, [&] { print_using(ctx.printer_out, picture, items); });
  }

  void printer_text(const std::string& text) {
    step(ctx, [&] { ctx.printer_out.write_text(text); });
  }

  // Trailing blanks, NULs and other control bytes are cut from the city, so "AB   " and state "NH"
  // give "AB NH" before the zip. The unsigned comparison keeps characters above 127 from counting
  // as negative and being cut too.
  std::string city_line(const std::string& c) {
    std::string city = customer::city.get(c);
    std::size_t end = city.size();
    while (end > 0 && static_cast<unsigned char>(city[end - 1]) <= ' ') --end;
    return city.substr(0, end) + " " + customer::state.get(c) + " " + customer::zip.get(c);
  }

  // False when Esc at a pause ends the listing.
  bool show(int r) {
    step(ctx, [&] { files->read_customer(r); });
    const std::string& c = files->record();
    const std::string name = customer::client_name.get(c);
    const std::string address = customer::address_1.get(c);
    const std::string id = blank_nuls(customer::customer_id.get(c));
    const std::string rest = used_part(customer::comments.get(c)) + "  " + customer::fuel_type.get(c);
    if (to_printer) {
      print_line("#### \\                      \\ \\                      \\ \\                     \\",
                 {i16(r - 1), name, address, city_line(c)});
      print_line("     & & & &", {id, customer::phone_2.get(c), customer::customer_type.get(c), rest});
      step(ctx, [&] { ctx.printer_out.line_end(); });
      return true;
    }
    ctx.print_using("#### \\                    \\ \\                      \\ \\                       \\",
                    {i16(r - 1), name, address, city_line(c)});
    ctx.print_using("     & & & &", {id, customer::phone_2.get(c), customer::customer_type.get(c), rest});
    ctx.print({});
    lines_on_screen += 3;
    // Each customer counts as three lines, so answer "S" pauses after every seventh (7 x 3 = 21).
    // Any other answer that reaches the screen branch pauses after each customer.
    if (lines_on_screen >= 21 || output_choice != "S") {
      ctx.print({"Press any key to continue, Esc to EXIT", semi});
      if (ctx.keyboard().read_key(true) == "\x1b") return false;
      ctx.screen().clear();
      ctx.locate(1, 1);
      lines_on_screen = 0;
    }
    return true;
  }

  void run() {
    ctx.locate(12, 2);
    output_choice = line_input(ctx, "ON PRINTER OR SCREEN");
    to_printer = !output_choice.empty() && (output_choice[0] == 'P' || output_choice[0] == 'p');
    if (to_printer) {
      ctx.locate(14, 2);
      const std::string skip = line_input(ctx, "DO YOU WANT TO SKIP TO TOP OF FORM");
      // Only an answer starting with N keeps the paper where it is; an empty one also sends the
      // form feed.
      if (!skip.empty() && (skip[0] == 'N' || skip[0] == 'n')) {
        step(ctx, [&] { print_items(ctx.printer_out, {" "}); });
      } else {
        printer_text("\f");
      }
    }
    ctx.locate(16, 2);
    const std::string sorted_choice = line_input(ctx, "DO YOU WANT TO PRINT A SORTED LIST");
    if (!open_or_start_customer_file(ctx, files)) return;
    const int next_free = files->next_customer_record();
    std::optional<InputFields> sort_file;
    if (!sorted_choice.empty() && sorted_choice[0] == 'Y') {
      ctx.locate(17, 2);
      std::string name = line_input(ctx, "ENTER SORTED FILE NAME ");
      // The extension is added after the default is filled in, so `default_sort_name` has to come
      // without one.
      if (name.empty()) name = default_sort_name;
      name += ".SRT";
      try {
        sort_file = open_sort_file(ctx.files(), name);
      } catch (const SortFileCut&) {
        message_box(ctx, sort_file_cut_message(name));
        line_input(ctx, " ", false);
        return;
      } catch (const Failure&) {
        sort_file.reset();  // a name the file layer cannot use names no sort file either
      }
      if (!sort_file) {
        message_box(ctx, sort_file_missing(name));
        line_input(ctx, " ", false);
        return;
      }
    }
    ctx.screen().clear();
    ctx.locate(1, 1);
    lines_on_screen = 0;
    // `k` is the record number only when there is no sort file. With one it just limits the
    // entries read: a next free number of 5 allows three at most.
    for (int k = 2; k < next_free; ++k) {
      int r = k;
      if (sort_file) {
        std::optional<int> entry = read_sort_entry(*sort_file);
        // A sort file that runs out early ends the listing normally, through the closing steps
        // below.
        if (!entry) break;
        r = *entry;
        // The header and records past the last customer are not customers.
        if (r < 2 || r >= next_free) continue;
      }
      // Esc skips those closing steps. Only the screen branch can return false.
      if (!show(r)) return;
    }
    // Holds the last customers on the screen until ENTER, as the clear that follows would wipe
    // them at once.
    if (output_choice == "S") {
      line_input(ctx, "Press ENTER when ready ", false);
      ctx.screen().clear();
    }
    if (output_choice == "P") printer_text("\f");
  }
};

}  // namespace

void customer_listing(Context& ctx) {
  Listing listing(ctx);
  listing.run();
}

}  // namespace fd::clntedit
