// CLNTEDIT: the customer menu, the add/change screen and the hot keys of row 25 on every
// field. The screen's 25 items are a table in form.cpp (place, width, kind, hint, how
// each is shown and stored), the save and its link upkeep for name, ID and address are
// in posting.cpp, the lists in lists.cpp, the messages in messages.h and the form's
// drawing in screens.h.
#include "programs/CLNTEDIT/clntedit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "common/dates.h"
#include "common/editor.h"
#include "common/help.h"
#include "common/keep.h"
#include "common/input_line.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "ledger/year_end.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "poptools/poptools.h"
#include "programs/CLNTEDIT/form.h"
#include "programs/CLNTEDIT/messages.h"
#include "programs/CLNTEDIT/posting.h"
#include "programs/CLNTEDIT/screens.h"
#include "records/number.h"
#include "records/open_items.h"
#include "records/tables.h"

namespace fd {

namespace {

using namespace clntedit;

// Esc at the menu or the customer prompt (the items say so by their outcome): the
// customer on screen is given up.
struct Abandon {};

struct Clntedit;

// A hot key of the customer screen: its label on row 25 and what it does.
struct HotKey {
  int code;
  std::string_view label;
  void (Clntedit::*action)();
};

struct Clntedit {
  Context& ctx;
  std::optional<CustomerFiles> files;
  HotKeys keys;
  Prompter prompter{ctx};  // the items' hints, and a refusal in place of the customer prompt
  CustomerForm items{ctx, prompter, keys};
  std::function<void()> hint;  // shows the message of the field being edited

  int next_free = 2;
  int browse_number = 0;
  bool form_dirty = false;
  std::optional<Form> form;  // the customer on the form, shown or being added
  LinkedKeys linked;         // as filed for current_record
  ShownRecords shown;        // the customer's records when they were shown

  explicit Clntedit(Context& c);
  HotKeys bound_hot_keys();

  // ---- the menu's and the customer prompt's field ----

  FieldResult ask(int row, int col, std::string default_text, FieldKind kind = FieldKind::text) {
    FieldResult read = ask_field(ctx, row, col, std::move(default_text), keys, kind);
    if (read.code == edit::esc) throw Abandon{};
    if (read.code == edit::at_sign) ctx.normal_colours();
    return read;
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
  bool customer_on_form() const { return form && !form->adding; }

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

  void names_list() { viewer(ListMode::names); }
  void numbers_list() { viewer(ListMode::numbers); }
  void ids_list() { viewer(ListMode::ids); }
  void tools() { ctx.pop_ups.open_tools(ctx); }

  void help() {
    ctx.at(ctx.editor.edit_row, ctx.editor.edit_col, "?");
    keeping_buffers([&] { show_help(ctx); });
    if (hint) hint();
  }

  // The order pop-up is handed the customer on the form as it stands, unsaved changes and
  // all; nothing is written for it, so however the pop-up ends the file is as it was.
  void order() {
    keeping_buffers([&] {
      if (files && customer_on_form()) {
        const CustomerOnForm on_form{ctx.current_record, files->record(), files->annex_record()};
        ctx.pop_ups.open_order(ctx, &on_form);
      } else {
        ctx.pop_ups.open_order(ctx, nullptr);
      }
    });
  }

  // A FILL order for the customer of the file on the form, and only for it.
  void scheduling_ticket() {
    if (!customer_on_form()) {
      ctx.beep();
      message_box(ctx, form ? ticket_needs_saved_customer : ticket_needs_customer);
      return;
    }
    const int number = customer_number(ctx.current_record);
    message_box(ctx, scheduling_ticket_message(number));
    ctx.colour(16, 15);
    ctx.at(25, 55, " WAIT.. ");
    ctx.normal_colours();
    bool written = false;
    step(ctx, [&] {
      PostingLock held(ctx);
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
        choice = whole_number(ask(10, 20, "1", FieldKind::number).text);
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

  void hot_key_line();

  void draw_form() {
    ctx.normal_colours();
    ctx.screen().clear();
    for (int r = 0; r < 21; ++r) ctx.at(r + 1, 1, utf8_to_cp437(form_rows[r]));
    hot_key_line();
    form_dirty = false;
  }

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
      form.reset();
    }
    form.reset();
    files.reset();
  }

  // Esc: the customer on the form is given up. Nothing was written for it, an addition
  // included, so the files stay exactly as they were.
  void abandon() {
    form.reset();
    draw_form();
  }

  void show_customer_prompt() {
    message_box(ctx);
    ctx.at(23, 5, customer_prompt);
  }

  // One pass of the customer prompt; false for END.
  bool one_customer() {
    hint = [this] { show_customer_prompt(); };
    if (prompter.refusing())
      prompter.show({});
    else
      hint();
    const FieldResult read = ask(23, 57, std::string(13, ' '));
    const int code = read.code;
    int record = 0;
    if (code == edit::page_up || code == edit::page_down) {
      // Browsing goes by customer number; an ID that looks like a number must not divert it.
      int n =
          code == edit::page_up ? std::max(browse_number - 1, 1) : std::min(browse_number + 1, next_free - 1);
      record = customer_record(n);
    } else if (!read.text.empty() && read.text[0] == '#') {
      record = customer_record(whole_number(read.text.substr(1)));
    } else {
      const std::string answer = used_part(read.text);
      if (answer == "END" || answer == "end") return false;
      if (!command_or_found(read.text, record)) return true;
    }
    open_customer(record);
    return true;
  }

  // LIMIT, ADD, or a customer looked up by ID, name or address; false when there is no
  // customer to show (the prompt comes again).
  bool command_or_found(const std::string& typed, int& record) {
    const std::string answer = used_part(typed);
    if (answer == "LIMIT") {
      upper_limit();
      return false;
    }
    if (answer == "ADD" || answer == "add") {
      add_customer();
      return false;
    }
    if (answer.empty()) return false;  // nothing asked: the prompt again
    // Help from the pick list gives the prompt back with the answer being searched for.
    hint = [this, typed] {
      show_customer_prompt();
      ctx.at(23, 57, typed);
    };
    LookupVars v;
    v.customer_handle = &*files;
    v.hot_keys = keys;
    step(ctx, [&] { record = lookup_customer(ctx, v, answer); });
    if (ctx.editor.edit_result == edit::esc) {
      draw_form();
      return false;
    }
    if (record == 0) {
      form_dirty = true;
      return false;
    }
    return true;
  }

  void open_customer(int record) {
    if (form_dirty) draw_form();
    if (record < 2) {
      draw_form();
      return;
    }
    // Past the file there is no customer to show; ADD makes one.
    if (record >= files->next_customer_record()) {
      prompter.refuse(no_such_customer(customer_number(record)));
      return;
    }
    ctx.current_record = record;
    step(ctx, [&] { files->read_customer(record); });
    browse_number = customer_number(record);
    show_customer();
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
      step(ctx, [&] {
        PostingLock held(ctx);
        write_header(*files, next_free);
      });
    }
    draw_form();
  }

  // ---- adding ----

  // The new customer is entered on the form only: its records are written when it is
  // saved, so an addition given up (or cut short) leaves nothing in any file.
  void add_customer() {
    int record = 0;
    step(ctx, [&] {
      PostingLock held(ctx);
      record = files->next_customer_record();
      if (record < 2) {
        write_header(*files, 2);
        record = 2;
      }
    });
    if (record < 2) return;
    if (record > customer_record(max_customers)) {
      prompter.refuse(customer_file_full);
      return;
    }
    ctx.current_record = record;
    files->record() = new_customer_record();
    files->annex_record() = new_annex_record();
    if (form_dirty) draw_form();
    start_form(true);
    linked = {};
    show_number();
    key_form(clntedit::Item::client);
  }

  void show_number() {
    ctx.locate(1, 1);
    ctx.print_using("CUSTOMER ####", {i16(customer_number(ctx.current_record)), semi});
  }

  // ---- showing and keying ----

  void start_form(bool adding) {
    form.emplace(Form{
        .master = files->record(), .annex = files->annex_record(), .next_free = next_free, .adding = adding});
  }

  void show_customer() {
    shown = {files->record(), files->annex_record(), files->record()};
    start_form(false);
    show_number();
    items.show(*form);
    const std::string& c = files->record();
    linked = {customer::client_name.get(c), customer::customer_id.get(c), customer::address_1.get(c)};
    show_start_note(ctx, year_end::link_record_warning(ctx.files(), ctx.current_record));
    key_form(clntedit::Item::choose);
  }

  // The items from `first`: in order while adding, else one and back to the item prompt;
  // saved from the prompt, given up with Esc.
  void key_form(clntedit::Item first) {
    hint = [this] { prompter.show_again(); };
    if (items.edit(*form, first) == Outcome::done)
      save();
    else
      abandon();
  }

  // Other terminals post to the customer and may save it: asked about before its
  // records go over theirs, and again should it change once more before the lock is had.
  void save() {
    bool saved = false;
    while (!saved && may_save_over_stored()) {
      saved = true;
      step(ctx, [&] {
        PostingLock held(ctx);
        saved = post(ctx, *files, *form, linked, next_free, shown);
      });
    }
    form.reset();
    draw_form();
  }

  bool may_save_over_stored() {
    if (form->adding) return true;
    std::string stored;
    step(ctx, [&] { stored = stored_master(*files, ctx.current_record); });
    if (stored == shown.save_over) return true;
    const std::string answer = line_input(ctx, changed_question);
    if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) return false;
    shown.save_over = stored;
    return true;
  }
};

// Row 25, a column between labels, and the keys it names.
const HotKey hot_keys[] = {
    {edit::question, hot_key_labels[0], &Clntedit::help},
    {edit::ctrl('A'), hot_key_labels[1], &Clntedit::names_list},
    {edit::ctrl('N'), hot_key_labels[2], &Clntedit::numbers_list},
    {edit::ctrl('L'), hot_key_labels[3], &Clntedit::ids_list},
    {edit::ctrl('T'), hot_key_labels[4], &Clntedit::scheduling_ticket},
    {edit::ctrl('O'), hot_key_labels[5], &Clntedit::order},
    {edit::ctrl('P'), hot_key_labels[6], &Clntedit::tools},
};

// The screen's hot keys, bound from the table that also labels them.
HotKeys Clntedit::bound_hot_keys() {
  HotKeys bound;
  for (const HotKey& k : hot_keys) bound.set(k.code, [this, action = k.action] { (this->*action)(); });
  return bound;
}

Clntedit::Clntedit(Context& c) : ctx(c), keys(bound_hot_keys()) {}

void Clntedit::hot_key_line() {
  ctx.colour(0, 7);
  int col = 1;
  for (const HotKey& k : hot_keys) {
    ctx.at(25, col, k.label);
    col += static_cast<int>(k.label.size()) + 1;
  }
  ctx.normal_colours();
}

}  // namespace

void clntedit_main(Context& ctx) {
  run_dialogue<Clntedit>(
      ctx,
      {.own_name = "CLNTEDIT", .writes_data = true, .locks_per_posting = true, .pop_ups = desk_pop_ups()});
}

}  // namespace fd
