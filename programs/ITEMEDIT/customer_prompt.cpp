// The first screen: which customer to edit, or LIMIT to see and set the next free item.
#include <algorithm>
#include <cmath>

#include "common/editor.h"
#include "common/frame.h"
#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "lookup/namrtn.h"
#include "programs/ITEMEDIT/dialogue.h"
#include "programs/ITEMEDIT/messages.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd::itemedit {

void ItemEdit::draw_title() {
  draw_frame(ctx);
  ctx.at(4, 18, "C U S T O M E R   D E T A I L   E D I T ");
  ctx.locate(2, 2);
  ctx.print_using("######", {dbl(limit() - 1), semi});
}

void ItemEdit::limit_command() {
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
      message_box(ctx, limit_too_high);
    } else if (asked != file_end) {
      ctx.beep();
      message_box(ctx, limit_not_end(dbl(asked), file_end));
    } else {
      items.set_next_item(static_cast<int>(asked));
    }
  }
  step(ctx, [&] { items.write_next_item(); });
}

// The record the answer names, 0 when none: an ID, "*" and an address, a number, a name.
// The ID is looked up first, and a number is held to 99999 so that one past the file is
// named in the refusal.
int ItemEdit::find_customer(const std::string& text) {
  LookupVars v;
  v.customer_handle = &customers;
  v.hot_keys = keys;
  using Rules = CustomerAnswerRules;
  const Rules rules{.address = Rules::Address::after_id,
                    .numbers = Rules::Numbers::record_from_two,
                    .highest_record = 99999};
  return read_customer_answer(ctx, v, text, text, rules).record;
}

void ItemEdit::choose_customer() {
  draw_title();
  for (;;) {
    ctx.at(9, 2, "ENTER CUSTOMER #,*ADDRESS ,PHONE #, NAME or 0 to EXIT");
    const FieldResult answer = ask_field(ctx, 9, 57, std::string(12, ' '), keys);
    if (answer.text.compare(0, 2, "  ") == 0) continue;
    const std::string text = used_part(answer.text);
    if (text.compare(0, 5, "LIMIT") == 0) {
      limit_command();
      continue;
    }
    if (is_end(text) || text[0] == '0') exit_to_menu(ctx);
    const int found = find_customer(text);
    if (found == 0) continue;
    if (found >= customers.next_customer_record()) {
      ctx.beep();
      message_box(ctx, no_such_customer(customer_number(found)));
      continue;
    }
    customer = found;
    return;
  }
}

}  // namespace fd::itemedit
