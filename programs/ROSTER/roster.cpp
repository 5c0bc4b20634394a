// ROSTER prints the customer master as lists, labels and cards. It only reads the
// customer files; a list goes to one output stream (screen, printer or a text file).
// Its failures are its own: any error shows its number and where it happened, and the
// program goes back to the menu program.
#include "programs/ROSTER/roster.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <source_location>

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
#include "programs/ROSTER/forms.h"
#include "programs/ROSTER/messages.h"
#include "records/customer.h"
#include "records/record_image.h"
#include "records/sort_files.h"

namespace fd {

namespace {

// The values are the menu's numbers and also index the heading tables in page_heading, so a change
// of order has to be made in all three places.
enum Form { list_names = 1, labels, rolodex, name_number, service_list, product_list };

// The list was left with Esc at the key check.
struct ListLeft {};

// Rounds to the nearest whole number and holds it within a million either way, so the cast to int
// is defined and the + 1 in ask_range cannot overflow.
int whole(double v) {
  v = std::nearbyint(v);
  return v > 1e6 ? 1000000 : v < -1e6 ? -1000000 : static_cast<int>(v);
}

char first_char(const std::string& answer, char empty_default) {
  return answer.empty() || answer[0] == ' ' ? empty_default : answer[0];
}

// One run of the program. one_list asks the questions, which fill the choices and open the files;
// customer_loop then reads the records and hands each one to the form chosen, which writes through
// out. close_files ends each list, so the next starts with nothing open. The key and closing hooks
// hold this object's address, so it has to stay where it was built.
struct Roster {
  Context& ctx;
  HotKeys keys{{edit::question, [this] { show_help(ctx); }}};
  int where = 0;  // the step shown when something fails

  int list_choice = 0;
  char output_kind = 'S';
  std::string output_name;
  bool to_console = false;  // the stream writes on the screen
  char use_sort_file = 'N';
  char card_size = 'L';
  // These are record numbers: customer 1 is record 2, as record 1 is the file's header.
  // customer_records is one past the last customer, so the starting values describe an empty
  // range.
  int first_record = 2, last_record = 1, customer_records = 2;
  // Lines used on the page, and also a signal: above 58 asks for a new page, and 66 or more tells
  // list_line to write its heading without a form feed first.
  int list_lines = 68;
  // One row of labels, built sideways: up to three labels are joined on each of the six lines
  // before anything is printed.
  std::array<std::string, 6> label_lines;
  int labels_in_row = 0;

  std::unique_ptr<Channel> out;
  std::optional<CustomerFiles> customers;
  // Master and annex, read whole when a list starts.
  std::optional<RecordImage> master, annex;
  std::optional<InputFields> sort_file;

  // Last, so it goes first: close_all no longer reaches the files once they go.
  CloseAllWork closing;

  explicit Roster(Context& c) : ctx(c), closing(ctx, [this] { close_files(); }) {}

  // The default argument is evaluated at the call, so where gets the caller's place in the source,
  // not this function's. A call therefore has to stand right at the step it is to name.
  void mark(std::source_location l = std::source_location::current()) { where = static_cast<int>(l.line()); }

  // Resetting an empty member does nothing, so this may run at any stage of the questions and more
  // than once.
  void close_files() {
    out.reset();
    master.reset();
    annex.reset();
    customers.reset();
    sort_file.reset();
  }

  void cls() {
    ctx.screen().clear();
    ctx.locate(1, 1);
  }

  bool screen_kind() const { return output_kind == 'S'; }

  // ---- output stream ----
  void put(std::initializer_list<PrintItem> items) { print_items(*out, items); }
  void put_using(std::string_view picture, std::initializer_list<PrintItem> items) {
    print_using(*out, picture, items);
  }
  // On the screen a form feed is a fresh page.
  void form_feed() {
    if (to_console)
      cls();
    else
      put({std::string("\f")});
  }

  // ---- menu ----
  void draw_menu() {
    draw_frame(ctx);
    if (ctx.settings.fg_colour != 7) ctx.colour(4, 15);
    ctx.at(3, 26, "C U S T O M E R   L I S T S");
    ctx.normal_colours();
    ctx.at(5, 35, "1- LIST NAMES");
    ctx.at(7, 35, "2- LABELS");
    ctx.at(9, 35, "3- ROLODEX CARDS");
    ctx.at(11, 35, "4- NAME/NUMBER list");
    ctx.at(13, 35, "5- SERVICE list");
    ctx.at(15, 35, "6- PRODUCT list");
  }

  // The field starts at 0, so accepting it as it stands leaves the program. The answer is rounded
  // first: 6.4 is choice 6, while 7 leaves.
  void ask_choice() {
    mark();
    message_box(ctx, roster::menu_prompt);
    ctx.at(17, 2, "ENTER SELECTION: ");
    list_choice = whole(text_to_number(ask_field(ctx, 17, 18, "0", keys, FieldKind::number).text));
    if (list_choice < 1 || list_choice > 6) exit_to_menu(ctx);
  }

  // False: back to the menu choice.
  bool ask_output() {
    mark();
    message_box(ctx, roster::output_prompt);
    ctx.at(18, 2, "ON (S)CREEN, (P)RINTER OR (F)ILE");
    const FieldResult typed = ask_field(ctx, 18, 36, "S", keys);
    if (edit::went_back(typed.code)) return false;
    // A field that was blanked out counts as P, though S is what it offers.
    output_kind = first_char(typed.text, 'P');
    if (output_kind == 'p') output_kind = 'P';
    char stream = output_kind == 's' ? 'S' : output_kind == 'f' ? 'F' : output_kind;
    if (stream == 'F') {
      output_name = ask_file_name();
    } else if (stream == 'P') {
      output_name = "LPT1:";
    } else if (stream == 'S') {
      output_name = "CONS:";
    } else {
      // No stream to open for any other letter.
      throw Failure(failure::bad_file_name, "no output for this letter");
    }
    // A new output starts at the top of a page: 68 brings the first heading of a list with no form
    // feed before it.
    list_lines = 68;
    mark();
    out = StreamChannel::open(output_name, ctx.p, ctx.screen_out);
    // The name opened, not the letter typed, decides whether a form feed clears the screen or is
    // written to the stream.
    to_console = output_name.size() == 5 && roster_upper(output_name) == "CONS:";
    return true;
  }

  // Shifts a to z only, so bytes outside plain ASCII keep their value.
  static std::string roster_upper(std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
  }

  // list_file_name gives an empty string for a name it refuses; the question is then repeated
  // until a name is accepted.
  std::string ask_file_name() {
    for (;;) {
      ctx.locate(18, 42);
      const std::string typed = line_input(ctx, "ENTER PRINT FILE NAME", false);
      std::string name = list_file_name(typed);
      if (!name.empty()) return name;
      ctx.beep();
      message_box(ctx, roster::bad_name);
      ctx.at(18, 42, std::string(38, ' '));
      // Row 19 is blanked from edge to edge, which takes the frame's sides with it, so both bars
      // are drawn again.
      ctx.at(19, 1, std::string(80, ' '));
      ctx.at(19, 1, "║"_cp437);
      ctx.at(19, 80, "║"_cp437);
    }
  }

  // False: back to the output question.
  bool ask_sorted() {
    mark();
    message_box(ctx, roster::sorted_prompt);
    ctx.at(19, 2, "DO YOU WANT TO PRINT A SORTED LIST");
    const FieldResult typed = ask_field(ctx, 19, 38, "N", keys);
    if (edit::went_back(typed.code)) return false;
    use_sort_file = first_char(typed.text, 'N');
    if (use_sort_file == 'y') use_sort_file = 'Y';
    mark();
    // The files are opened here because ask_range needs customer_records to limit its answers.
    // Coming back from the range question opens them afresh in place of the earlier ones.
    customers.emplace(open_customer_files(ctx));
    customer_records = customers->next_customer_record();
    // The whole file is the range until ask_range narrows it. With a sort file that question is
    // skipped and these values stand.
    first_record = 2;
    last_record = customer_records - 1;
    return true;
  }

  // False: back to the sorted question.
  bool ask_range() {
    for (;;) {
      mark();
      message_box(ctx, roster::lowest_prompt);
      ctx.at(20, 2, "Enter the LOWEST CUSTOMER NUMBER to print");
      const FieldResult lowest = ask_field(ctx, 20, 44, "1   ", keys, FieldKind::number);
      if (edit::went_back(lowest.code)) return false;
      // A customer's record is its number plus one, here and for the highest number below.
      first_record = whole(text_to_number(lowest.text)) + 1;
      ctx.screen_out.line_end();
      message_box(ctx, roster::highest_prompt);
      ctx.at(21, 2, "Enter the HIGHEST CUSTOMER NUMBER to print");
      const FieldResult highest = ask_field(ctx, 21, 49, "9999 ", keys, FieldKind::number);
      if (edit::went_back(highest.code)) continue;
      last_record = whole(text_to_number(highest.text)) + 1;
      break;
    }
    if (screen_kind()) cls();
    // The order of these limits matters. A negative highest number means the whole file; a highest
    // below the lowest becomes the lowest; the end of the file is applied last. With
    // customer_records at 101, a request for 150 to 200 gives records 151 to 100, and the loop
    // lists nobody.
    if (last_record < 1) last_record = customer_records - 1;
    if (first_record < 2) first_record = 2;
    if (first_record > last_record) last_record = first_record;
    if (last_record >= customer_records) last_record = customer_records - 1;
    return true;
  }

  void ask_sort_file() {
    mark();
    message_box(ctx, roster::sort_name_prompt);
    for (;;) {
      ctx.locate(19, 42);
      ctx.screen().show_cursor(true);
      const std::string answer = line_input(ctx, "ENTER SORTED FILE NAME ", false);
      if (answer == "END" || answer == "end") exit_to_menu(ctx);
      // The extension is added to whatever was typed, so the answer has to be the bare name.
      const std::string name = (answer.empty() ? std::string(default_sort_name) : answer) + ".SRT";
      // This message serves both a file that did not open and a name that caused a Failure; only a
      // cut file replaces it. When the open throws, sort_file is left empty and the name is asked
      // again.
      std::string refusal = roster::sort_file_missing(name);
      try {
        sort_file = open_sort_file(ctx.files(), name);
      } catch (const SortFileCut&) {
        refusal = sort_file_cut_message(name);
      } catch (const Failure&) {
        sort_file.reset();  // a name the file layer cannot use is not there either
      }
      if (sort_file) return;
      message_box(ctx, refusal);
      ctx.at(19, 42, std::string(38, ' '));
    }
  }

  void ask_card_size() {
    ctx.locate(9, 48);
    ctx.screen().show_cursor(true);
    char c = first_char(line_input(ctx, "(L)ARGE or (S)MALL CARDS", false), 'L');
    // Shifts lower case to capitals: s is 115, less 32 is 83, S. Any letter other than S then gets
    // the large card.
    if (static_cast<unsigned char>(c) > 92) c = static_cast<char>(c - 32);
    card_size = c;
  }

  int card_width() const { return card_size == 'S' ? 35 : 45; }

  // ---- form alignment ----
  void align_forms() {
    for (;;) {
      mark();
      if (screen_kind()) cls();
      const std::string rule = double_rule(30);
      ctx.at(5, 30, std::string("╔"_cp437) + rule + std::string("╗"_cp437));
      for (int row = 6; row <= 10; ++row)
        ctx.at(row, 30, std::string("║"_cp437) + std::string(30, ' ') + std::string("║"_cp437));
      ctx.at(11, 30, std::string("╚"_cp437) + rule + std::string("╝"_cp437));
      ctx.at(7, 35, "MOUNT FORMS IN PRINTER ");
      ctx.locate(8, 35);
      line_input(ctx, "Press ENTER when ready ", false);
      test_pattern();
      ctx.locate(10, 33);
      const std::string answer = line_input(ctx, "FORMS ALIGNED OK? (Y or N) ", false);
      // Only an answer beginning with N repeats the pattern; a plain Enter accepts the alignment.
      if (answer.empty() || (answer[0] != 'N' && answer[0] != 'n')) return;
    }
  }

  void test_pattern() {
    mark();
    if (list_choice == labels) {
      // 25 marks and a space make the 26 columns of a label, and three of them a full row. Five
      // such lines and a blank one are the six lines print_label_row writes.
      std::string group = std::string(25, 'x') + " ";
      for (int i = 0; i < 5; ++i) put({group + group + group});
      put({std::string()});
      return;
    }
    const std::string run(static_cast<std::size_t>(card_width()), 'X');
    put({"XXXX " + run});
    for (int i = 0; i < 3; ++i) put({"     " + run});
    put({std::string("     ########## ########  ########")});
    put({std::string("     TANK SIZE = #####   TAX STATE = ##")});
    for (int i = 0; i < 3; ++i) put({"     " + run});
    // Nine lines are printed above, so 4 or 9 blank ones make a card of 13 or 18 lines. card() has
    // to come to the same height.
    for (int i = 0; i < (card_size == 'S' ? 4 : 9); ++i) put({std::string(" ")});
  }

  // ---- the forms ----
  void page_heading() {
    // The empty entries stand for the forms that have no heading; list_line, the one caller,
    // serves choices 1, 5 and 6.
    static const char* titles[] = {"", "CUSTOMER LIST", "", "", "", "SERVICE LIST", "PRODUCT LIST"};
    static const char* columns[] = {
        "",
        " ID  NAME                         STREET                   CITY        PHONE",
        "",
        "",
        "",
        " ID  NAME                         STREET                  CITY        CONTRACT",
        " ID  NAME                         STREET                  CITY         PRODUCT"};
    const DateTime now = ctx.p.clock.now();
    char date[16], time[16];
    // The remainders bound the digits of each part, so both texts fit their 16 bytes.
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", now.month % 100, now.day % 100, now.year % 10000);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour % 100, now.minute % 100, now.second % 100);
    put({tab(30), std::string(titles[list_choice]), std::string(date), tab(61), std::string(time)});
    put({std::string(" ")});
    put({std::string(columns[list_choice])});
    put({std::string(79, '_')});
  }

  void list_line(int number, const std::string& c, const std::string& a) {
    // After a pause the counter is 60. Raising it to 66 skips the form feed below, as the screen
    // is cleared here, and still brings the heading. On paper 59 to 65 gives both.
    if (list_lines >= 18 && screen_kind()) {
      list_lines = 66;
      cls();
    }
    if (list_lines > 58 && list_lines < 66) form_feed();
    if (list_lines > 58) {
      page_heading();
      // Counting from 6, a printed page holds 53 customers before the counter passes 58; a screen
      // holds 12 before it reaches 18 and customers_listed pauses.
      list_lines = 6;
    }
    // A name starting with a space, a control byte or a code from ~ upwards is passed over. The
    // counter is not raised, so no gap is left, but a heading due has already been written.
    const unsigned char first = static_cast<unsigned char>(c[static_cast<std::size_t>(customer::client_name.offset)]);
    if (first <= ' ' || first >= '~') return;
    const std::string head = customer::client_name.get(c);
    const std::string street = customer::address_1.get(c);
    const std::string city = roster::city_line(c);
    if (list_choice == list_names)
      put_using("#### \\                 \\ \\                 \\ \\                  \\ \\          \\",
                {i16(number), head, street, city, customer::customer_id.get(c)});
    else if (list_choice == service_list)
      put_using("#### \\                 \\ \\                 \\ \\                  \\ \\          \\",
                {i16(number), head, street, city, annex::contract_expiry.get(a)});
    else
      put_using("#### \\                 \\ \\                 \\ \\                   \\ \\         \\",
                {i16(number), head, street, city, customer::fuel_type.get(c)});
    ++list_lines;
  }

  void name_number_line(int number, const std::string& c) {
    // The starting 68 is above 58 too, so this form opens with a form feed. Counting from 0 gives
    // 59 names to a page.
    if (list_lines > 58) {
      form_feed();
      list_lines = 0;
    }
    put_using("####  &", {i16(number), customer::client_name.get(c)});
    ++list_lines;
  }

  void add_label(const std::string& c) {
    // Each line of the label goes straight onto its row of labels, control bytes as spaces.
    std::size_t n = 0;
    // n moves down one line per call. Only the part just added is searched for control bytes,
    // since the labels to its left were done when they were added.
    auto add = [&](std::string_view text) {
      std::string& line = label_lines[n++];
      const std::size_t from = line.size();
      line += text;
      for (std::size_t i = from; i < line.size(); ++i)
        if (static_cast<unsigned char>(line[i]) < ' ') line[i] = ' ';
    };
    add(roster::label_name(c));
    add(customer::address_1.view(c).substr(0, 26));
    const std::string_view second = customer::address_2.view(c);
    const unsigned char f = static_cast<unsigned char>(second[0]);
    // Without a usable second address the city moves up a line, and the blank lines that fill the
    // label come at its foot.
    if (f > ' ' && f < '~') add(second.substr(0, 26));
    // The padding holds the column: a short or empty city line would otherwise pull the next label
    // to the left.
    add(fit(roster::label_city_line(c), 26));
    static const std::string blank(26, ' ');
    while (n < label_lines.size()) add(blank);
    if (++labels_in_row == 3) print_label_row();
  }

  // Clearing the lines and the count together starts the next row at its left edge.
  void print_label_row() {
    list_lines += 6;
    for (std::string& line : label_lines) {
      put({line});
      line.clear();
    }
    labels_in_row = 0;
  }

  void card(int number, const std::string& c, const std::string& a) {
    const std::size_t w = static_cast<std::size_t>(card_width());
    // The name loses its padding first, so the id follows it closely and is less often lost to the
    // cut at the card's width.
    put_using("#### &", {i16(number), (head_of(customer::client_name.get(c)) + customer::customer_id.get(c)).substr(0, w)});
    put_using("     &", {(head_of(customer::address_1.get(c)) + customer::phone_2.get(c)).substr(0, w)});
    list_lines += 2;
    const std::string second = customer::address_2.get(c);
    const bool has_second = static_cast<unsigned char>(second[0]) > ' ';
    if (has_second) {
      put_using("     &", {second});
      ++list_lines;
    }
    put_using("     &", {roster::city_line(c)});
    put_using("     & & &", {customer::customer_type.get(c), customer::fuel_type.get(c), annex::contract_expiry.get(a)});
    put_using("     TANK SIZE = #####   TAX STATE = &", {i16(customer::tank_size.get(c)), customer::tax_state.get(c)});
    list_lines += 3;
    put_using("     &", {customer::comments.get(c)});
    put_using("     &", {annex::comments_2.get(a)});
    put_using("     &", {annex::comments_3.get(a)});
    // A card without a second address gets a blank line here instead, so both kinds have the same
    // height.
    if (!has_second) {
      put({std::string(" ")});
      ++list_lines;
    }
    // One more blank line than the counter takes: a card is as high as the test
    // pattern (18 or 13 lines), so the stock stays aligned card after card.
    const int blank = card_size == 'S' ? 3 : 8;
    for (int i = 0; i <= blank; ++i) put({std::string(" ")});
    list_lines += blank;
  }

  // A text with its double space; a text filling its field keeps it all and gets one.
  static std::string head_of(const std::string& text) {
    // Equal sizes alone do not show that the double space is missing, as a text may end with it:
    // "AB  " stays as it is, while "ABCD" becomes "ABCD  ".
    std::string h = roster::through_double_space(text);
    return h.size() == text.size() && h.find("  ") == std::string::npos ? h + "  " : h;
  }

  // ---- the run over the customers ----
  // ---- printer output in pieces ----
  // A list to the printer is gathered into pieces of about 64 KiB, not a write a line. A
  // part the printer refuses ends the list as its own write's fault would have: at the
  // step it was printed in, with what came before it on paper and nothing after it.
  static constexpr std::size_t piece_size = 64 * 1024;

  // Null for the screen and for a text file, whose lines are then written without gathering.
  PrinterChannel* paper() { return screen_kind() ? nullptr : dynamic_cast<PrinterChannel*>(out.get()); }

  void send_piece(PrinterChannel& p) {
    // By the time a piece is sent, where may name a later step; it is set back to the refused
    // part's own before the fault is thrown.
    const Printer::PartsTaken taken = p.send_piece();
    if (!taken.fault) return;
    where = p.refused_tag();
    throw *taken.fault;
  }

  // What was gathered goes to the printer before the run waits or shows anything.
  void send_gathered_and_go_on() {
    PrinterChannel* p = paper();
    if (!p || !p->gathering()) return;
    send_piece(*p);
    // Gathering is started again so that the lines after the wait are sent in pieces too.
    p->gather(&where);
  }

  void key_check() {
    // With no key waiting the list runs on. A waiting key, even Esc, only pauses it; Esc at the
    // pause is what ends the list.
    if (ctx.keyboard().read_key(false).empty()) return;
    send_gathered_and_go_on();
    ctx.at(24, 1, "Press any key to continue, ESC to exit ");
    if (ctx.keyboard().read_key(true) == key::esc) throw ListLeft{};
    if (screen_kind()) cls();
  }

  void customer_loop() {
    PrinterChannel* p = paper();
    // The channel is given the address of where, so the step can be kept with what is printed.
    // ListLeft passes through the handler below as well, so lines gathered before Esc still reach
    // the paper.
    if (p) p->gather(&where);
    try {
      customers_listed();
      if (p) send_piece(*p);
    } catch (...) {
      // What came before a failure is printed first; a fault in it is the failure shown.
      if (p && p->gathering()) send_piece(*p);
      throw;
    }
  }

  void customers_listed() {
    mark();
    master.emplace(customers->master());
    annex.emplace(customers->annex());
    // With a sort file the counter only limits how many entries are read: for customer_records at
    // 101 that is 99, from 2 to 100. The record listed comes from the entry, and the file's end
    // stops the loop sooner.
    for (int counter = first_record; counter <= last_record; ++counter) {
      mark();
      if (PrinterChannel* p = paper(); p && p->gathered() >= piece_size) send_gathered_and_go_on();
      key_check();
      int r = counter;
      if (sort_file) {
        std::optional<int> entry = read_sort_entry(*sort_file);
        if (!entry) break;
        r = *entry;
        // An entry outside the file (the header, or past its end) names no customer.
        if (r < 2 || r >= customer_records) continue;
      }
      mark();
      const std::string c = master->record(r);
      const std::string a = annex->record(r);
      const int number = customer_number(r);
      switch (list_choice) {
        case list_names:
        case service_list:
        case product_list:
          list_line(number, c, a);
          break;
        case name_number:
          name_number_line(number, c);
          break;
        case labels:
          add_label(c);
          break;
        default:
          card(number, c, a);
          break;
      }
      // The upper limit keeps the starting 68 from causing a pause before a page has begun.
      // Setting 60 afterwards makes the next list line start a new page.
      if (list_lines >= 18 && list_lines < 66 && screen_kind()) {
        ctx.locate(23, 2);
        ctx.screen().show_cursor(true);
        line_input(ctx, "Press ENTER to continue", false);
        list_lines = 60;
        cls();
      }
    }
    mark();
    // A last row of one or two labels has not been printed by add_label.
    if (labels_in_row > 0) print_label_row();
    if (screen_kind()) {
      ctx.locate(23, 2);
      // Holds the last screen until Enter, since one_list returns from here to a freshly drawn
      // menu.
      line_input(ctx, "Press ENTER to continue ", false);
    } else {
      form_feed();
    }
  }

  // One pass from the menu to the end of a list.
  void one_list() {
    draw_menu();
    // Each question names the stage that follows, and a false answer leads one stage back. The
    // sort file, card size and alignment questions come after the loop and so have no way back.
    enum Stage { choice, output, sorted, range, go } stage = choice;
    while (stage != go) {
      switch (stage) {
        case choice:
          ask_choice();
          stage = output;
          break;
        case output:
          stage = ask_output() ? sorted : choice;
          break;
        case sorted:
          if (!ask_sorted()) {
            // The output question opens a new stream, so the present one and any customer files
            // opened on an earlier pass are closed first.
            close_files();
            stage = output;
          } else {
            stage = use_sort_file == 'Y' ? go : range;
          }
          break;
        case range:
          stage = ask_range() ? go : sorted;
          break;
        case go:
          break;
      }
    }
    if (use_sort_file == 'Y') ask_sort_file();
    if (list_choice == rolodex) ask_card_size();
    if (screen_kind()) cls();
    if (list_choice == labels || list_choice == rolodex) align_forms();
    // A list left with Esc can leave a part-filled row behind; without this its labels would
    // appear in the next list.
    labels_in_row = 0;
    for (std::string& l : label_lines) l.clear();
    try {
      customer_loop();
    } catch (const ListLeft&) {
    }
    close_files();
  }

  [[noreturn]] void report_failure(int number) {
    // The files go first, and where keeps its value because close_files does not mark a step. The
    // failure's number and step stay on show until Enter.
    close_files();
    message_box(ctx);
    ctx.print({dbl(number), " AT ", dbl(where), semi});
    line_input(ctx, "");
    exit_to_menu(ctx);
  }

  void run() {
    if (!customer_master_exists(ctx)) {
      // Nothing is created: a run in the wrong directory must not leave empty files.
      message_box(ctx, no_customer_file_message(ctx));
      ctx.keyboard().hold(last_message_hold_ms);
      exit_to_menu(ctx);
    }
    // The loop has no end of its own: the program leaves through exit_to_menu, from a question or
    // after a failure.
    for (;;) {
      try {
        one_list();
      } catch (const Failure& f) {
        report_failure(f.number);
      }
    }
  }
};

}  // namespace

void roster_main(Context& ctx) {
  run_dialogue<Roster>(ctx, {.own_name = "ROSTER"});
}

}  // namespace fd
