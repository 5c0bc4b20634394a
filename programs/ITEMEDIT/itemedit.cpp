// ITEMEDIT repairs a customer's ledger: it lists the customer's open items with their
// totals, changes any field of any item in place, deletes an item when "KILL" is typed
// over its ticket, adds items at the end, and shows or sets the next free item record
// ("LIMIT"). Every write goes through the shared posting, so the customer's open
// balance stays the sum of the totals of the items. dialogue.h says which file holds what.
#include "programs/ITEMEDIT/itemedit.h"

#include "common/help.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "ledger/year_end.h"
#include "lookup/namrtn.h"
#include "programs/ITEMEDIT/dialogue.h"
#include "poptools/poptools.h"

namespace fd {

namespace itemedit {

ItemEdit::ItemEdit(Context& c)
    : ctx(c),
      customers(open_customer_files(c)),
      // The link file where ticket and route entry keep it (the current directory):
      // one AROLINK.QZD for every program, whatever the data drive.
      items(c.files(), c.settings.data_drive + aropen_file_name, arolink_file_name),
      posting(customers, items),
      keys{{edit::question, [this] { show_help(ctx); }},
           {edit::ctrl('O'), [this] { ctx.pop_ups.open_order(ctx); }},
           {edit::ctrl('P'), [this] { ctx.pop_ups.open_tools(ctx); }}},
      prompter(c),
      steps(line_table()) {
  items.ensure_header();
  show_start_note(ctx, year_end::item_file_warning(items.next_item()));
}

void ItemEdit::run() {
  for (;;) {
    choose_customer();
    edit_customer();
  }
}

void ItemEdit::edit_customer() {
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

// One line: its ticket, then moving, deleting or the other fields and the posting. A
// refused posting asks the ticket again, its refusal in place of the prompt.
bool ItemEdit::edit_line() {
  Line line = line_at_slot();
  for (;;) {
    line.command = Command::none;
    if (steps.run(line, row) == Outcome::done) {
      const bool was_new = is_new_line();
      if (const std::optional<std::string> written = post(line)) {
        after_post(*written, was_new);
        return true;
      }
      line.item = line.written(customer);  // asked again as it was to be written
      continue;
    }
    switch (line.command) {
      case Command::end:
        step(ctx, [&] { items.write_customer_links(customer, links); });
        return false;
      case Command::page_up:
        page_up();
        return true;
      case Command::page_down:
        page_down();
        return true;
      case Command::up:
        go_up();
        return true;
      case Command::down:
        go_down();
        return true;
      case Command::kill:
        delete_line();
        return true;
      case Command::none:
        break;
    }
  }
}

// The written line in its row, the totals anew; editing goes on below it.
void ItemEdit::after_post(const std::string& written, bool was_new) {
  count_totals();
  last_read = written;
  show_item(row, written);
  if (!was_new) {
    if (ran_out && free_row <= last_row) show_totals_below(free_row);
    go_down();
    return;
  }
  page.push_back({links.last_slot, row});
  free_row = is_load(written) ? row : row + 1;
  ran_out = true;
  if (free_row <= last_row) {
    show_totals_below(free_row);
    slot = end_slot();
    row = free_row;
  } else {
    go_down();
  }
}

// "KILL" over the ticket: the item goes (see remove_line_item) and the rows below close up.
void ItemEdit::delete_line() {
  if (!is_new_line()) {
    if (!remove_line_item()) return;
    count_totals();
  }
  int next = slot;
  while (next <= links.last_slot && !usable(next)) ++next;
  if (next > links.last_slot) next = end_slot();
  lay_out(next, row);
  slot = next;
  if (!row_of(next)) slot = end_slot();
}

}  // namespace itemedit

void itemedit_main(Context& ctx) {
  run_dialogue<itemedit::ItemEdit>(ctx, {.own_name = "ITEMEDIT", .writes_data = true, .pop_ups = desk_pop_ups()});
}

}  // namespace fd
