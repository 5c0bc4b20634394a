#include "schedule/orderrtn.h"

#include <cmath>

#include "common/data_lock.h"
#include "common/dates.h"
#include "common/editor.h"
#include "common/frame.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "common/trap.h"
#include "lookup/namrtn.h"
#include "records/fields.h"
#include "records/number.h"
#include "records/tables.h"
#include "schedule/messages.h"

namespace fd {

namespace {

// White on red while the pop-up is up; the editor draws its fields from these too.
constexpr int popup_fg = 15;
constexpr int popup_bg = 4;

std::string trimmed(const std::string& text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

struct OrderPopUp {
  Context& ctx;
  CustomerFiles customers;
  const CustomerOnForm* on_form;
  int record = 0;

  OrderPopUp(Context& c, const CustomerOnForm* form)
      : ctx(c), customers(open_customer_files(c)), on_form(form) {}

  // Record 1 is the master's header; past the file there is no customer.
  bool in_file(int r) { return r >= 2 && r < customers.next_customer_record(); }

  void refuse(const std::string& message) {
    ctx.beep();
    message_box(ctx, message);
  }

  void draw_ticket() {
    ctx.normal_colours();
    draw_box(ctx, {.row = 3, .col = 10, .width = 60, .height = 7});
  }

  // The customer named at the prompt; false when the pop-up is to close.
  bool ask_customer() {
    for (;;) {
      draw_ticket();
      ctx.at(4, 13, "CUSTOMER: ");
      const FieldResult typed = edit_at(ctx, 4, 24, std::string(12, ' '));
      if (typed.code == edit::esc) return false;
      const std::string answer = used_part(typed.text + "  ");
      const double value = text_to_number(answer);
      // An empty answer or 0 names no customer: record 1 is the master's header.
      if (trimmed(answer).empty() || trimmed(answer) == "0") return false;
      if (value < 1) {
        LookupVars v;
        v.customer_handle = &customers;
        bool matched = false;
        {
          ScreenSave covered(ctx);
          find_by_prefix(ctx, v, cusname_file_name, answer, &matched);
        }
        if (!matched) say_no_customer_found(ctx, answer);
        continue;  // the user types the number the list showed
      }
      if (answer.size() > 5) {
        if (const int found = find_by_id(ctx, answer); in_file(found)) {
          record = found;
          return true;
        }
        // Longer than any customer number: a phone number nobody has, not a number.
        refuse(schedule::no_such_id(trimmed(answer)));
        continue;
      }
      const double number = std::nearbyint(value + 1);
      if (number < customers.next_customer_record()) {
        record = static_cast<int>(number);
        return true;
      }
      refuse(schedule::no_such_customer(trimmed(answer)));
    }
  }

  void show_customer() {
    if (on_form && record == on_form->record) {
      customers.record() = on_form->master;
      customers.annex_record() = on_form->annex;
    } else {
      customers.read_customer(record);
    }
    const std::string& c = customers.record();
    ctx.at(5, 13, blank_nuls(customer::client_name.get(c)));
    ctx.at(6, 13, blank_nuls(customer::address_1.get(c)));
    const std::string city = blank_nuls(customer::city.get(c));
    const std::size_t gap = city.find("  ");
    ctx.at(8, 13,
           (gap == std::string::npos ? city : city.substr(0, gap + 2)) + blank_nuls(customer::state.get(c)) +
               " " + blank_nuls(customer::zip.get(c)));
    ctx.at(9, 13, blank_nuls(customer::phone_2.get(c)) + " " + blank_nuls(customer::last_delivery.get(c)));
    ctx.at(6, 44, "FUEL: " + blank_nuls(customer::fuel_type.get(c)));
    ctx.at(7, 44, "OPEN BALANCE");
    ctx.locate(8, 44);
    ctx.print_using("######.##", {sng(text_to_number(annex::open_balance.get(customers.annex_record()))), semi});
  }

  // The order as it is to be written (4 characters); empty when the pop-up is to close.
  std::string ask_order() {
    message_box(ctx, schedule::order_prompt);
    for (;;) {
      ctx.at(10, 44, "ORDER:");
      const std::string typed = edit_at(ctx, 10, 51, std::string(6, ' ')).text;
      if (typed[0] != 'F' && typed[0] != 'f' && text_to_number(typed) < 1) return "";
      if (typed[0] == 'F' || typed[0] == 'f') return fit(typed, 4);
      // Gallons past four characters would be cut to another quantity in the file.
      const std::string gallons = trimmed(typed);
      if (gallons.size() <= 4) return fit(gallons, 4);
      ctx.beep();
      message_box(ctx, schedule::order_too_long);
    }
  }

  void run() {
    if (!ask_customer()) return;
    show_customer();
    const std::string order = ask_order();
    if (order.empty()) return;
    ctx.at(10, 60, "PRICE:");
    const std::string typed = edit_at(ctx, 10, 67, std::string(5, ' '), FieldKind::number).text;
    const float price = static_cast<float>(text_to_number(typed));
    bool written = false;
    step(ctx, [&] {
      PostingLock held(ctx);
      append_order(ctx.files(), record, order, price, today_text(ctx));
      written = true;
    });
    if (!written) return;
    message_box(ctx, schedule::order_written(customer_number(record)));
    ctx.keyboard().hold(last_message_hold_ms);
  }
};

void take_order(Context& ctx, const CustomerOnForm* on_form) {
  // The host's field opens again on the screen, even one it had at row or column 0
  // (destroyed after `host`, so it sees what `host` put back).
  struct FieldOnScreen {
    Context& ctx;
    ~FieldOnScreen() {
      if (ctx.editor.edit_row < 1) ctx.editor.edit_row = 1;
      if (ctx.editor.edit_col < 1) ctx.editor.edit_col = 1;
    }
  } on_screen{ctx};
  PopUpState host(ctx);
  // The whole screen: the ticket uses the message box as well.
  ScreenSave whole(ctx, whole_screen);
  ScreenSave covered(ctx);
  ctx.settings.fg_colour = popup_fg;
  ctx.settings.bg_colour = popup_bg;
  step(ctx, [&] {
    OrderPopUp popup(ctx, on_form);
    popup.run();
  });
  ctx.settings.fg_colour = host.fg();
  ctx.settings.bg_colour = host.bg();
  ctx.normal_colours();
}

}  // namespace

void delivery_order(Context& ctx) {
  take_order(ctx, nullptr);
}

void delivery_order_from_form(Context& ctx, const CustomerOnForm& on_form) {
  take_order(ctx, &on_form);
}

}  // namespace fd
