// CLNTEDIT: the customer menu, the add/change screen with its 25 items, the link upkeep
// for name, ID and address, and the hot keys of row 25 on every field.
#include "programs/CLNTEDIT/clntedit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "common/dates.h"
#include "common/editor.h"
#include "common/figures.h"
#include "common/help.h"
#include "common/input_line.h"
#include "common/keep.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "lookup/customer_add.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "poptools/poptools.h"
#include "programs/CLNTEDIT/messages.h"
#include "programs/CLNTEDIT/screens.h"
#include "records/number.h"
#include "records/open_items.h"
#include "records/tables.h"

namespace fd {

namespace {

using namespace clntedit;

// Esc on any field: the customer on screen is given up.
struct Abandon {};

// The keys the links hold for one customer record.
struct LinkedKeys {
  std::string name, id, address;
};

struct Clntedit {
  Context& ctx;
  std::optional<CustomerFiles> files;
  HotKeys keys;
  std::function<void()> hint;  // shows the message of the field being edited

  int next_free = 2;
  bool adding = false;
  bool editing = false;  // a customer is on the form (shown or being added)
  int item = 0;
  int browse_number = 0;
  bool form_dirty = false;
  bool name_edited = false;  // item 1 was stored: the name is filed again on saving
  LinkedKeys linked;         // as filed for current_record
  std::string pending;       // a refusal shown in place of the next customer prompt

  explicit Clntedit(Context& c) : ctx(c) {
    keys.set(edit::ctrl('A'), [this] { viewer(ListMode::names); });
    keys.set(edit::ctrl('N'), [this] { viewer(ListMode::numbers); });
    keys.set(edit::ctrl('L'), [this] { viewer(ListMode::ids); });
    keys.set(edit::question, [this] { help(); });
    keys.set(edit::ctrl('O'), [this] { order(); });
    keys.set(edit::ctrl('P'), [this] { ctx.pop_ups.open_tools(ctx); });
    keys.set(edit::ctrl('T'), [this] { scheduling_ticket(); });
  }

  // ---- the field dispatcher ----

  int ask(int row, int col, std::string default_text, FieldKind kind = FieldKind::text) {
    const int code = ask_field(ctx, row, col, std::move(default_text), keys, kind);
    if (code == edit::esc) throw Abandon{};
    if (code == edit::at_sign) ctx.normal_colours();
    return code;
  }

  // The lists and pop-ups read through the customer buffers; the customer on screen,
  // with its unsaved changes, is put back in them afterwards.
  template <class F>
  void keeping_buffers(F&& body) {
    if (!files) return body();
    const Keep<std::string> master(files->record()), annex(files->annex_record());
    body();
  }

  // A customer of the file is on the form (an addition is not in the file until saved).
  bool customer_on_form() const { return editing && !adding; }

  void viewer(ListMode mode) {
    if (!files) return;
    const std::string on_screen = files->record();
    keeping_buffers([&] {
      step(ctx, [&] {
        // Nothing past the file is listed, whatever LIMIT says.
        const int end = std::min(next_free, files->next_customer_record());
        list_customers(ctx, *files, mode, end, customer_on_form() ? &on_screen : nullptr);
      });
    });
  }

  void help() {
    ctx.at(ctx.edit_row, ctx.edit_col, "?");
    keeping_buffers([&] { show_help(ctx); });
    if (hint) hint();
  }

  // The order pop-up is handed the customer on the form as it stands, unsaved changes and
  // all; nothing is written for it, so however the pop-up ends the file is as it was.
  void order() {
    keeping_buffers([&] {
      if (files && customer_on_form()) {
        const CustomerOnForm form{ctx.current_record, files->record(), files->annex_record()};
        ctx.pop_ups.open_order(ctx, &form);
      } else {
        ctx.pop_ups.open_order(ctx, nullptr);
      }
    });
  }

  // A FILL order for the customer of the file on the form, and only for it.
  void scheduling_ticket() {
    if (!customer_on_form()) {
      ctx.beep();
      message_box(ctx, adding ? ticket_needs_saved_customer : ticket_needs_customer);
      return;
    }
    const int number = customer_number(ctx.current_record);
    message_box(ctx, scheduling_ticket_message(number));
    ctx.colour(16, 15);
    ctx.at(25, 55, " WAIT.. ");
    ctx.normal_colours();
    bool written = false;
    step(ctx, [&] {
      append_order(ctx.files(), ctx.current_record, "FILL", 0, today_text(ctx));
      written = true;
    });
    if (written) message_box(ctx, scheduling_ticket_written(number));
    hot_key_line();
  }

  // ---- menu ----

  void menu_screen() {
    draw_frame(ctx);
    if (ctx.settings.fg_colour != 7) ctx.colour(4, 15);
    ctx.at(3, 31, "CUSTOMER ADD/ EDIT");
    ctx.normal_colours();
    ctx.at(5, 18, "1- ADD or CHANGE CUSTOMER INFORMATION");
    ctx.at(7, 18, "2- LIST CUSTOMERS");
  }

  void run() {
    for (;;) {
      menu_screen();
      hint = [this] { message_box(ctx, menu_prompt); };
      hint();
      ctx.at(10, 2, "ENTER SELECTION:");
      int choice = 1;
      try {
        ask(10, 20, "1", FieldKind::number);
        choice = whole_number(ctx.edit_text);
      } catch (const Abandon&) {
        choice = 1;  // Esc goes to the customer form, as on every field
      }
      if (choice == 1) {
        customer_screen();
      } else if (choice == 2) {
        files.reset();
        customer_listing(ctx);
      } else {
        exit_to_menu(ctx);
      }
    }
  }

  // ---- the form ----

  void hot_key_line() {
    ctx.colour(0, 7);
    ctx.at(25, 1, " ?-HELP ");
    ctx.at(25, 10, " ^A-ALPHA LIST ");
    ctx.at(25, 26, " ^N-# LIST ");
    ctx.at(25, 38, " ^L-PHONE# ");
    ctx.at(25, 50, " ^T-TICKET ");
    ctx.at(25, 62, " ^O-ORDER ");
    ctx.at(25, 73, " ^P-POP ");
    ctx.normal_colours();
  }

  void draw_form() {
    ctx.normal_colours();
    ctx.screen().clear();
    for (int r = 0; r < 21; ++r) ctx.at(r + 1, 1, utf8_to_cp437(form_rows[r]));
    hot_key_line();
    form_dirty = false;
  }

  void write_header() { files->master().write(1, customer_header_record(next_free)); }

  void customer_screen() {
    files.reset();
    bool opened = false;
    step(ctx, [&] { opened = open_or_start_customer_file(ctx, files); });
    if (!opened) return;
    next_free = files->next_customer_record();
    browse_number = 0;
    draw_form();
    for (;;) {
      try {
        if (!one_customer()) break;
      } catch (const Abandon&) {
        abandon();
      }
      editing = false;
    }
    editing = false;
    files.reset();
  }

  // Esc: the customer on the form is given up. Nothing was written for it, an addition
  // included, so the files stay exactly as they were.
  void abandon() {
    adding = false;
    draw_form();
  }

  void refuse(std::string why) {
    ctx.beep();
    pending = std::move(why);
  }

  // One pass of the customer prompt; false for END.
  bool one_customer() {
    item = 0;
    hint = [this] {
      message_box(ctx);
      ctx.at(23, 5, customer_prompt);
    };
    if (const std::string refusal = std::exchange(pending, ""); !refusal.empty())
      message_box(ctx, refusal);
    else
      hint();
    const int code = ask(23, 57, std::string(13, ' '));
    int record = 0;
    if (code == edit::page_up || code == edit::page_down) {
      // Browsing goes by customer number; an ID that looks like a number must not divert it.
      int n = code == edit::page_up ? std::max(browse_number - 1, 1) : std::min(browse_number + 1, next_free - 1);
      record = customer_record(n);
    } else if (!ctx.edit_text.empty() && ctx.edit_text[0] == '#') {
      record = customer_record(whole_number(ctx.edit_text.substr(1)));
    } else {
      const std::string answer = used_part(ctx.edit_text);
      if (answer == "LIMIT") {
        upper_limit();
        return true;
      }
      adding = false;
      if (answer == "ADD" || answer == "add") {
        add_customer();
        return true;
      }
      if (answer == "END" || answer == "end") return false;
      if (answer.empty()) return true;  // nothing asked: the prompt again
      // Help from the pick list gives the prompt back with the answer being searched for.
      hint = [this, typed = ctx.edit_text] {
        message_box(ctx);
        ctx.at(23, 5, customer_prompt);
        ctx.at(23, 57, typed);
      };
      LookupVars v;
      v.customer_handle = &*files;
      v.hot_keys = keys;
      step(ctx, [&] { record = lookup_customer(ctx, v, answer); });
      if (ctx.edit_result == edit::esc) {
        draw_form();
        return true;
      }
      if (record == 0) {
        form_dirty = true;
        return true;
      }
    }
    if (form_dirty) draw_form();
    if (record < 2) {
      draw_form();
      return true;
    }
    // Past the file there is no customer to show; ADD makes one.
    if (record >= files->next_customer_record()) {
      refuse(no_such_customer(customer_number(record)));
      return true;
    }
    ctx.current_record = record;
    step(ctx, [&] { files->read_customer(record); });
    browse_number = customer_number(record);
    show_customer();
    return true;
  }

  void upper_limit() {
    ctx.screen().clear();
    ctx.locate(14, 1);
    ctx.print({"UPPER LIMIT ", i16(next_free)});
    const double value = text_to_number(line_input(ctx, ""));
    if (value > 1 && value <= 32767) {
      next_free = static_cast<int>(std::nearbyint(value));
      // Additions still go by the file: a raised limit leaves no gap of unwritten
      // records, a lowered one never writes over a customer.
      step(ctx, [&] { write_header(); });
    }
    draw_form();
  }

  // ---- adding ----

  // The new customer is entered on the form only: its records are written when it is
  // saved, so an addition given up (or cut short) leaves nothing in any file.
  void add_customer() {
    int record = 0;
    step(ctx, [&] {
      record = files->next_customer_record();
      if (record < 2) {
        files->master().write(1, customer_header_record(2));
        record = 2;
      }
    });
    if (record < 2) return;
    if (record > customer_record(max_customers)) {
      refuse(customer_file_full);
      return;
    }
    adding = true;
    ctx.current_record = record;
    files->record() = new_customer_record();
    files->annex_record() = new_annex_record();
    if (form_dirty) draw_form();
    editing = true;
    linked = {};
    name_edited = false;
    show_number();
    item_loop(1);
  }

  void show_number() {
    ctx.locate(1, 1);
    ctx.print_using("CUSTOMER ####", {i16(customer_number(ctx.current_record)), semi});
  }

  // ---- showing ----

  std::string& rec() { return files->record(); }
  std::string& anx() { return files->annex_record(); }

  // Values the form cannot hold are shown and kept as 0 (or blanks).
  void correct_k_factor() {
    const double k = customer::k_factor.get(rec());
    if (!(k >= 0 && k <= 50)) customer::k_factor.set(rec(), 0);
  }
  void correct_reserve() {
    const int reserve = customer::reserve.get(rec());
    if (reserve < 0 || reserve > customer::tank_size.get(rec())) customer::reserve.set(rec(), 0);
  }
  void correct_bill_to() {
    const int bill = customer::bill_to.get(rec());
    if (bill < 1 || bill >= next_free) customer::bill_to.set(rec(), 0);
  }
  void correct_budget() {
    const double budget = customer::budget_limit.get(rec());
    if (!(budget >= 0 && budget <= 4000)) customer::budget_limit.set(rec(), 0);
  }

  void correct_ranges() {
    correct_k_factor();
    correct_reserve();
    correct_bill_to();
    correct_budget();
    if (text_to_number(annex::discount_terms.get(anx())) < 0.001) annex::discount_terms.set(anx(), "      ");
  }

  void show_fields() {
    const std::string& c = rec();
    const std::string& a = anx();
    auto put = [&](int row, int col, const std::string& text) { ctx.at(row, col, blank_nuls(text)); };
    auto put_using = [&](int row, int col, std::string_view picture, Number n) {
      ctx.locate(row, col);
      ctx.print_using(picture, {n, semi});
    };
    put(3, 14, customer::client_name.get(c));
    put(3, 58, customer::customer_id.get(c));
    put(5, 14, customer::address_1.get(c));
    put(5, 58, customer::phone_2.get(c));
    put(7, 14, customer::address_2.get(c));
    put_using(7, 57, "###.#", sng(customer::k_factor.get(c)));
    put(7, 72, annex::contract_expiry.get(a));
    put(9, 14, customer::city.get(c));
    put(9, 55, customer::state.get(c));
    put(9, 67, customer::zip.get(c));
    put(12, 5, customer::customer_type.get(c));
    put(12, 20, customer::comments.get(c));
    put(12, 64, number_to_text(i16(customer::tank_size.get(c))));
    put(12, 75, number_to_text(i16(customer::reserve.get(c))));
    put(15, 5, customer::furnace_type.get(c));
    put_using(15, 28, "##", i16(customer::delivery_days.get(c)));
    put(15, 38, customer::fuel_type.get(c));
    put(15, 62, customer::tax_state.get(c));
    put(15, 75, number_to_text(i16(customer::bill_to.get(c))));
    put(18, 5, customer::last_delivery.get(c));
    put(18, 17, number_to_text(i16(customer::gl_account.get(c))));
    put(18, 33, customer::last_paid.get(c));
    put(18, 48, number_to_text(sng(customer::budget_limit.get(c))));
    put(18, 62, annex::discount_terms.get(a));
    put(18, 74, annex::discount_days.get(a));
    put(21, 3, annex::comments_2.get(a));
    put(21, 43, annex::comments_3.get(a));
  }

  void show_customer() {
    editing = true;
    adding = false;
    show_number();
    correct_ranges();
    show_fields();
    const std::string& c = rec();
    linked = {customer::client_name.get(c), customer::customer_id.get(c), customer::address_1.get(c)};
    name_edited = false;
    item_prompt_and_edit();
  }

  // ---- items ----

  enum class After { stored, back, prompt };

  void set_hint(const char* text) {
    hint = [this, text] { message_box(ctx, text); };
    hint();
  }

  // Stores a numeric value: an int16 that does not fit leaves the field as it was.
  void store_int(const Int16Field& f, std::string_view text) {
    step(ctx, [&] { f.set(rec(), std::nearbyint(text_to_number(text))); });
  }
  void store_single(const SingleField& f, std::string_view text) {
    step(ctx, [&] { f.set(rec(), text_to_number(text)); });
  }

  // After an edit: "@" to the prompt, a backward key to the previous item, else store.
  After ending(int code, bool at_goes_back = false) {
    if (code == edit::at_sign && !at_goes_back) return After::prompt;
    if (code < 6) return After::back;
    return After::stored;
  }

  After text_item(int k, int row, int col, const TextField& f, bool in_annex, std::string default_text,
                  bool as_typed = false, FieldKind kind = FieldKind::text) {
    set_hint(item_hints[static_cast<std::size_t>(k)]);
    const After a = ending(ask(row, col, std::move(default_text), kind));
    if (a == After::stored) f.set(in_annex ? anx() : rec(), as_typed ? ctx.edit_text : ctx.edit_text + ctx.blank50);
    return a;
  }

  // The form shows a whole number with its leading blank, a column wider than the digits
  // its field offers: the cells either takes are cleared for the edit, and the value is
  // shown over all of them afterwards, so no digit of the old value stays beside the new.
  struct WholeCells {
    int row, col;
    std::size_t cells;
  };
  void clear_cells(const WholeCells& w) { ctx.at(w.row, w.col, std::string(w.cells, ' ')); }
  void show_whole(const WholeCells& w, const Int16Field& f) {
    ctx.at(w.row, w.col, fit(number_to_text(i16(f.get(rec()))), w.cells));
  }
  static constexpr WholeCells tank_cells{12, 64, 6}, reserve_cells{12, 75, 5}, gl_cells{18, 17, 6};
  // A date item: a real date MM/DD/YY, or left blank for none. A refused date is asked
  // again as typed, under its message.
  After date_item(int k, int row, int col, const TextField& f, bool in_annex, std::string offered) {
    set_hint(item_hints[static_cast<std::size_t>(k)]);
    for (;;) {
      const After a = ending(ask(row, col, offered));
      if (a != After::stored) return a;
      const std::string typed = ctx.edit_text;
      if (is_blank_date(typed)) {
        f.set(in_annex ? anx() : rec(), typed + ctx.blank50);
        return a;
      }
      if (check_entry_date(ctx, ctx.edit_text).accepted()) {
        f.set(in_annex ? anx() : rec(), ctx.edit_text);
        ctx.at(row, col, ctx.edit_text);
        return a;
      }
      offered = fit(typed, 8);
    }
  }

  // An int16 item, offered as its digits in a field of `width`.
  After int_item(int k, int row, int col, const Int16Field& f, std::size_t width) {
    set_hint(item_hints[static_cast<std::size_t>(k)]);
    const After a = ending(ask(row, col, digits(i16(f.get(rec())), width), FieldKind::number));
    if (a == After::stored) store_int(f, ctx.edit_text);
    return a;
  }

  After edit_item(int k) {
    std::string& c = rec();
    switch (k) {
      case 1: {
        const After a = text_item(1, 3, 14, customer::client_name, false, customer::client_name.get(c));
        if (a == After::stored) name_edited = true;
        return a;
      }
      case 2:
        return text_item(2, 5, 14, customer::address_1, false, customer::address_1.get(c));
      case 3:
        return text_item(3, 7, 14, customer::address_2, false, customer::address_2.get(c));
      case 4:
        // The field is as wide as the stored city, adding or changing: nothing typed is cut.
        return text_item(4, 9, 14, customer::city, false, blank_nuls(customer::city.get(c)));
      case 5: {
        set_hint(item_hints[5]);
        // Two characters are stored; a wider field would run over the box's rule at column 58.
        const After a = ending(ask(9, 55, blank_nuls(customer::state.get(c))));
        if (a == After::stored) customer::state.set(c, ctx.edit_text + "  ");
        return a;
      }
      case 6:
        return text_item(6, 9, 67, customer::zip, false, customer::zip.get(c));
      case 7:
        return text_item(7, 3, 58, customer::customer_id, false, blank_nuls(customer::customer_id.get(c)));
      case 8:
        return text_item(8, 5, 58, customer::phone_2, false, customer::phone_2.get(c));
      case 9: {
        set_hint(item_hints[9]);
        const After a =
            ending(ask(7, 57, digits(sng(customer::k_factor.get(c)), 5), FieldKind::number), true);
        if (a == After::stored) {
          store_single(customer::k_factor, ctx.edit_text);
          correct_k_factor();
          ctx.locate(7, 57);
          ctx.print_using("###.#", {sng(customer::k_factor.get(rec())), semi});
        }
        return a;
      }
      case 10:
        return date_item(10, 7, 72, annex::contract_expiry, true, annex::contract_expiry.get(anx()));
      case 11:
        return text_item(11, 12, 5, customer::customer_type, false, customer::customer_type.get(c));
      case 12:
        return text_item(12, 12, 20, customer::comments, false, customer::comments.get(c));
      case 13:
        return tank_item();
      case 14:
        // A new record's NUL bytes are offered as blanks, so a short type leaves no NULs behind.
        return text_item(14, 15, 5, customer::furnace_type, false, blank_nuls(customer::furnace_type.get(c)),
                         true);
      case 15:
        return int_item(15, 15, 28, customer::delivery_days, 3);
      case 16:
        return text_item(16, 15, 38, customer::fuel_type, false, fit(customer::fuel_type.get(c), 10), true);
      case 17:
        return tax_item();
      case 18:
        return date_item(18, 18, 5, customer::last_delivery, false, customer::last_delivery.get(c));
      case 19: {
        clear_cells(gl_cells);
        const After a = int_item(19, 18, 17, customer::gl_account, 4);
        show_whole(gl_cells, customer::gl_account);
        return a;
      }
      case 20:
        return date_item(20, 18, 33, customer::last_paid, false, customer::last_paid.get(c));
      case 21: {
        set_hint(item_hints[21]);
        const After a =
            ending(ask(18, 48, digits(sng(customer::budget_limit.get(c)), 8), FieldKind::number), true);
        if (a == After::stored) {
          store_single(customer::budget_limit, ctx.edit_text);
          correct_budget();
        }
        return a;
      }
      case 22:
        return text_item(22, 18, 62, annex::discount_terms, true, annex::discount_terms.get(anx()), true);
      case 23:
        return text_item(23, 18, 74, annex::discount_days, true, annex::discount_days.get(anx()), true,
                         FieldKind::number);
      case 24:
        return text_item(24, 21, 2, annex::comments_2, true, fit(annex::comments_2.get(anx()), 30), true);
      default:
        return text_item(25, 21, 43, annex::comments_3, true, fit(annex::comments_3.get(anx()), 30), true);
    }
  }

  After tank_item() {
    set_hint(item_hints[13]);
    for (;;) {
      clear_cells(tank_cells);
      const After a = ending(ask(12, 64, digits(i16(customer::tank_size.get(rec())), 4), FieldKind::number));
      if (a == After::stored) {
        store_int(customer::tank_size, ctx.edit_text);
        if (customer::reserve.get(rec()) > customer::tank_size.get(rec())) customer::reserve.set(rec(), 0);
      }
      show_whole(tank_cells, customer::tank_size);
      if (a != After::stored) return a;
      clear_cells(reserve_cells);
      const After r = ending(ask(12, 75, digits(i16(customer::reserve.get(rec())), 4), FieldKind::number));
      if (r == After::stored) {
        store_int(customer::reserve, ctx.edit_text);
        correct_reserve();
      }
      show_whole(reserve_cells, customer::reserve);
      if (r == After::back) continue;  // the reserve part goes back to the tank part
      return r;
    }
  }

  After tax_item() {
    set_hint(item_hints[17]);
    const After a = ending(ask(15, 62, customer::tax_state.get(rec())));
    if (a != After::stored) return a;
    customer::tax_state.set(rec(), ctx.edit_text + ctx.blank50);
    set_hint(bill_to_hint);
    const int bill = customer::bill_to.get(rec());
    // The field starts a column left of the number shown.
    clear_cells({15, 74, 6});
    ask(15, 74, bill == 8224 ? std::string(5, ' ') : digits(i16(bill), 5), FieldKind::number);  // any key accepts
    store_int(customer::bill_to, ctx.edit_text);
    correct_bill_to();
    ctx.at(15, 74, " ");
    show_whole({15, 75, 5}, customer::bill_to);
    return After::stored;
  }

  // The items from `first`: in order while adding, else one and back to the prompt.
  void item_loop(int first) {
    item = first;
    int field = first;
    for (;;) {
      const After a = edit_item(field);
      if (a == After::prompt) {
        item_prompt_and_edit();
        return;
      }
      if (a == After::back) {
        if (field == 1) {
          ctx.beep();
        } else if (field == 7) {
          field = 1;  // the field to its left; the count stays at 7
        } else {
          item = field = field - 1;
        }
        continue;
      }
      if (!adding) {
        item_prompt_and_edit();
        return;
      }
      item += 1;
      if (item > 25) {
        save();
        return;
      }
      field = item;
    }
  }

  void item_prompt_and_edit() {
    item = 26;
    set_hint(item_prompt);
    ask(23, 74, "  ", FieldKind::number);
    const int n = whole_number(ctx.edit_text);
    if (n >= 1 && n <= 25) {
      item_loop(n);
      return;
    }
    save();
  }

  // ---- saving and links ----

  // A change: the record first, then its links, so until the record is saved the link
  // files hold what the master holds. An addition is counted by its last write, when
  // everything else of it is in place (append_customer).
  void save() {
    step(ctx, [&] {
      if (adding) {
        // The file's next record, written now for the first time. Every program keeps
        // the item links in the current directory, whatever the data drive.
        DataFile links(ctx.files(), arolink_file_name, item_link::record_length);
        const std::string master = rec(), annex = anx();
        next_free = append_customer(ctx, *files, links, master, annex) + 1;
      } else {
        files->write_customer(ctx.current_record);
        if (name_edited) sync_name();
        sync_id(), sync_address();
      }
    });
    adding = false;
    editing = false;
    draw_form();
  }

  // Each customer has one entry per link, under the key the record holds: the old
  // entry (of this record only) goes, the new one is filed.
  // With `on_change` an unchanged key is left as it stands, filed or not.
  void relink(const char* file_name, LinkKind kind, std::string& filed, const std::string& now, bool on_change,
              bool as_far_as_stored = false) {
    if (on_change && !filed.empty() && filed == now) return;
    DataFile link(ctx.files(), ctx.settings.data_drive + file_name, link_format(kind).record_length);
    const int r = ctx.current_record;
    if (!filed.empty() && filed == now && has_customer_entry(link, kind, now, r)) return;
    if (!filed.empty()) unfile_customer_entry(link, kind, filed, r, as_far_as_stored);
    if (!has_customer_entry(link, kind, now, r)) file_entry(link, kind, now, r);
    filed = now;
  }

  // The name is filed again when item 1 was edited (an entry found missing is filed
  // again); the ID and the address only when they changed.
  void sync_name() {
    relink(cusname_file_name, LinkKind::Name, linked.name, customer::client_name.get(rec()), false);
  }
  void sync_id() { relink(custid_file_name, LinkKind::Id, linked.id, customer::customer_id.get(rec()), true); }
  void sync_address() {
    relink(cusaddr_file_name, LinkKind::Name, linked.address, customer::address_1.get(rec()), true, true);
  }
};

}  // namespace

void clntedit_main(Context& ctx) {
  run_dialogue<Clntedit>(ctx, {.own_name = "CLNTEDIT", .writes_data = true, .pop_ups = desk_pop_ups()});
}

}  // namespace fd
