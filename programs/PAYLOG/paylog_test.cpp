#include "programs/PAYLOG/paylog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "records/fields.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;

std::string lines(const std::vector<std::string>& ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\r\n";
  return s;
}

// A month of payments: customers 1, 2 and 256, dates in the three shapes found in old
// files, a payment of the year before, a delivery of the month and two deleted payments
// (killed, their customer still set) that no report lists.
struct March : Fixture {
  March() {
    for (auto [n, name] : {std::pair{1, "ABLE"}, {2, "BAKER"}, {256, "ZED"}}) {
      CustomerSpec c;
      c.name = name;
      customer(n, c);
    }
    Ledger ledger(*this);
    ledger.post({.customer = 1, .ticket = "1001", .date = "03/01/91", .type = "P", .amount = 50});
    ledger.post({.customer = 256, .ticket = "2001", .date = "3/1/91", .type = "P", .amount = 20});
    ledger.post({.customer = 1, .ticket = "1002", .date = "03/ 1/91", .type = "p", .amount = 25.25, .state_tax = 0.5});
    ledger.post({.customer = 2, .ticket = "3001", .date = "03/31/91", .type = "P", .amount = 10});
    ledger.post({.customer = 1, .ticket = "1003", .date = "03/15/90", .type = "P", .amount = 99});
    ledger.post({.customer = 1, .ticket = "1004", .date = "03/10/91", .type = "I", .amount = 500});
    ledger.post({.customer = 2, .ticket = "KILL", .date = "03/05/91", .type = "P", .amount = 70});
    ledger.post({.customer = 256, .ticket = "kill3002", .date = "03/05/91", .type = "p", .amount = 80});
  }
};

const std::string line_b = "3/1/91    256 ZED                  2001     P     20.00    0.00 ";
const std::string line_c = "03/ 1/91    1 ABLE                 1002     p     25.25    0.50 ";
const std::string line_a = "03/01/91    1 ABLE                 1001     P     50.00    0.00 ";
const std::string line_d = "03/31/91    2 BAKER                3001     P     10.00    0.00 ";
const std::vector<std::string> printer_heading = {
    std::string(23, ' ') + "MONTHS RECEIPTS REPORT", std::string(29, ' ') + "03/15/91",
    "  DATE   CUSTOMER                  CHECK #  TY    AMOUNT    DISCOUNT"};

// By day, then by the low byte of the customer record: customer 256 (record 257) before
// customer 1; the two payments of one day keep the order the swaps leave them in.
TEST(Paylog, MonthsPaymentsToThePrinter) {
  March data;
  auto run = data.run(paylog_main, "P{Enter}03/15/91{Enter}N{Enter}S{Enter}END{Enter}");
  std::vector<std::string> expected = printer_heading;
  for (const std::string& l : {line_b, line_c, line_a, line_d}) expected.push_back(l);
  expected.push_back(std::string(46, ' ') + "       105.25 ~~");  // no RECEIPTS line on paper
  expected.push_back("\f");
  EXPECT_EQ(run.printer, lines(expected));
  EXPECT_EQ(run.chained_to(), "HUBMENU");
}

TEST(Paylog, SubtotalsPerDayAndCustomer) {
  March data;
  auto run = data.run(paylog_main, "P{Enter}031591{Enter}D{Enter}S{Enter}END{Enter}");
  std::vector<std::string> expected = printer_heading;
  const std::string at47(46, ' ');
  for (const std::string& l : {line_b, at47 + "    20.00 ~~~", line_c, line_a, at47 + "    75.25 ~~~", line_d})
    expected.push_back(l);
  expected.push_back(at47 + "        10.00 ~~");
  expected.push_back("\f");
  EXPECT_EQ(run.printer, lines(expected));
}

TEST(Paylog, ScreenShowsTheTotalAndReceipts) {
  March data;
  auto run = data.run(paylog_main, "{Enter}3/15/91{Enter}{Enter}");
  EXPECT_EQ(run.screen_text(1), std::string(29, ' ') + "MONTHS RECEIPTS REPORT") << run.screen();
  EXPECT_EQ(run.screen_text(2), std::string(29, ' ') + "03/15/91");
  EXPECT_EQ(run.screen_text(3), "  DATE   CUSTOMER                  CHECK #    AMOUNT  DISCOUNT");
  EXPECT_EQ(run.screen_row(4).substr(0, line_b.size()), line_b);
  EXPECT_EQ(run.screen_row(7).substr(0, line_d.size()), line_d);
  // Without subtotals the last group is the whole month, its sum not rounded.
  EXPECT_EQ(run.screen_text(8), std::string(59, ' ') + "       105.25 ~~");
  EXPECT_EQ(run.screen_text(9), std::string(26, ' ') + "               ==============");
  EXPECT_EQ(run.screen_text(10), std::string(27, ' ') + "       RECEIPTS      $105.25");
  EXPECT_EQ(run.screen_text(11), "Press  ENTER to continue");
  EXPECT_TRUE(run.printer.empty());
}

// A payment counts once its customer's link record lists it: one cut short before its
// link (the item alone) and one listed only under another customer are not receipts,
// and the report is otherwise the same, line for line.
TEST(Paylog, OnlyPaymentsTheirCustomersLinkListsAreReceipts) {
  March data;
  Ledger ledger(data);
  const int alone = ledger.next_item_record();
  ledger.item(alone, {.customer = 1, .ticket = "1005", .date = "03/02/91", .type = "P", .amount = 40});
  const int elsewhere = alone + 1;
  ledger.item(elsewhere, {.customer = 2, .ticket = "3003", .date = "03/02/91", .type = "P", .amount = 30});
  ItemLinks zed = ledger.links_of(256);
  std::vector<int> first;
  for (int k = 1; k <= zed.last_slot; ++k) first.push_back(zed.item_slots[static_cast<std::size_t>(k)]);
  first.push_back(elsewhere);
  ledger.link_record(256, {first, {}});
  auto run = data.run(paylog_main, "P{Enter}03/15/91{Enter}N{Enter}S{Enter}END{Enter}");
  std::vector<std::string> expected = printer_heading;
  for (const std::string& l : {line_b, line_c, line_a, line_d}) expected.push_back(l);
  expected.push_back(std::string(46, ' ') + "       105.25 ~~");
  expected.push_back("\f");
  EXPECT_EQ(run.printer, lines(expected));
  // Without a link file nothing was ever posted whole.
  std::remove(data.path(arolink_file_name).c_str());
  run = data.run(paylog_main, "P{Enter}03/15/91{Enter}N{Enter}S{Enter}END{Enter}");
  EXPECT_EQ(run.printer, lines({printer_heading[0], printer_heading[1], printer_heading[2],
                                std::string(46, ' ') + "         0.00 ~~", "\f"}));
  EXPECT_FALSE(data.file_exists(arolink_file_name));
}

// The first screen page holds 18 lines, later pages 19.
TEST(Paylog, ScreenPages) {
  Fixture data;
  CustomerSpec c;
  c.name = "PAYER";
  data.customer(1, c);
  Ledger ledger(data);
  for (int d = 1; d <= 28; ++d) {
    const std::string day = (d < 10 ? "0" : "") + std::to_string(d);
    ledger.post({.customer = 1, .ticket = "T" + day, .date = "02/" + day + "/91", .type = "P", .amount = 1});
  }
  const std::string ask = "S{Enter}02/01/91{Enter}N{Enter}";
  auto first = data.run(paylog_main, ask);
  EXPECT_EQ(first.screen_row(21).substr(0, 18), "02/18/91    1 PAYE") << first.screen();
  EXPECT_EQ(first.screen_text(23), " Press any key to continue, ESC to Exit");
  auto second = data.run(paylog_main, ask + "x");
  EXPECT_EQ(second.screen_text(3), "  DATE   CUSTOMER                  CHECK         AMOUNT    DISCOUNT") << second.screen();
  EXPECT_EQ(second.screen_row(4).substr(0, 8), "02/19/91");
  EXPECT_EQ(second.screen_row(13).substr(0, 8), "02/28/91");
  auto left = data.run(paylog_main, ask + "{Esc}");
  // Esc ends the listing: the totals are of the lines shown.
  EXPECT_NE(left.screen().find("18.00 ~~"), std::string::npos) << left.screen();
  EXPECT_NE(left.screen().find("RECEIPTS       $18.00"), std::string::npos);
}

// Y keeps the sort file's customers; any answer but Y, y or D lists everyone.
TEST(Paylog, SortFileFilter) {
  March data;
  Ledger ledger(data);
  ledger.sort_file("MINE.SRT", {{3, "BAKER"}, {257, "ZED"}});
  auto run = data.run(paylog_main, "P{Enter}03/15/91{Enter}Y{Enter}NONE{Enter}y{Enter}MINE{Enter}");
  EXPECT_NE(run.printer.find(line_b), std::string::npos) << run.printer;
  EXPECT_NE(run.printer.find(line_d), std::string::npos);
  EXPECT_EQ(run.printer.find("ABLE"), std::string::npos);
  auto missing = data.run(paylog_main, "P{Enter}03/15/91{Enter}Y{Enter}NONE{Enter}");
  EXPECT_NE(missing.screen_text(23).find("NONE NOT FOUND, TRY AGAIN"), std::string::npos) << missing.screen();
  EXPECT_EQ(missing.screen_row(11).substr(53, 1), "N");  // the sort question again
  auto all = data.run(paylog_main, "P{Enter}03/15/91{Enter}X{Enter}END{Enter}");
  EXPECT_NE(all.printer.find(line_a), std::string::npos);
}

// A printer fault on a listed line loses that line only: the listing goes on with the
// next payment, and the month's total still counts the payment (it is added before its
// line is printed). A line goes to the printer in one write, so it is never cut short.
TEST(Paylog, PrinterFaultOnALineGoesOnWithTheNext) {
  const std::string heading = lines(printer_heading);
  const std::string total = lines({std::string(46, ' ') + "       105.25 ~~", "\f"});
  struct Case {
    const char* what;
    std::size_t after;  // bytes on paper before the fault
    int failures;
    std::vector<std::string> listed;
  } cases[] = {
      {"first line", 0, 1, {line_c, line_a, line_d}},
      {"three lines", 0, 3, {line_d}},
      {"armed during the first line", 10, 1, {line_b, line_a, line_d}},
      {"third line", 2 * (line_b.size() + 2), 1, {line_b, line_c, line_d}},
  };
  for (const Case& c : cases) {
    March data;
    data.printer_failures = c.failures;
    data.printer_failures_after = heading.size() + c.after;
    auto run = data.run(paylog_main, "P{Enter}03/15/91{Enter}N{Enter}S{Enter}END{Enter}");
    EXPECT_EQ(run.printer, heading + lines(c.listed) + total) << c.what;
    EXPECT_FALSE(run.shows("PROBLEM WITH YOUR PRINTER")) << c.what;
    EXPECT_EQ(run.chained_to(), "HUBMENU") << c.what;
  }
}

// A D subtotal is two writes, its tab and then its figure: when the figure's write is
// refused, the tab's blanks are on paper and the line is ended before the listing goes on
// (the payment whose turn brought the subtotal is lost with it, as a faulted line is).
TEST(Paylog, PrinterFaultOnASubtotalsFigureEndsItsLine) {
  March data;
  data.printer_failures = 1;
  data.printer_failures_after = lines(printer_heading).size() + line_b.size() + 2 + 1;
  auto run = data.run(paylog_main, "P{Enter}031591{Enter}D{Enter}S{Enter}END{Enter}");
  const std::string at47(46, ' ');
  std::vector<std::string> expected = printer_heading;
  for (const std::string& l : {line_b, at47, at47 + "    20.00 ~~~", line_a, at47 + "    50.00 ~~~", line_d})
    expected.push_back(l);
  expected.push_back(at47 + "        10.00 ~~");
  expected.push_back("\f");
  EXPECT_EQ(run.printer, lines(expected));
  EXPECT_EQ(run.chained_to(), "HUBMENU");
}

// The heading and the closing total are not listed lines: a fault there shows the
// printer dialog, and Enter prints them again in full.
TEST(Paylog, PrinterFaultOutsideTheLinesShowsThePrinterDialog) {
  const std::string heading = lines(printer_heading);
  const std::string body = lines({line_b, line_c, line_a, line_d});
  std::vector<std::string> full = printer_heading;
  for (const std::string& l : {line_b, line_c, line_a, line_d}) full.push_back(l);
  full.push_back(std::string(46, ' ') + "       105.25 ~~");
  full.push_back("\f");
  for (std::size_t after : {std::size_t{0}, heading.size() + body.size()}) {
    March data;
    data.printer_failures = 1;
    data.printer_failures_after = after;
    auto stopped = data.run(paylog_main, "P{Enter}03/15/91{Enter}N{Enter}");
    EXPECT_EQ(stopped.screen_row(23).substr(1, 67),
              "*** THERE IS A PROBLEM WITH YOUR PRINTER,PLEASE FIX AND PRESS ENTER")
        << after << "\n" << stopped.screen();
    auto run = data.run(paylog_main, "P{Enter}03/15/91{Enter}N{Enter}{Enter}S{Enter}END{Enter}");
    EXPECT_EQ(run.printer, lines(full)) << after;
    EXPECT_EQ(run.chained_to(), "HUBMENU");
  }
}

// A long month goes to the printer in pieces: a fault on a line anywhere, on the first or
// last line of a piece or running over from one piece into the next, loses those lines
// only, and the pages break as they would had the lines gone out one write each (a lost
// line does not count on its page).
TEST(Paylog, PrinterFaultInALongListingLosesThoseLinesOnly) {
  struct Long : Fixture {
    Long() {
      for (int n = 1; n <= 30; ++n) {
        CustomerSpec c;
        c.name = "CUSTOMER " + std::to_string(n);
        customer(n, c);
      }
      Ledger ledger(*this);
      for (int i = 0; i < 2100; ++i) {
        char date[9];
        std::snprintf(date, sizeof date, "03/%02d/91", 1 + i % 28);
        ledger.post({.customer = 1 + i % 30, .ticket = std::to_string(5000 + i), .date = date, .type = "P",
                     .amount = 1.0 + i % 97});
      }
    }
  };
  const std::string keys = "P{Enter}03/15/91{Enter}N{Enter}S{Enter}END{Enter}";
  const std::string heading = lines(printer_heading);
  Long data;  // only read: every run uses it
  const std::string clean = data.run(paylog_main, keys).printer;
  // The listed lines, without the page breaks, and the closing total.
  std::vector<std::string> listed;
  std::vector<std::size_t> starts;  // where each listed line begins on the clean paper
  std::size_t at = heading.size();
  for (;;) {
    const std::size_t end = clean.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = clean.substr(at, end - at);
    if (line.rfind("\f", 0) == 0) {
      if (line.size() == 1 && end + 2 == clean.size()) break;
      at = end + 2 + heading.size();  // the next page's heading follows its form feed
      continue;
    }
    if (line.rfind(std::string(46, ' '), 0) == 0) break;  // the closing total
    listed.push_back(line);
    starts.push_back(at);
    at = end + 2;
  }
  ASSERT_EQ(listed.size(), 2100u);
  ASSERT_GT(clean.size(), 2 * 64 * 1024u);
  const std::string total = clean.substr(at);
  // A page holds 53 lines under its heading.
  auto paper_without = [&](std::size_t from, int lost) {
    std::string p = heading;
    int on_page = 0;
    for (std::size_t k = 0; k < listed.size(); ++k) {
      if (k >= from && k < from + static_cast<std::size_t>(lost)) continue;
      p += listed[k] + "\r\n";
      if (++on_page == 53) {
        p += "\f\r\n" + heading;
        on_page = 0;
      }
    }
    return p + total;
  };
  // The first line of the second piece: the first whose start is 64 KiB past the first's.
  std::size_t second = 0;
  while (starts[second] - starts[0] < 64 * 1024) ++second;
  struct Case {
    std::size_t line;
    int failures;
  } cases[] = {{0, 1}, {7, 1}, {second - 1, 1}, {second, 1}, {second - 1, 3}, {second + 40, 2}, {2099, 1}};
  for (const Case& c : cases) {
    data.printer_failures = c.failures;
    data.printer_failures_after = starts[c.line];
    auto run = data.run(paylog_main, keys);
    EXPECT_EQ(run.printer, paper_without(c.line, c.failures)) << c.line << " " << c.failures;
    EXPECT_FALSE(run.shows("PROBLEM WITH YOUR PRINTER")) << c.line;
    EXPECT_EQ(run.chained_to(), "HUBMENU") << c.line;
  }
}

TEST(Paylog, MonthOutsideTheYearIsAskedAgain) {
  March data;
  auto run = data.run(paylog_main, "P{Enter}13/01/91{Enter}");
  EXPECT_GT(run.beeps, 0);
  EXPECT_TRUE(run.printer.empty());
  EXPECT_TRUE(run.keys_ran_out());
}

TEST(Paylog, NoCustomerFileCreatesNothing) {
  Fixture data;
  auto run = data.run(paylog_main, "P{Enter}");
  EXPECT_TRUE(run.shows("*** NO CUSTOMER FILE IN")) << run.screen();
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_FALSE(data.file_exists("AROPEN.QZD"));
  EXPECT_FALSE(data.file_exists("CUSTOMER.QZD"));
}

}  // namespace
}  // namespace fd
