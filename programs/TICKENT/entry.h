#pragma once
// The ticket-entry dialogue, shared by its files: the line being keyed (Line), the steps
// its table walks, and the dialogue's state. tickent.cpp has the rows of the screen and
// the customer answer and the quick add, line_table.cpp the field steps (and what they
// offer from the stored row and the remembered prices), posting.cpp post(const Line&),
// discount.cpp the duplicate check and the prompt-pay discount, messages.h the prompts.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/editor.h"
#include "common/field_steps.h"
#include "lookup/namrtn.h"
#include "ledger/posting.h"
#include "records/open_items.h"
#include "records/tables.h"

namespace fd::tickent {

// What belongs to the line but to none of its columns is shown above the table, where
// it covers no stored row and no border: the discount line on row 1, in the table's
// columns; the line's customer (or vendor) and its in-tank on row 2; the money taken
// with a charge and the notes on row 3.
constexpr int discount_row = 1;
constexpr int status_row = 2, status_col = 17, status_width = 42, load_col = 37;
constexpr int in_tank_label_col = 61, in_tank_col = 69;
constexpr int paid_row = 3, paid_col = 7, check_col = 22;
constexpr int note_row = 3, note_col = 56, note_width = 25;

enum class Step {
  customer,
  date,
  type,
  gallons,
  in_tank,
  ticket,
  price,
  amount,
  contract,  // a contract charge: its amount, posted when answered
  state_tax,
  product_tax,
  cost,
  ok
};
using Go = fd::Go<Step>;

// One ruled row being keyed. A few figures carry over to the next line as offers: the
// amount (a payment offers the last one) and the cost (for a type no price is kept for).
struct Line {
  int row = 6;
  int item = 0;          // the stored item the row changes; 0 for a new line
  std::string old_item;  // that item as stored
  int customer = 0;      // customer record (a vendor record for a load)
  std::string ticket = std::string(8, ' ');
  char type = 'I';
  bool load = false;
  float gallons = 0, in_tank = 0, price = 0, amount = 0;
  float state_tax = 0, diesel_tax = 0, cost = 0;
  std::string state_tax_text;
  bool cost_asked = false;
  // The discount item, posted with the line in one posting, so a crash or a refusal never
  // leaves the discount listed without its line.
  std::string discount;
  // Money taken with a charge line in the discount window: posted as its payment.
  float received = 0;
  std::string check;
  bool refused = false;  // a refusal dropped the line: nothing of it is posted
  // Set when the duplicate warning jumped to the OK question: the line's figures are not
  // asked yet, so accepting there goes on with them instead of posting.
  Step after_jump = Step::ok;
  std::string refused_amount;  // a contract amount whose posting was refused
  // The stored figure the current field offered: taken as offered, it stays the single it
  // was (its text need not give the same bits back).
  std::optional<double> offered_figure;

  bool changing() const { return !old_item.empty(); }
  // A new line on `row`, changing stored item `stored` (0: none).
  void begin(int on_row, int stored);
};

// What a posting did: a refusal writes nothing; a changed row's discount and payment may
// be written before the row itself.
struct Posted {
  bool ok = false;
  bool extras_written = false;
};

struct Paid {
  float net = 0;
  std::string check;  // 8 characters
};

struct Tickent {
  Context& ctx;
  CustomerFiles customers;
  OpenItemFiles items;
  Posting posting{customers, items, &ctx};
  std::vector<Product> products;
  RememberedPrices prices;
  RememberedPrices prices_seen;  // as last read from the header
  HotKeys keys;
  Prompter prompter{ctx};
  FieldSteps<Line, Step> steps;

  int next_customer = 2;
  int current_row = 6;
  std::array<int, 24> row_items{};
  int row_item = 0;  // the stored item the next line changes
  std::string entry_date;
  float diesel_rate = 0;
  ItemLinks links;
  std::string customer_rec, annex_rec;
  Line line;

  explicit Tickent(Context& c);
  void run();

  // tickent.cpp: the screen, the row loop and the customer answer.
  void draw_screen();
  void one_line();
  void show_stored(int row, const std::string& it);
  void blank_row(int row);
  void drop_line(const Line& l);
  void show_figure(int row, int col, float value);
  void note(const std::string& text);
  void show_status(const std::string& text);
  void refuse(const std::string& why) { prompter.refuse(why); }
  // The whole line refused: nothing of it is written and the row is keyed again.
  void refuse_line(Line& l, const std::string& why);
  Go take_customer(Line& l, const Answer& a);
  void start_customer(Line& l, int chosen);
  int next_vendor();
  bool number_allowed(const Line& l);

  // line_table.cpp: the field steps and what they ask of the files.
  std::vector<FieldStep<Line, Step>> line_table();
  FieldStep<Line, Step> customer_step();
  FieldStep<Line, Step> date_step();
  FieldStep<Line, Step> type_step();
  FieldStep<Line, Step> gallons_step();
  FieldStep<Line, Step> in_tank_step();
  FieldStep<Line, Step> ticket_step();
  FieldStep<Line, Step> price_step();
  FieldStep<Line, Step> amount_step();
  FieldStep<Line, Step> contract_step();
  FieldStep<Line, Step> state_tax_step();
  FieldStep<Line, Step> product_tax_step();
  FieldStep<Line, Step> cost_step();
  FieldStep<Line, Step> ok_step();
  char stored_type(const Line& l) const;
  bool stored_figures(const Line& l) const;
  bool diesel_customer() const;
  bool taxed_customer() const;
  float remembered_price(char type) const;
  float remembered_cost(char type, float otherwise) const;
  void remember_price(const Line& l);
  void state_tax_lookup(Line& l, float amount);

  // discount.cpp: the duplicate check and the prompt-pay discount.
  bool duplicate_check(Line& l);
  Item line_charge(const Line& l) const;
  void discount_window(Line& l);
  std::string discount_base(Line& l);
  void take_payment(Line& l, const Paid& paid);
  int new_items_with_discount(const Line& l) const;
  std::optional<Paid> discount_procedure(Line& l, const Item& base, bool from_window);
  float discount_tax_adjust(const Item& base, float discount);
  std::optional<Paid> ask_net_and_check(const Line& l, float net);

  // posting.cpp
  bool post(Line& l);
  void post_line(const Line& l, Posted& done);
  // What a line's posting wrote: the row's item record, and the number of a file
  // failure after the line was posted (0: none).
  struct Written {
    int record = 0;
    int unfinished = 0;
  };
  std::vector<std::string> items_with(const Line& l) const;
  std::optional<Written> post_changed_line(const Line& l, const std::vector<std::string>& with,
                                           const std::string& it, const CustomerChange& change, Posted& done);
  std::optional<Written> post_new_line(const Line& l, const std::vector<std::string>& with,
                                       const std::string& it, const CustomerChange& change, Posted& done);
  std::string line_item(const Line& l, bool changed) const;
  std::string payment_item(const Line& l) const;

  // tickent.cpp: the quick add.
  int quick_add();
  int add_customer();
};

}  // namespace fd::tickent
