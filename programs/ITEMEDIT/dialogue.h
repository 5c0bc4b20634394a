#pragma once
// The open-item editor's dialogue, one concern a file:
//   itemedit.cpp        start-up, the customer's screen and one line at a time
//   customer_prompt.cpp the customer prompt and LIMIT
//   item_list.cpp       the listed items, their totals and moving through the pages
//   line_table.cpp      the line's fields as a table on the field-step runner
//   posting.cpp         post(const Line&) and the removal of a killed item
//   messages.h          what the message box says; line_text.h the listed line's pictures
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"
#include "common/editor.h"
#include "common/field_steps.h"
#include "ledger/open_item_files.h"
#include "ledger/posting.h"
#include "records/customer.h"
#include "records/links.h"
#include "records/open_items.h"

namespace fd::itemedit {

inline constexpr int first_row = 6;
inline constexpr int last_row = 21;

inline bool is_end(std::string_view text) {
  return text.starts_with("END") || text.starts_with("end");
}
// A truck load: shown, but no reader counts it.
inline bool is_load(const std::string& item) {
  const char type = item::item_type.get(item)[0];
  return type == 'L' || type == 'l';
}

// What the ticket field asked for instead of the line's other fields.
enum class Command { none, end, page_up, page_down, up, down, kill };

// The line being keyed. `item` is the item as it will be written: the listed one (a new
// line: a new item with the type and date of the item read last), its type and date set
// as they are taken (texts at their stored width); written() sets the other fields from
// the values here, and the posting encodes it.
struct Line {
  Item item;
  std::string ticket;
  std::string truck;
  double amount = 0;  // as stored: widened from the single it was typed as
  float state_tax = 0;
  float diesel_tax = 0;
  float gallons = 0;
  float price = 0;
  float cost = 0;
  std::optional<std::string> refused_date;  // a refused date, offered once again
  Command command = Command::none;

  bool payment() const { return is_payment(item); }
  // The item with the line's fields, for `customer` (posting.cpp).
  Item written(int customer) const;
};

// The line of a listed item, its values as stored.
Line line_of(const std::string& item);

enum class Step { ticket, type, date, truck, amount, state_tax, diesel_tax, gallons, price, cost };

struct ItemEdit {
  explicit ItemEdit(Context& c);
  ItemEdit(const ItemEdit&) = delete;  // the line table's steps point back at it
  ItemEdit& operator=(const ItemEdit&) = delete;

  void run();

  // --- itemedit.cpp
  void edit_customer();
  bool edit_line();  // false at "END"
  void after_post(const std::string& written, bool was_new);
  void delete_line();

  // --- customer_prompt.cpp
  void draw_title();
  void limit_command();
  int find_customer(const std::string& text);
  void choose_customer();

  // --- item_list.cpp
  int limit() const { return items.next_item(); }
  bool usable(int k) const;
  int end_slot() const { return links.last_slot + 1; }
  bool is_new_line() const { return !usable(slot); }
  std::string read_item(int k);
  void clear_row(int r);
  void show_heading();
  void count_totals();
  void show_item(int r, const std::string& it);
  void show_totals_below(int r);
  void lay_out(int start, int from_row);
  void show_page(int start);
  void go_to_last_shown();
  int page_first() const { return page.empty() ? page_start : page.front().slot; }
  int page_last() const { return page.empty() ? page_start - 1 : page.back().slot; }
  int row_of(int k) const;
  int next_slot(int k) const;
  int previous_slot(int k) const;
  void page_up() { show_page(std::max(1, page_first() - 15)); }
  void page_down() { show_page(page_last() + 1); }
  void go_down();
  void go_up();

  // --- line_table.cpp
  Line line_at_slot();
  FieldSteps<Line, Step> line_table();

  // --- posting.cpp
  std::optional<std::string> post(const Line& line);
  bool remove_line_item();  // false when refused: nothing written
  void move_balance(double by, const CustomerChange& c);
  CustomerChange balance_change() const;

  Context& ctx;
  CustomerFiles customers;
  OpenItemFiles items;
  Posting posting;
  HotKeys keys;
  Prompter prompter;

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
  std::string last_read;  // the item read last: a new line's type, date and truck

  FieldSteps<Line, Step> steps;  // last: its rows call back into the members above
};

}  // namespace fd::itemedit
