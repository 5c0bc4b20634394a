/*
 * Lays out one customer's account statement, either on paper or on the screen, with
 * settings_.to_printer choosing the device and the layout. begin has to come first, because it
 * stores the customer and resets the counters that the other methods rely on. The caller then adds
 * the opening balance and item lines, and footer closes the statement with the aged amounts. On
 * paper, line_count_ links the steps: it sets the padding under the address, triggers page breaks
 * and places the footer.
 */
#include "programs/MONBILL/statement.h"

#include <cmath>

#include "records/customer.h"

namespace fd::monbill {

namespace {

// Eleven characters wide, which is also the shift item_line uses between its debit and credit
// columns.
constexpr const char* amount_picture = "####,###.##";
constexpr const char* age_picture = "####,###,###.##";
constexpr const char* column_heading = "    DATE    INVOICE            TRANSACTION     DEBITS    CREDITS";

}  // namespace

// Every piece of output passes through here, so callbacks take a plain Channel& and need not know
// the device. The callback runs exactly once per call.
template <class Write>
void StatementLayout::line(Write&& write) {
  if (!settings_.to_printer) {
    write(static_cast<Channel&>(ctx_.screen_out));
    return;
  }
  write(static_cast<Channel&>(paper_));
}

void StatementLayout::begin(int customer_record, const std::string& customer) {
  customer_record_ = customer_record;
  customer_ = customer;
  page_number_ = 1;
  line_count_ = 0;
  if (settings_.to_printer) {
    // header must precede printer_address, which adds to the line count that header sets.
    header();
    printer_address();
  } else {
    screen_address();
  }
}

void StatementLayout::header() {
  auto blank = [&] { line([](Channel& ch) { print_items(ch, {std::string()}); }); };
  if (settings_.preprinted) {
    for (int i = 0; i < 5; ++i) blank();
    // The form has a box for a number here: the customer number, as in the address.
    line([&](Channel& ch) { print_items(ch, {tab(73), i16(customer_record_ - 1)}); });
    blank();
    line([&](Channel& ch) { print_items(ch, {tab(72), settings_.statement_date}); });
    // A starting position rather than a tally of the eight lines written above. printer_address
    // brings it to 16, or 17 with a second address line, then pads with five or four blanks.
    line_count_ = 13;
    return;
  }
  line([](Channel& ch) { print_items(ch, {tab(31), std::string("S T A T E M E N T")}); });
  blank();
  line([&](Channel& ch) { print_items(ch, {tab(36), settings_.statement_date}); });
  line_count_ = 3;
  blank();
  blank();
  line_count_ += 2;
  for (const std::string& text : ctx_.settings.letterhead) {
    // Centres the text on 80 columns: 20 characters give (80 - 20) / 2 = 30. Text too long to
    // centre starts at column 1 instead of at zero or a negative column.
    const int col = std::max(1, static_cast<int>(std::floor((80.0 - static_cast<double>(text.size())) / 2)));
    line([&](Channel& ch) { print_items(ch, {tab(col), text}); });
    ++line_count_;
  }
  blank();
  blank();
}

namespace {
// The second address line is printed when it holds anything in its first two places.
bool has_address_2(const std::string& customer) {
  // This is a string comparison, so an empty field or two blanks give false, while " A" gives
  // true. Text starting in the third place does not count.
  return customer::address_2.get(customer).substr(0, 2) > "  ";
}
}  // namespace

void StatementLayout::printer_address() {
  const std::string& c = customer_;
  line([&](Channel& ch) {
    print_items(ch, {tab(12), customer::client_name.get(c), tab(50), i16(customer_record_ - 1)});
  });
  line([&](Channel& ch) { print_items(ch, {tab(12), customer::address_1.get(c)}); });
  line_count_ += 2;
  if (has_address_2(c)) {
    line([&](Channel& ch) { print_items(ch, {tab(12), customer::address_2.get(c)}); });
    ++line_count_;
  }
  line([&](Channel& ch) {
    print_items(ch, {tab(12), city_line(c), tab(70), std::string("PAGE "), i16(page_number_)});
  });
  ++line_count_;
  // Padding ends with the count at 21, with or without a second address line, so the column
  // heading stays at the same height. A longer letterhead uses up this padding first.
  while (line_count_ <= 20) {
    line([](Channel& ch) { print_items(ch, {std::string()}); });
    ++line_count_;
  }
  line([](Channel& ch) { print_items(ch, {std::string(column_heading)}); });
}

// Leaves line_count_ alone, since the screen has no page breaks; the page number printed here
// therefore stays at 1.
void StatementLayout::screen_address() {
  const std::string& c = customer_;
  line([&](Channel& ch) {
    print_items(ch, {tab(3), i16(customer_record_ - 1), std::string(" "), customer::client_name.get(c),
                     std::string(" "), customer::phone_2.get(c)});
  });
  line([&](Channel& ch) { print_items(ch, {tab(8), customer::address_1.get(c)}); });
  if (has_address_2(c)) line([&](Channel& ch) { print_items(ch, {tab(8), customer::address_2.get(c)}); });
  line([&](Channel& ch) {
    print_items(ch, {tab(8), city_line(c), tab(70), std::string("PAGE "), i16(page_number_)});
  });
  line([](Channel& ch) { print_items(ch, {std::string(column_heading)}); });
}

void StatementLayout::opening_balance(double amount) {
  line([&](Channel& ch) {
    if (settings_.to_printer) {
      // The amount starts at column 43 whatever its sign, unlike in item_line. The trailing semi
      // keeps the line open for it.
      print_items(ch, {std::string(" "), tab(13), std::string("OPENING BALANCE"), tab(43), semi});
      print_using(ch, amount_picture, {sng(amount)});
    } else {
      print_using(ch, "   OPENING BALANCE                  ####,###.##", {sng(amount)});
    }
  });
}

void StatementLayout::item_line(const std::string& date, const std::string& ref,
                                const std::string& description, double t) {
  // Negative amounts move one picture width to the right, into the credit column: on paper from 43
  // to 54, on screen from 30 to 41.
  const int offset = t < 0 ? 11 : 0;
  line([&](Channel& ch) {
    if (settings_.to_printer) {
      print_items(ch, {std::string(" "), date, tab(13), ref, tab(35), description, tab(43 + offset), semi});
    } else {
      print_using(ch, "   \\      \\ \\        \\ \\      \\", {ref, description, date, semi});
      print_items(ch, {tab(30 + offset), semi});
    }
    print_using(ch, amount_picture, {dbl(t)});
  });
  ++line_count_;
}

void StatementLayout::page_break_check() {
  // A page whose count starts at 21 takes 23 item lines before reaching 44 and breaking.
  if (!settings_.to_printer || line_count_ < 44) return;
  line([](Channel& ch) { print_items(ch, {std::string()}); });
  line([](Channel& ch) { print_items(ch, {tab(40), std::string("--CONTINUED --")}); });
  line([](Channel& ch) { print_items(ch, {std::string("\f")}); });
  line_count_ = 0;
  // Must be raised before printer_address runs, as that prints the page number. The customer
  // stored by begin lets the whole page top be repeated.
  ++page_number_;
  header();
  printer_address();
}

void StatementLayout::message_lines(int message) {
  // Messages are numbered from 1, so message 2 reads messages_[1]. The index is not checked: the
  // caller must pass at least 1 and no more than the number of messages.
  for (const std::string& text : messages_[static_cast<std::size_t>(message - 1)]) {
    line([&](Channel& ch) { print_items(ch, {tab(10), text}); });
    ++line_count_;
  }
}

void StatementLayout::footer(const Ages& age, double balance, int dunning_level) {
  if (!settings_.to_printer) {
    line([](Channel& ch) {
      print_items(ch, {tab(31), std::string(" --------- --------- --------- ---------")});
    });
    // Five amounts are staggered over two rows. Fields are 15 wide, so this row starts at 21, 36
    // and 51, and the next at 31 and 46, placing ages 2 and 4 between their neighbours.
    line([&](Channel& ch) {
      print_items(ch, {tab(21), semi});
      print_using(ch, age_picture, {dbl(age[1]), dbl(age[3]), dbl(printed_cents(balance))});
    });
    line([&](Channel& ch) {
      print_items(ch, {tab(31), semi});
      print_using(ch, age_picture, {dbl(age[2]), dbl(age[4])});
    });
    line([](Channel& ch) { print_items(ch, {std::string()}); });
    line([](Channel& ch) { print_items(ch, {std::string()}); });
    return;
  }
  // Pads to a fixed height so the footer lands in the same place on short and long pages: a count
  // of 30 gives 16 blanks, 46 or more gives none.
  for (int i = line_count_; i <= 45; ++i) line([](Channel& ch) { print_items(ch, {std::string()}); });
  message_lines(1);
  line([](Channel& ch) { print_items(ch, {std::string()}); });
  line([](Channel& ch) {
    print_items(
        ch, {std::string("         CURRENT          30-60          60-90        OVER 90      TOTAL DUE")});
  });
  line([&](Channel& ch) {
    print_items(ch, {tab(2), semi});
    // The total is computed from the ages; the balance argument is used only on screen.
    print_using(ch, age_picture, {dbl(age[1]), dbl(age[2]), dbl(age[3]), dbl(age[4]), dbl(total_due(age))});
  });
  line([](Channel& ch) { print_items(ch, {std::string()}); });
  line_count_ += 4;
  // Dunning level 1 selects message 2, and so on upward.
  message_lines(dunning_level + 1);
  // Ejects the sheet, because begin sends no form feed before the next customer.
  line([](Channel& ch) { print_items(ch, {std::string("\f")}); });
}

}  // namespace fd::monbill
