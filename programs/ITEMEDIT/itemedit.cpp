// ITEMEDIT repairs a customer's ledger: it lists the customer's open items with their
// totals, changes any field of any item in place, deletes an item when "KILL" is typed
// over its ticket, adds items at the end, and shows or sets the next free item record
// ("LIMIT"). Every write goes through the shared posting, so the customer's open
// balance stays the sum of the totals of the items.
#include "programs/ITEMEDIT/itemedit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/dates.h"
#include "common/editor.h"
#include "common/help.h"
#include "common/input_line.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "lookup/namrtn.h"
#include "lookup/posting.h"
#include "programs/ITEMEDIT/line_text.h"
#include "programs/ITEMEDIT/messages.h"
#include "programs/ITEMEDIT/pop_ups.h"
#include "records/fields.h"
#include "records/number.h"
#include "records/open_items.h"

namespace fd {

namespace {

constexpr int first_row = 6;
constexpr int last_row = 21;

bool begins(const std::string& text, const char* upper, const char* lower) {
  const std::size_t n = std::strlen(upper);
  return text.compare(0, n, upper) == 0 || text.compare(0, n, lower) == 0;
}

bool killed(const std::string& item) {
  return begins(item::ticket.get(item), "KILL", "kill");
}

char raw_type(const std::string& item) {
  return item[20];
}

bool is_load(const std::string& item) {
  return raw_type(item) == 'L' || raw_type(item) == 'l';
}

// What an item adds to the customer's balance, as the ageing run counts it: nothing once
// it is killed, and nothing for a truck load, which no reader counts.
double counted_total(const std::string& item) {
  if (killed(item) || is_load(item)) return 0;
  return balance_total(item);
}

// The values of the line being edited, as the screen has them.
struct LineValues {
  std::string ticket;
  std::string truck;
  double amount = 0;  // as stored: widened from the single it was typed as
  float state_tax = 0;
  float diesel_tax = 0;
  float gallons = 0;
  float price = 0;
  float cost = 0;
};

LineValues values_of(const std::string& item) {
  LineValues v;
  v.ticket = item::ticket.get(item);
  v.truck = item::truck.get(item);
  v.amount = item::amount.get(item);
  v.state_tax = static_cast<float>(item::state_tax.get(item));
  v.diesel_tax = static_cast<float>(item::diesel_tax.get(item));
  v.gallons = static_cast<float>(item::gallons.get(item));
  v.price = static_cast<float>(item::price_per_gal.get(item));
  v.cost = static_cast<float>(item::cost_per_gal.get(item));
  return v;
}

struct ItemEdit {
  Context& ctx;
  CustomerFiles customers;
  OpenItemFiles items;
  Posting posting;
  HotKeys keys;

  int customer = 0;  // record of the customer being edited
  ItemLinks links;
  double running_total = 0;
  float gallon_total = 0;

  // The page on screen: each slot shown and its row (a load shares its row with the
  // item after it). `free_row` is the row after the last one used; when no slot follows
  // the page (`ran_out`) the new line goes there, with the totals under it.
  struct Placed {
    int slot;
    int row;
  };
  std::vector<Placed> page;
  int page_start = 1;
  int free_row = first_row;
  bool ran_out = true;

  int slot = 1;  // the line being edited
  int row = first_row;
  std::string record;     // its item record, as it will be written
  std::string last_read;  // the item read last: a new line's type, date and truck
  LineValues line;
  std::string pending;  // a refusal shown in place of the ticket prompt

  explicit ItemEdit(Context& c)
      : ctx(c),
        customers(open_customer_files(c)),
        // The link file where ticket and route entry keep it (the current directory):
        // one AROLINK.QZD for every program, whatever the data drive.
        items(c.files(), c.data_drive + aropen_file_name, arolink_file_name),
        posting(customers, items) {
    items.ensure_header();
    keys = HotKeys{{edit::question, [this] { show_help(ctx); }},
                   {edit::ctrl('O'), [this] { itemedit::pop_ups().order(ctx); }},
                   {edit::ctrl('P'), [this] { itemedit::pop_ups().tools(ctx); }}};
  }

  int limit() const { return items.next_item(); }
  bool usable(int k) const { return k >= 1 && k <= links.last_slot && usable_item_slot(links.item_slots[k], limit()); }
  int end_slot() const { return links.last_slot + 1; }
  bool is_new_line() const { return !usable(slot); }

  std::string read_item(int k) {
    last_read = items.read_item(links.item_slots[k]);
    return last_read;
  }

  // --- The customer prompt -------------------------------------------------------

  void draw_title() {
    draw_frame(ctx);
    ctx.at(4, 18, "C U S T O M E R   D E T A I L   E D I T ");
    ctx.locate(2, 2);
    ctx.print_using("######", {dbl(limit() - 1), semi});
  }

  void limit_command() {
    ctx.at(11, 2, std::string(78, ' '));  // the last LIMIT's answer
    ctx.at(11, 2, "LIMIT = ");
    ctx.print({dbl(limit()), semi});
    std::string answer = line_input(ctx, " ENTER NEW LIMIT or ENTER ", false);
    if (answer.size() >= 2) {
      const double asked = std::nearbyint(text_to_number(answer));
      const int file_end = std::max(item::first_record, items.items().next_record());
      // Below the file's end new items would overwrite old ones; above it the records
      // between would be blank and the file grows towards its last record at once.
      if (asked > item::last_record + 1) {
        ctx.beep();
        message_box(ctx, itemedit::limit_too_high);
      } else if (asked != file_end) {
        ctx.beep();
        message_box(ctx, itemedit::limit_not_end(dbl(asked), file_end));
      } else {
        items.set_next_item(static_cast<int>(asked));
      }
    }
    step(ctx, [&] { items.write_next_item(); });
  }

  // The record the answer names, 0 when none: an ID, "*" and an address, a number, a name.
  int find_customer(const std::string& text) {
    LookupVars v;
    v.customer_handle = &customers;
    v.hot_keys = keys;
    v.search_key = text;
    find_by_id(ctx, v);
    if (v.found_record > 0) return v.found_record;
    int record = 0;
    if (text[0] == '*') {
      ScreenSave saved(ctx);
      v.search_key = text.substr(1);
      v.link_file = cusaddr_file_name;
      find_by_prefix(ctx, v);
      record = v.picked_record;
    }
    if (record == 0) {
      const double value = std::nearbyint(text_to_number(text) + 1);
      record = value > 99999 ? 99999 : value < 0 ? 0 : static_cast<int>(value);
    }
    if (record < 2) {
      ScreenSave saved(ctx);
      v.search_key = text;
      v.link_file = cusname_file_name;
      find_by_prefix(ctx, v);
      record = v.picked_record;
    }
    return record;
  }

  void choose_customer() {
    draw_title();
    for (;;) {
      ctx.at(9, 2, "ENTER CUSTOMER #,*ADDRESS ,PHONE #, NAME or 0 to EXIT");
      ask_field(ctx, 9, 57, std::string(12, ' '), keys);
      if (ctx.edit_text.compare(0, 2, "  ") == 0) continue;
      const std::string text = used_part(ctx.edit_text);
      if (text.compare(0, 5, "LIMIT") == 0) {
        limit_command();
        continue;
      }
      if (begins(text, "END", "end") || text[0] == '0') exit_to_menu(ctx);
      const int found = find_customer(text);
      if (found == 0) continue;
      if (found >= customers.next_customer_record()) {
        ctx.beep();
        message_box(ctx, itemedit::no_such_customer(customer_number(found)));
        continue;
      }
      customer = found;
      return;
    }
  }

  // --- The customer's screen -------------------------------------------------------

  void clear_row(int r) { ctx.at(r, 1, std::string(77, ' ')); }

  void show_heading() {
    ctx.normal_colours();
    ctx.screen().clear();
    const std::string& c = customers.record();
    const std::string id = blank_nuls(customer::customer_id.get(c));
    ctx.at(1, 3, customer::client_name.get(c));
    ctx.at(1, 50, id);
    ctx.print({i16(customer_number(customer)), semi});
    ctx.at(2, 3, customer::address_1.get(c));
    ctx.at(2, 50, "LAST PAY  " + customer::last_paid.get(c));
    std::string city = customer::city.get(c);
    city.erase(city.find_last_not_of(' ') + 1);
    ctx.at(3, 3, city + " " + customer::state.get(c) + " " + customer::zip.get(c));
    ctx.at(3, 50, "LAST SALE " + customer::last_delivery.get(c));
    ctx.at(4, 3, customer::comments.get(c) + "  " + customer::fuel_type.get(c));
    ctx.at(5, 1, "TIC#/CHK TYPE        DATE TRK   AMOUNT    TAX  D- TAX GALLONS  PRICE  COST");
  }

  // The running total and the gallon total of the listed items (killed items and
  // loads not counted), the running total kept to the cent.
  void count_totals() {
    running_total = 0;
    gallon_total = 0;
    for (int k = 1; k <= links.last_slot; ++k) {
      if (!usable(k)) continue;
      std::string it = items.read_item(links.item_slots[k]);
      if (killed(it) || is_load(it)) continue;
      double amount = item::amount.get(it);
      float taxes = 0, gallons = 0;
      if (is_payment(it)) {
        amount = -amount;
      } else {
        taxes = static_cast<float>(item::state_tax.get(it)) + static_cast<float>(item::diesel_tax.get(it));
        gallons = static_cast<float>(item::gallons.get(it));
      }
      running_total = round_cents(running_total + taxes + round_cents(amount));
      gallon_total += gallons;
    }
  }

  void show_item(int r, const std::string& it) {
    clear_row(r);
    const std::string date = item::item_date.get(it);
    if (static_cast<unsigned char>(date[0]) <= ' ') return;
    char type = item_type_of(it);
    if (type == 'A') type = 'I';
    const bool payment = is_payment(it);
    std::string ticket = item::ticket.get(it);
    if (payment && (static_cast<unsigned char>(ticket[0]) < ' ' || ticket.find_first_not_of(' ') == std::string::npos))
      ticket = "CASH    ";
    ctx.at(r, 1, ticket + " " + std::string(1, type));
    ctx.at(r, 19, date);
    const LineValues v = values_of(it);
    const float zero = 0;
    ctx.locate(r, 27);
    ctx.print_using(itemedit::line_picture,
                    {item::truck.get(it), dbl(payment ? -item::amount.get(it) : item::amount.get(it)),
                     sng(payment ? zero : v.state_tax), sng(payment ? zero : v.diesel_tax),
                     sng(payment ? zero : v.gallons), sng(payment ? zero : v.price), sng(payment ? zero : v.cost),
                     semi});
  }

  // The empty row of the new line at `r`, the rule and the totals under it (when they
  // fit above the message box).
  void show_totals_below(int r) {
    for (int k = r; k <= last_row; ++k) clear_row(k);
    if (r + 2 > last_row) return;
    ctx.at(r + 1, 27, "============");
    ctx.locate(r + 2, 27);
    ctx.print_using(itemedit::totals_picture, {dbl(running_total), sng(gallon_total), semi});
  }

  // Shows the items of the slots from `start` on the rows from `from_row`; the page's
  // rows above it stay as they are.
  void lay_out(int start, int from_row) {
    std::erase_if(page, [&](const Placed& p) { return p.row >= from_row; });
    int r = from_row;
    int k = start;
    for (; r <= last_row && k <= links.last_slot; ++k) {
      if (!usable(k)) continue;
      std::string it = read_item(k);
      page.push_back({k, r});
      if (killed(it)) {
        clear_row(r++);
      } else {
        show_item(r, it);
        if (!is_load(it)) ++r;
      }
    }
    ran_out = true;
    for (; k <= links.last_slot; ++k)
      if (usable(k)) ran_out = false;
    free_row = r;
    if (ran_out)
      show_totals_below(r);
    else
      for (; r <= last_row; ++r) clear_row(r);
  }

  // A new page from `start`; editing goes on at the last item shown, or on the new line.
  void show_page(int start) {
    page.clear();
    page_start = std::max(1, start);
    lay_out(page_start, first_row);
    go_to_last_shown();
  }

  void go_to_last_shown() {
    if (page.empty()) {
      slot = end_slot();
      row = free_row;
    } else {
      slot = page.back().slot;
      row = page.back().row;
    }
  }

  int page_first() const { return page.empty() ? page_start : page.front().slot; }
  int page_last() const { return page.empty() ? page_start - 1 : page.back().slot; }

  // The row of `k` on the page on screen, 0 when it is not on it.
  int row_of(int k) const {
    for (const Placed& p : page)
      if (p.slot == k) return p.row;
    if (k == end_slot() && ran_out && free_row <= last_row) return free_row;
    return 0;
  }

  int next_slot(int k) const {
    for (int j = k + 1; j <= links.last_slot; ++j)
      if (usable(j)) return j;
    return end_slot();
  }

  int previous_slot(int k) const {
    for (int j = std::min(k, end_slot()) - 1; j >= 1; --j)
      if (usable(j)) return j;
    return 0;
  }

  void page_up() { show_page(std::max(1, page_first() - 15)); }
  void page_down() { show_page(page_last() + 1); }

  // The next item (or the new line after the last one); past the page's end the page
  // that begins with it.
  void go_down() {
    if (is_new_line()) return;
    const int next = next_slot(slot);
    if (int r = row_of(next)) {
      slot = next;
      row = r;
      return;
    }
    page.clear();
    page_start = next;
    lay_out(next, first_row);
    slot = next;
    row = first_row;
  }

  void go_up() {
    const int previous = previous_slot(slot);
    if (previous == 0) return;
    if (int r = row_of(previous)) {
      slot = previous;
      row = r;
      return;
    }
    page_up();
    if (int r = row_of(previous)) {
      slot = previous;
      row = r;
      return;
    }
    show_page(previous);
    slot = previous;
    row = first_row;
  }

  // --- Editing a line ------------------------------------------------------------

  void load_line() {
    if (!is_new_line()) {
      record = read_item(slot);
      line = values_of(record);
      return;
    }
    record = new_item_record();
    item::item_type.set(record, item::item_type.get(last_read));
    item::item_date.set(record, item::item_date.get(last_read));
    line = LineValues{};
    line.truck = item::truck.get(last_read);
    clear_row(row);
  }

  bool payment_line() const { return is_payment(record); }

  // One field of the line after the ticket (0 type ... 8 cost); returns the editor's
  // code. A number field left as it was offered keeps the value it had, so passing
  // through a line changes nothing (the offered text is cut to the field).
  int ask(int field) {
    auto money = [](float v, std::size_t w) { return itemedit::money_text(sng(v), w); };
    auto number = [](float v) { return itemedit::number_text(sng(v), 6); };
    auto take = [&](int col, const std::string& offered, float& value) {
      const int code = ask_field(ctx, row, col, offered, keys, FieldKind::number);
      if (ctx.edit_text != offered) value = static_cast<float>(text_to_number(ctx.edit_text));
      return code;
    };
    switch (field) {
      case 0: {
        message_box(ctx, itemedit::type_prompt);
        const int code = ask_field(ctx, row, 10, item::item_type.get(record), keys);
        // A payment or a load typed in lower case is stored upper case: every other
        // reader knows them only so, and the balance must count them as this screen does.
        std::string type = ctx.edit_text.substr(0, 1);
        if (type == "p" || type == "l") type[0] = static_cast<char>(type[0] - 32);
        item::item_type.set(record, type);
        return code;
      }
      case 1: {
        // Only a real date is stored; a refused one is asked again under its message.
        std::string offered = item::item_date.get(record);
        bool refused = false;
        for (;;) {
          if (!refused) message_box(ctx, itemedit::date_prompt);
          const int code = ask_field(ctx, row, 19, offered, keys);
          const std::string typed = ctx.edit_text;
          if (code < edit::right_out) {
            // Going back keeps a real date typed, and drops anything else unannounced.
            const std::string d = normalised_date(typed);
            if (is_calendar_date(d)) item::item_date.set(record, d);
            return code;
          }
          if (check_entry_date(ctx)) {
            item::item_date.set(record, ctx.edit_text);
            ctx.at(row, 19, ctx.edit_text);
            return code;
          }
          offered = fit(typed, 8);
          refused = true;
        }
      }
      case 2: {
        message_box(ctx, itemedit::truck_prompt);
        const int code = ask_field(ctx, row, 27, fit(line.truck, 2), keys);
        line.truck = ctx.edit_text;
        return code;
      }
      case 3: {
        // A payment is listed negative but offered, and kept, as the sum paid.
        float typed = static_cast<float>(line.amount);
        const std::string offered = money(typed, 10);
        const int code = take(33, offered, typed);
        if (ctx.edit_text != offered) line.amount = typed;
        return code;
      }
      case 4: return take(41, money(line.state_tax, 8), line.state_tax);
      case 5: return take(50, money(line.diesel_tax, 8), line.diesel_tax);
      case 6: return take(58, number(line.gallons), line.gallons);
      case 7: return take(64, number(line.price), line.price);
      default: return take(72, number(line.cost), line.cost);
    }
  }

  // The fields after the ticket; false when the user went back to the ticket.
  bool ask_fields() {
    int field = 0;
    for (;;) {
      const int last = payment_line() ? 3 : 8;
      if (field > last) return true;
      if (ask(field) < edit::right_out) {
        if (field == 0) return false;
        --field;
      } else {
        ++field;
      }
    }
  }

  void fill_record() {
    const bool payment = payment_line();
    if (payment) line.state_tax = line.diesel_tax = line.gallons = line.price = line.cost = 0;
    item::customer_rec.set(record, customer);
    item::ticket.set(record, line.ticket);
    item::state_tax.set(record, line.state_tax);
    if (static_cast<unsigned char>(raw_type(record)) <= ' ') item::item_type.set(record, "I");
    item::gallons.set(record, line.gallons);
    item::price_per_gal.set(record, line.price);
    item::diesel_tax.set(record, line.diesel_tax);
    item::amount.set(record, line.amount);
    item::cost_per_gal.set(record, line.cost);
    item::truck.set(record, line.truck);
  }

  CustomerChange balance_change() const {
    CustomerChange c;
    c.customer_record = customer;
    return c;
  }

  // Inside a step: the customer's balance alone.
  void move_balance(double by) {
    if (by != 0) posting.update_customer(balance_change(), by);
  }

  // Saves the line; false when the posting was refused (nothing written).
  bool save_line() {
    fill_record();
    if (!is_new_line()) {
      const int number = links.item_slots[slot];
      step(ctx, [&] {
        // The balance moves by the counted totals (a killed item counts nothing), so the
        // item is rewritten here rather than through the posting's change.
        const double by = counted_total(record) - counted_total(items.read_item(number));
        items.change_item(number, record);
        CustomerChange c = balance_change();
        c.date = item::item_date.get(record);
        c.set_last_paid = raw_type(record) == 'P';
        posting.update_customer(c, by);
      });
      return true;
    }
    PostResult posted;
    step(ctx, [&] {
      CustomerChange c = balance_change();
      c.date = item::item_date.get(record);
      c.set_last_paid = raw_type(record) == 'P';
      c.move_balance = !is_load(record);
      posted = posting.post_items({record}, links, customer, {}, c);
    });
    if (!posted.ok()) {
      ctx.beep();
      pending = posted.refusal;
      return false;
    }
    return true;
  }

  void after_save(bool was_new) {
    count_totals();
    last_read = record;
    show_item(row, record);
    if (!was_new) {
      if (ran_out && free_row <= last_row) show_totals_below(free_row);
      go_down();
      return;
    }
    page.push_back({links.last_slot, row});
    free_row = is_load(record) ? row : row + 1;
    ran_out = true;
    if (free_row <= last_row) {
      show_totals_below(free_row);
      slot = end_slot();
      row = free_row;
    } else {
      go_down();
    }
  }

  // "KILL" over the ticket: the item is taken off the customer and the balance goes
  // down by its total; the rows below close up.
  void delete_line() {
    if (!is_new_line()) {
      const int number = links.item_slots[slot];
      step(ctx, [&] {
        const std::string it = items.read_item(number);
        const int owner = item::customer_rec.get(it);
        double by = 0;
        if (owner == customer || owner == 0) {
          by = -counted_total(it);
          items.remove_item(customer, links, slot);
        } else {
          // Another customer's item listed here by mistake: unlisted, not destroyed.
          remove_item_link(links, slot);
          items.write_customer_links(customer, links);
        }
        // In memory as on disk: each half closed up.
        links = read_links(write_links(links));
        move_balance(by);
      });
      count_totals();
    }
    int next = slot;
    while (next <= links.last_slot && !usable(next)) ++next;
    if (next > links.last_slot) next = end_slot();
    lay_out(next, row);
    slot = next;
    if (!row_of(next)) slot = end_slot();
  }

  // One line: its ticket, then moving, deleting or the other fields. False at "END".
  bool edit_line() {
    load_line();
    for (;;) {
      if (pending.empty()) {
        message_box(ctx, itemedit::ticket_prompt);
      } else {
        message_box(ctx, pending);
        pending.clear();
      }
      const int code = ask_field(ctx, row, 1, fit(line.ticket, 8), keys);
      if (code > edit::page_down) line.ticket = ctx.edit_text;
      if (begins(line.ticket, "END", "end")) {
        step(ctx, [&] { items.write_customer_links(customer, links); });
        return false;
      }
      switch (code) {
        case edit::page_up: page_up(); return true;
        case edit::page_down: page_down(); return true;
        case edit::up: go_up(); return true;
        case edit::down: go_down(); return true;
        default: break;
      }
      if (begins(line.ticket, "KILL", "kill")) {
        delete_line();
        return true;
      }
      if (!ask_fields()) continue;
      const bool was_new = is_new_line();
      if (!save_line()) continue;
      after_save(was_new);
      return true;
    }
  }

  void edit_customer() {
    customers.read_customer(customer);
    ctx.current_record = customer;
    links = items.read_customer_links(customer);
    last_read = new_item_record();
    show_heading();
    count_totals();
    show_page(1);
    while (edit_line()) {
    }
  }

  void run() {
    for (;;) {
      choose_customer();
      edit_customer();
    }
  }
};

}  // namespace

void itemedit_main(Context& ctx) {
  run_dialogue<ItemEdit>(ctx, "ITEMEDIT");
}

}  // namespace fd
