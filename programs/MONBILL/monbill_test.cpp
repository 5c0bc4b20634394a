#include "programs/MONBILL/monbill.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/trap.h"
#include "platform/cp437.h"
#include "records/sort_files.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "testing/virtual_platform.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::ItemSpec;
using testing::Ledger;

struct Answers {
  std::string messages = "N{Enter}N{Enter}";
  std::string date = "03/15/91";
  std::string output = "P";
  std::string zero = "N";
  std::string preprinted = "N";
  std::string sorted = "N";
  std::string low = "1";
  std::string high = "1";
};

std::string keys(const Answers& a) {
  std::string k = a.messages;
  for (const std::string* s : {&a.date, &a.output, &a.zero, &a.preprinted, &a.sorted, &a.low, &a.high})
    k += *s + "{Enter}";
  if (a.output == "S") k += "{Enter}";  // the pause at the end
  return k;
}

CustomerSpec person(const std::string& name, const std::string& address_2 = "") {
  CustomerSpec c;
  c.name = name;
  c.address_1 = "1 ELM ST";
  c.address_2 = address_2;
  c.city = "SPRINGFIELD";
  c.state = "NY";
  c.zip = "12345";
  c.phone_2 = "555-0101";
  return c;
}

MessageLines sample_messages() {
  MessageLines m;
  const char* names[] = {"SALES", "CURRENT", "THIRTY", "SIXTY", "NINETY"};
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = 0; j < 3; ++j) m[i][j] = std::string(names[i]) + " " + std::to_string(j + 1);
  return m;
}

// The printer bytes as lines (CR LF cut off).
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return out;
}

int index_of(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// The printed age line: column 2 onwards, five fields of 15 (amounts below 1,000).
std::string ages_line(double c, double d30, double d60, double d90) {
  char buf[128];
  std::snprintf(buf, sizeof buf, " %15.2f%15.2f%15.2f%15.2f%15.2f", c, d30, d60, d90, c + d30 + d60 + d90);
  return buf;
}

// A message line as it is kept: padded with 50 spaces, at most 60 characters.
std::string padded(const std::string& text) {
  return (text + std::string(50, ' ')).substr(0, 60);
}

const char* heading = "    DATE    INVOICE            TRANSACTION     DEBITS    CREDITS";
const char* ages_heading = "         CURRENT          30-60          60-90        OVER 90      TOTAL DUE";

class Monbill : public ::testing::Test {
 protected:
  void SetUp() override {
    data.control();
    data.customer(1, person("ADAMS"));
    ledger.messages(sample_messages());
  }
  std::vector<std::string> print(const Answers& a = {}) {
    run = data.run(monbill_main, keys(a));
    EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
    return lines_of(run.printer);
  }
  // The age line and the dunning message of the only statement.
  void expect_footer(const std::vector<std::string>& p, const std::string& ages, const std::string& dunning) {
    int h = index_of(p, ages_heading);
    ASSERT_GE(h, 0) << run.printer;
    EXPECT_EQ(p[h + 1], ages);
    EXPECT_EQ(p[h + 3], "         " + padded(dunning + " 1"));
  }
  Fixture data;
  Ledger ledger{data};
  testing::RunResult run;
};

// Plain paper, one page: every line of the statement where the forms expect it.
TEST_F(Monbill, PlainPaperStatementLayout) {
  ledger.post({.customer = 1, .ticket = "1001", .date = "1/2/91", .amount = 120});
  ledger.post({.customer = 1, .ticket = "1002", .date = "02/20/91", .type = "C", .amount = 20});
  ledger.post({.customer = 1, .ticket = "4711", .date = "03/01/91", .type = "P", .amount = 50.5});
  auto p = print();
  ASSERT_GE(p.size(), 60u) << run.printer;
  EXPECT_EQ(p[0], std::string(30, ' ') + "S T A T E M E N T");
  EXPECT_EQ(p[2], std::string(35, ' ') + "03/15/91");
  EXPECT_EQ(p[5], std::string(29, ' ') + "FUELDESK TEST OIL CO");  // (80 - 20) / 2 = 30
  EXPECT_EQ(p[6], std::string(32, ' ') + "12 MAIN STREET");
  EXPECT_EQ(p[11].substr(0, 52),
            std::string(11, ' ') + "ADAMS" + std::string(25, ' ') + std::string(8, ' ') + " 1 ");
  EXPECT_EQ(p[13], std::string(11, ' ') + "SPRINGFIELD NY 12345" + std::string(69 - 31, ' ') + "PAGE  1 ");
  // Blank lines up to line count 21, then the heading: 11 + 3 + 9 lines before it.
  EXPECT_EQ(p[23], heading);
  EXPECT_EQ(p[24], " 01/02/91   1001                  INVOICE      120.00");
  // A 9-character description passes column 43: the debit goes to the next line.
  EXPECT_EQ(p[25], " 02/20/91   1002                  CONTRACT ");
  EXPECT_EQ(p[26], std::string(42, ' ') + "      20.00");
  EXPECT_EQ(p[27], " 03/01/91   4711                  PAYMENT " + std::string(11, ' ') + "     -50.50");
  // Footer: blank lines while the count runs from 24 to 45, the sales message, ...
  EXPECT_EQ(p[28 + 22], "         " + padded("SALES 1"));
  EXPECT_EQ(p[53], "");
  EXPECT_EQ(p[54], ages_heading);
  // The payment clears nothing older; 120 (72 days) is 30-60, the contract current.
  EXPECT_EQ(p[55], ages_line(20, 69.5, 0, 0));
  EXPECT_EQ(p[57], "         " + padded("THIRTY 1"));
  EXPECT_EQ(p[60], "\f");
  EXPECT_EQ(p.size(), 61u);
}

TEST_F(Monbill, AgeColumnBoundaries) {
  // Statement 03/15/91: days 45, 60 and a future date are current; 61 and 90 are 30-60;
  // 91 and 120 are 60-90; 121 is over 90.
  const std::pair<const char*, double> items[] = {
      {"01/29/91", 1},  {"01/14/91", 2},  {"04/01/91", 4},  {"01/13/91", 8},
      {"12/15/90", 16}, {"12/14/90", 32}, {"11/15/90", 64}, {"11/14/90", 128},
  };
  for (const auto& [date, amount] : items) ledger.post({.customer = 1, .date = date, .amount = amount});
  expect_footer(print(), ages_line(7, 24, 96, 128), "NINETY");
}

TEST_F(Monbill, LeapYearAndCenturyCounts) {
  struct Case {
    const char* statement;
    const char* item;
    std::string ages;
  };
  const Case cases[] = {
      {"03/15/92", "01/14/92", ages_line(0, 10, 0, 0)},  // 29-day February: 61 days
      {"03/15/91", "01/14/91", ages_line(10, 0, 0, 0)},  // 60 days
      {"03/15/00", "01/14/00", ages_line(0, 10, 0, 0)},  // 00 is a leap year
      {"01/15/00", "11/01/99", ages_line(0, 10, 0, 0)},  // 75 days across the century
  };
  for (const Case& c : cases) {
    Fixture fx;
    fx.control();
    fx.customer(1, person("ADAMS"));
    Ledger l(fx);
    l.messages(sample_messages());
    l.post({.customer = 1, .date = c.item, .amount = 10});
    Answers a;
    a.date = c.statement;
    auto r = fx.run(monbill_main, keys(a));
    auto p = lines_of(r.printer);
    int h = index_of(p, ages_heading);
    ASSERT_GE(h, 0) << c.statement;
    EXPECT_EQ(p[h + 1], c.ages) << c.statement << " " << c.item;
  }
}

// Older files hold payments typed "p" as well: they are payments all the same.
TEST_F(Monbill, PaymentsClearTheOldestColumnsFirst) {
  for (const char* type : {"P", "p"}) {
    Fixture fx;
    fx.control();
    fx.customer(1, person("ADAMS"));
    Ledger l(fx);
    l.messages(sample_messages());
    l.post({.customer = 1, .date = "10/01/90", .amount = 100});
    l.post({.customer = 1, .date = "03/01/91", .amount = 50});
    l.post({.customer = 1, .ticket = "55", .date = "03/10/91", .type = type, .amount = 120});
    run = fx.run(monbill_main, keys({}));
    auto p = lines_of(run.printer);
    EXPECT_GE(index_of(p, " 03/10/91   55                    PAYMENT                -120.00"), 0)
        << type << "\n"
        << run.printer;
    expect_footer(p, ages_line(30, 0, 0, 0), "CURRENT");
  }
}

// A ledger across the turn of the century, posted out of date order, on a statement of
// 01/31/00 (a 29-day February in both month sums). Dated in order 09/20/99, 10/25/99,
// 11/15/99, 01/10/00 and the payment of 01/15/00:
//   09/20/99: 365 + 0 - 244 - 20 + 31 = 132 days, ceil(132 / 30) - 1 = 4: over 90
//   10/25/99: 365 + 0 - 274 - 25 + 31 =  97 days, 4 - 1 = 3: 60-90
//   11/15/99: 365 + 0 - 305 - 15 + 31 =  76 days, 3 - 1 = 2: 30-60
//   01/10/00:   0 + 0 -   0 - 10 + 31 =  21 days: current
// The payment of 120.00 comes after them all: over 90 30.00 - 120.00 leaves -90.00 to
// carry, 60-90 100.00 - 90.00 = 10.00. Current 50.00, 30-60 40.00, total 100.00, the
// 60-day message. Taken by the two-digit year, 2000's items would come first and the
// payment would fall on an empty over-90 column.
TEST_F(Monbill, LedgerAcrossTheCentury) {
  ledger.post({.customer = 1, .ticket = "5", .date = "01/10/00", .amount = 50});
  ledger.post({.customer = 1, .ticket = "1", .date = "09/20/99", .amount = 30});
  ledger.post({.customer = 1, .ticket = "9", .date = "01/15/00", .type = "P", .amount = 120});
  ledger.post({.customer = 1, .ticket = "3", .date = "11/15/99", .amount = 40});
  ledger.post({.customer = 1, .ticket = "2", .date = "10/25/99", .amount = 100});
  Answers a;
  a.date = "01/31/00";
  auto p = print(a);
  int h = index_of(p, heading);
  ASSERT_GE(h, 0) << run.printer;
  const char* order[] = {" 09/20/99   1 ", " 10/25/99   2 ", " 11/15/99   3 ", " 01/10/00   5 ",
                         " 01/15/00   9 "};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(p[h + 1 + i].substr(0, 14), order[i]) << run.printer;
  expect_footer(p, ages_line(50, 40, 10, 0), "SIXTY");
}

// Cents summed in binary leave traces that must neither print as "-0.00" nor pick the
// dunning message of a column that shows 0.00.
TEST_F(Monbill, ColumnsAreTakenToTheCent) {
  struct Case {
    const char* what;
    std::vector<ItemSpec> items;
    std::string ages;
    const char* dunning;
  };
  const Case cases[] = {
      {"0.10 + 0.20 - 0.30 over 90 is nothing owed there",
       {{.customer = 1, .date = "06/01/26", .amount = 0.10},
        {.customer = 1, .date = "06/01/26", .amount = 0.20},
        {.customer = 1, .date = "07/01/26", .type = "P", .amount = 0.30},
        {.customer = 1, .date = "12/20/26", .amount = 50}},
       ages_line(50, 0, 0, 0),
       "CURRENT"},
      {"0.30 - 0.10 - 0.20 is no credit",
       {{.customer = 1, .date = "12/01/26", .amount = 0.30},
        {.customer = 1, .date = "12/05/26", .type = "P", .amount = 0.10},
        {.customer = 1, .date = "12/06/26", .type = "P", .amount = 0.20}},
       ages_line(0, 0, 0, 0),
       "CURRENT"},
  };
  for (const Case& c : cases) {
    Fixture fx;
    fx.control();
    fx.customer(1, person("ADAMS"));
    Ledger l(fx);
    l.messages(sample_messages());
    for (const ItemSpec& it : c.items) l.post(it);
    Answers a;
    a.date = "12/31/26";
    a.zero = "Y";
    run = fx.run(monbill_main, keys(a));
    auto p = lines_of(run.printer);
    EXPECT_EQ(index_of(p, "-0.00"), -1) << c.what << "\n" << run.printer;
    expect_footer(p, c.ages, c.dunning);
  }
}

TEST_F(Monbill, CreditBalanceEndsInTheOverNinetyColumn) {
  ledger.post({.customer = 1, .date = "03/01/91", .amount = 20});
  ledger.post({.customer = 1, .date = "03/10/91", .type = "P", .amount = 50});
  Answers a;
  a.zero = "Y";  // a credit balance is below 0.01
  expect_footer(print(a), ages_line(0, 0, 0, -30), "CURRENT");
}

TEST_F(Monbill, DiscountCreditIsOverNinety) {
  ledger.post({.customer = 1, .date = "01/20/91", .amount = 200});
  ledger.post({.customer = 1, .date = "03/10/91", .type = "A", .amount = -5, .state_tax = -0.25});
  auto p = print();
  EXPECT_GE(index_of(p, " 03/10/91                         INVOICE                  -5.25"), 0)
      << run.printer;
  // 200 is current; -5.25 in over 90 moves nowhere (the last column) and is not money due.
  expect_footer(p, ages_line(200, 0, 0, -5.25), "CURRENT");
}

TEST_F(Monbill, BalanceForwardIsTheOpeningBalance) {
  ledger.post({.customer = 1, .ticket = "BALFWD", .date = "11/01/90", .type = "B", .amount = 75});
  ledger.post({.customer = 1, .ticket = "9", .date = "03/01/91", .amount = 25});
  auto p = print();
  int h = index_of(p, heading);
  ASSERT_GE(h, 0);
  EXPECT_EQ(p[h + 1], std::string(" ") + std::string(11, ' ') + "OPENING BALANCE" + std::string(15, ' ') +
                          "      75.00");
  EXPECT_EQ(p[h + 2], " 03/01/91   9                     INVOICE       25.00");
  EXPECT_EQ(index_of(p, "BALFWD"), -1);
  EXPECT_EQ(index_of(p, "OPEN BAL"), -1);
  expect_footer(p, ages_line(25, 0, 0, 75), "NINETY");
}

TEST_F(Monbill, CashPaymentAndProductLabels) {
  ledger.products({{.code = "K", .name = "KEROSENE 1-K GRADE"}});
  ledger.post({.customer = 1, .ticket = "77", .date = "03/01/91", .type = "K", .amount = 80});
  ledger.post({.customer = 1, .ticket = std::string(8, '\0'), .date = "03/02/91", .type = "P", .amount = 30});
  ledger.post({.customer = 1, .ticket = "KILL", .date = "03/03/91", .amount = 999});
  ledger.post({.customer = 1, .ticket = "kill", .date = "03/03/91", .amount = 999});
  ledger.post({.customer = 1, .ticket = "78", .date = "03/04/91", .type = "X", .amount = 1});
  auto p = print();
  int h = index_of(p, heading);
  ASSERT_GE(h, 0) << run.printer;
  EXPECT_EQ(p[h + 1], " 03/01/91   77                    KEROSENE      80.00");
  EXPECT_EQ(p[h + 2], " 03/02/91   CASH                  PAYMENT                 -30.00");
  EXPECT_EQ(p[h + 3], " 03/04/91   78                    X              1.00");
  EXPECT_EQ(index_of(p, "999"), -1);
}

// A load is left off the statement unless the product table names its letter; it is
// counted for the balance that decides whether a statement is due either way.
TEST_F(Monbill, LoadItemsAndTheProductTable) {
  struct Case {
    bool load_product;
    const char* load_line;  // empty: not printed
    std::string ages;
  };
  const Case cases[] = {
      {false, "", ages_line(5, 0, 0, 0)},
      {true, " 03/02/91   L1                    LOAD ACC      10.00", ages_line(15, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    Fixture fx;
    fx.control();
    fx.customer(1, person("ADAMS"));
    Ledger l(fx);
    l.messages(sample_messages());
    if (c.load_product) l.products({{.code = "L", .name = "LOAD ACCOUNT"}});
    const int invoice = l.post({.customer = 1, .ticket = "I1", .date = "03/01/91", .amount = 5});
    // Loads are not linked when they are posted: this one is listed by hand.
    const int load = l.post({.customer = 1, .ticket = "L1", .date = "03/02/91", .type = "L", .amount = 10});
    l.link_record(1, {.first = {invoice, load}, .second = {}});
    auto r = fx.run(monbill_main, keys({}));
    auto p = lines_of(r.printer);
    int h = index_of(p, heading);
    ASSERT_GE(h, 0) << r.printer;
    EXPECT_EQ(p[h + 1], " 03/01/91   I1                    INVOICE        5.00");
    if (*c.load_line)
      EXPECT_EQ(p[h + 2], c.load_line);
    else
      EXPECT_EQ(index_of(p, "L1"), -1) << r.printer;
    int a = index_of(p, ages_heading);
    ASSERT_GE(a, 0);
    EXPECT_EQ(p[a + 1], c.ages) << c.load_product;
  }
}

// Only a ticket stored as "BALFWD" and two spaces is a balance forward; one padded with
// NULs is an ordinary item, printed (its NULs as spaces) and not in the opening balance.
TEST_F(Monbill, BalanceForwardIsToldByTheStoredTicket) {
  ledger.post({.customer = 1, .ticket = std::string("BALFWD\0\0", 8), .date = "03/01/91", .amount = 40});
  auto p = print();
  int h = index_of(p, heading);
  ASSERT_GE(h, 0) << run.printer;
  EXPECT_EQ(index_of(p, "OPENING BALANCE"), -1);
  EXPECT_EQ(p[h + 1], " 03/01/91   BALFWD                INVOICE       40.00");
  expect_footer(p, ages_line(40, 0, 0, 0), "CURRENT");
}

TEST_F(Monbill, ItemOfAnotherCustomerIsNotBilled) {
  data.customer(2, person("BAKER"));
  ledger.post({.customer = 1, .ticket = "1", .date = "03/01/91", .amount = 10});
  int stray = ledger.post({.customer = 2, .ticket = "2", .date = "03/01/91", .amount = 500});
  ledger.link_record(1, {.first = {2, stray}, .second = {}});
  auto p = print();
  EXPECT_EQ(index_of(p, "500.00"), -1) << run.printer;
  expect_footer(p, ages_line(10, 0, 0, 0), "CURRENT");
}

// A killed item is no item: it neither makes a statement due nor, alone, makes one at
// all. A settled account gets a statement only when zero balances are asked for.
TEST_F(Monbill, ZeroBalanceCustomers) {
  data.customer(2, person("BAKER"));
  data.customer(3, person("CARTER"));
  ledger.post({.customer = 1, .ticket = "KILL", .date = "03/01/91", .amount = 500});
  ledger.post({.customer = 2, .ticket = "1", .date = "03/01/91", .amount = 10});
  ledger.post({.customer = 3, .ticket = "2", .date = "03/01/91", .amount = 40});
  ledger.post({.customer = 3, .ticket = "3", .date = "03/02/91", .type = "P", .amount = 40});
  ledger.post({.customer = 3, .ticket = "kill", .date = "03/03/91", .amount = 500});
  Answers a;
  a.high = "3";
  auto p = print(a);
  EXPECT_EQ(index_of(p, "ADAMS"), -1) << run.printer;
  EXPECT_GE(index_of(p, "BAKER"), 0);
  EXPECT_EQ(index_of(p, "CARTER"), -1) << run.printer;
  a.zero = "Y";
  p = print(a);
  EXPECT_EQ(index_of(p, "ADAMS"), -1) << run.printer;
  const int carter = index_of(p, "CARTER");
  ASSERT_GT(carter, index_of(p, "BAKER"));
  EXPECT_EQ(index_of(p, "500.00"), -1);
  const int h = index_of(p, ages_heading, static_cast<std::size_t>(carter));
  ASSERT_GE(h, 0);
  EXPECT_EQ(p[h + 1], ages_line(0, 0, 0, 0));
}

// Pre-printed forms, three address lines: the heading is the 17th line and the 23rd
// item line breaks the page.
TEST_F(Monbill, PreprintedFormsPageBreak) {
  data.customer(7, person("CARTER", "APT 4"));
  for (int i = 1; i <= 24; ++i)
    ledger.post({.customer = 7, .ticket = std::to_string(i), .date = "03/01/91", .amount = 1});
  Answers a;
  a.preprinted = "Y";
  a.low = a.high = "7";
  auto p = print(a);
  ASSERT_GE(p.size(), 17u);
  EXPECT_EQ(p[5], std::string(72, ' ') + " 7 ");
  EXPECT_EQ(p[7], std::string(71, ' ') + "03/15/91");
  EXPECT_EQ(p[8], std::string(11, ' ') + "CARTER" + std::string(24, ' ') + std::string(8, ' ') + " 7 ");
  EXPECT_EQ(p[16], heading);
  EXPECT_EQ(p[16 + 23].substr(0, 14), " 03/01/91   23");
  EXPECT_EQ(p[16 + 24], "");
  EXPECT_EQ(p[16 + 25], std::string(39, ' ') + "--CONTINUED --");
  EXPECT_EQ(p[16 + 26], "\f");
  // Page 2: the header and the address again.
  EXPECT_EQ(p[16 + 27 + 11].find("PAGE  2 "), 69u);
  EXPECT_EQ(p[16 + 27 + 16], heading);
  EXPECT_EQ(p[16 + 27 + 17].substr(0, 14), " 03/01/91   24");
  expect_footer(p, ages_line(24, 0, 0, 0), "CURRENT");
}

TEST_F(Monbill, ScreenStatement) {
  ledger.post({.customer = 1, .ticket = "1001", .date = "03/01/91", .amount = 40});
  ledger.post({.customer = 1, .ticket = "1002", .date = "03/02/91", .type = "P", .amount = 15});
  Answers a;
  a.output = "S";
  run = data.run(monbill_main, keys(a));
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_TRUE(run.printer.empty());
  // The statement scrolled up to the pause: find its rows from the end.
  int row = 0;
  for (int r = 1; r <= 24; ++r)
    if (run.screen_row(r).substr(0, 9) == "   1  ADA") row = r;
  ASSERT_GT(row, 0) << run.screen();
  EXPECT_EQ(run.screen_row(row + 2).substr(7, 20), "SPRINGFIELD NY 12345");
  EXPECT_EQ(run.screen_row(row + 2).substr(69, 8), "PAGE  1 ");
  EXPECT_EQ(run.screen_row(row + 4).substr(0, 31), "   1001     INVOICE    03/01/91");
  // The debit's amount is on the next line at column 30; the credit stays at column 41.
  EXPECT_EQ(run.screen_row(row + 5).substr(29, 11), "      40.00");
  EXPECT_EQ(run.screen_row(row + 6).substr(0, 51),
            "   1002     PAYMENT    03/02/91" + std::string(9, ' ') + "     -15.00");
  EXPECT_EQ(run.screen_row(row + 8).substr(20, 45), "          25.00           0.00          25.00");
  EXPECT_EQ(run.screen_row(row + 9).substr(30, 30), "           0.00           0.00");
  EXPECT_TRUE(run.shows("Press ENTER when ready"));
}

TEST_F(Monbill, SortFileOrderAndMissingSortFile) {
  data.customer(2, person("BAKER"));
  data.customer(3, person("CARTER"));
  for (int c = 1; c <= 3; ++c) ledger.post({.customer = c, .date = "03/01/91", .amount = 5});
  ledger.sort_file("BYNAME.SRT", {{4, "CARTER"}, {2, "ADAMS"}});
  Answers a;
  a.sorted = "Y{Enter}NOSUCH{Enter}Y{Enter}NOFOLDER/X{Enter}Y{Enter}BYNAME";
  a.high = "3";
  auto p = print(a);
  int carter = index_of(p, "CARTER"), adams = index_of(p, "ADAMS");
  EXPECT_GE(carter, 0);
  EXPECT_GT(adams, carter);
  EXPECT_EQ(index_of(p, "BAKER"), -1);  // the run ends with the sort file
}

// With a range, the sort file is still read to its end: customers late in the file
// may be in the range.
TEST_F(Monbill, SortFileIsReadWholeWithARange) {
  const char* names[] = {"", "ADAMS", "BAKER", "CARTER", "DAVIS", "EVANS"};
  for (int c = 1; c <= 5; ++c) {
    data.customer(c, person(names[c]));
    ledger.post({.customer = c, .date = "03/01/91", .amount = 5});
  }
  ledger.sort_file("CUSTOMER.SRT", {{6, "E"}, {5, "D"}, {4, "C"}, {3, "B"}, {2, "A"}});
  Answers a;
  a.sorted = "Y{Enter}";  // the default name
  a.low = "1";
  a.high = "2";
  auto p = print(a);
  const int baker = index_of(p, "BAKER"), adams = index_of(p, "ADAMS");
  EXPECT_GE(baker, 0) << run.printer;
  EXPECT_GT(adams, baker);
  EXPECT_EQ(index_of(p, "CARTER"), -1);
}

// The name is asked below the question, inside the frame; a shorter name's message
// leaves nothing of a longer one's.
TEST_F(Monbill, SortFileQuestionsStayInsideTheFrame) {
  const std::string answers = "N{Enter}N{Enter}03/15/91{Enter}P{Enter}N{Enter}N{Enter}";
  run = data.run(monbill_main, answers + "Y{Enter}NOSUCHFILE{Enter}Y{Enter}NOPE{Enter}Y{Enter}AB");
  ASSERT_TRUE(run.keys_ran_out());
  const std::string bar(std::string_view("║"_cp437.view()));
  for (int row : {18, 19, 21}) EXPECT_EQ(run.screen_row(row).substr(79), bar) << row << "\n" << run.screen();
  EXPECT_EQ(run.screen_text(18),
            "║ARE YOU PRINTING  FROM A SORTED CUSTOMER LIST? Y" + std::string(30, ' ') + "║");
  EXPECT_EQ(run.screen_text(19), "║ENTER SORT FILE NAME or return ? AB" + std::string(43, ' ') + "║");
  EXPECT_EQ(run.screen_text(21), "║ NOPE not found" + std::string(63, ' ') + "║");
}

// Refused dates: a bad month, a four-digit year, an empty answer (which the checker
// passes as 00/00/00) and month 0, each with "BAD DATE" under the question.
TEST_F(Monbill, StatementDateIsAskedAgain) {
  ledger.post({.customer = 1, .date = "03/01/91", .amount = 5});
  Answers a;
  a.date = "13/01/91{Enter}03/15/1991{Enter}{Enter}00/15/91{Enter}3/15/91";
  auto p = print(a);
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p[2], std::string(35, ' ') + "03/15/91");
  EXPECT_GE(run.beeps, 1);
  for (const char* refused : {"", "00/15/91"}) {
    run = data.run(monbill_main, std::string("N{Enter}N{Enter}") + refused + "{Enter}");
    ASSERT_TRUE(run.keys_ran_out()) << refused;
    EXPECT_EQ(run.screen_text(10), "║ENTER STATEMENT DATE (MM/DD/YY) ? " + std::string(44, ' ') + "║");
    EXPECT_EQ(run.screen_text(11).substr(0, 12), "║BAD DATE ") << refused << "\n" << run.screen();
  }
}

// The title counts the item file's whole records, with or without a link file; the
// run creates neither file.
TEST(MonbillStart, TitleCountsTheItemRecords) {
  for (bool with_links : {true, false}) {
    Fixture data;
    data.control();
    data.customer(1, person("ADAMS"));
    data.write_file("AROPEN.QZD", std::string(64 * 3 + 10, ' '));
    if (with_links) data.write_file("AROLINK.QZD", "");
    auto run = data.run(monbill_main, "");
    EXPECT_EQ(run.screen_row(2).substr(1, 20), "DETAIL RECORDS     3") << with_links << run.screen();
    EXPECT_EQ(data.file_exists("AROLINK.QZD"), with_links);
  }
  // A full item file: the header and 32,766 items fit the field.
  Fixture full;
  full.control();
  full.customer(1, person("ADAMS"));
  full.write_file("AROPEN.QZD", std::string(64 * 32767, ' '));
  auto run = full.run(monbill_main, "");
  EXPECT_EQ(run.screen_row(2).substr(1, 21), "DETAIL RECORDS 32767 ") << run.screen();
}

TEST(MonbillStart, NoCustomerFileCreatesNothing) {
  Fixture data;
  data.control();
  auto run = data.run(monbill_main, "");
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_FALSE(data.file_exists("CUSTOMER.QZD"));
  EXPECT_FALSE(data.file_exists("AROPEN.QZD"));
  EXPECT_FALSE(data.file_exists("STMESS.QZD"));
}

TEST(MonbillPrinter, FaultReprintsTheSameLine) {
  Fixture data;
  data.control();
  data.customer(1, person("ADAMS"));
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = "1", .date = "03/01/91", .amount = 10});
  testing::VirtualPlatform vp(data.dir(), keys({}) + "{Enter}", data.clock);
  vp.printer.fail_next(1);
  Context ctx(vp.platform);
  try {
    monbill_main(ctx);
  } catch (const ChainRequest& c) {
    EXPECT_EQ(c.program, "HUBMENU");
  }
  auto p = lines_of(vp.printer.bytes());
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p[0], std::string(30, ' ') + "S T A T E M E N T");
  EXPECT_EQ(index_of(p, "S T A T E M E N T", 1), -1);
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

std::string message_file(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST_F(Monbill, EditingTheMessages) {
  Answers a;
  a.messages =
      "y{Enter}"
      "NEW ONE{Enter}XX{Up}{Enter}{Enter}{Enter}"  // Up on line 2 stores nothing of it
      "Y{Enter}5{Enter}3{Enter}"                   // 5 is asked again; 3 is the 60-day message
      "LATE{Enter}{Enter}ZZ{Up}MID{Enter}{Enter}"  // Up on line 3 goes back to line 2
      "Y{Enter}{Enter}";                           // an empty choice ends the step
  print(a);
  const std::string s53(53, ' ');
  EXPECT_EQ(data.file_bytes(stmess_file_name),
            message_file({"NEW ONE" + s53, "SALES 2" + s53, "SALES 3" + s53,  //
                          padded("CURRENT 1"), padded("CURRENT 2"), padded("CURRENT 3"), padded("THIRTY 1"),
                          padded("THIRTY 2"), padded("THIRTY 3"),             //
                          "LATEY 1" + s53, "MIDTY 2" + s53, "SIXTY 3" + s53,  //
                          padded("NINETY 1"), padded("NINETY 2"), padded("NINETY 3")}));
}

TEST_F(Monbill, MessagePanelAndHint) {
  run = data.run(monbill_main, "N{Enter}Y{Enter}1{Enter}");
  EXPECT_TRUE(run.keys_ran_out());
  EXPECT_EQ(run.screen_row(4).substr(0, 79),
            std::string("╔"_cp437) + std::string(77, '\xCD') + std::string("╗"_cp437));
  EXPECT_EQ(run.screen_row(10).substr(0, 1), std::string("╚"_cp437));
  EXPECT_EQ(run.screen_row(6).substr(4, 9), "CURRENT 2");
  EXPECT_TRUE(run.shows("Enter your message, Start on the left, It will automatically be centered"));
}

TEST_F(Monbill, KeysThatGoBackStoreNothing) {
  Answers a;
  a.messages =
      "Y{Enter}"
      "AA{Up}{Enter}{Enter}{Enter}"  // Up on line 1: the panel again, line 1 again
      "Y{Enter}1{Enter}"
      "BB{Esc}{Enter}CC{Enter}{Enter}"  // Esc on line 1 likewise; line 2 changed
      "N{Enter}";
  print(a);
  // The edited lines (sales and current) are 60 characters, the others as read.
  std::vector<std::string> want;
  for (const auto& message : sample_messages())
    for (const std::string& l : message) want.push_back(want.size() < 6 ? padded(padded(l)) : padded(l));
  want[4] = "CCRRENT 2" + std::string(51, ' ');
  std::string file;
  for (const std::string& l : want) file += l + "\r\n";
  EXPECT_EQ(data.file_bytes(stmess_file_name), file);

  // Line 1 is edited at row 5, column 3, over the panel's copy at column 5.
  run = data.run(monbill_main, "Y{Enter}");
  EXPECT_TRUE(run.keys_ran_out());
  EXPECT_EQ(run.screen_row(5).substr(0, 12), std::string("║"_cp437) + " SALES 1   ") << run.screen();
  EXPECT_EQ(run.screen_row(6).substr(0, 12), std::string("║"_cp437) + "   SALES 2 ") << run.screen();
}

TEST(MonbillMessages, MissingEmptyAndShortFiles) {
  // No file and a file of 0 bytes: fifteen empty lines, written back as such.
  for (bool empty_file : {false, true}) {
    Fixture data;
    data.control();
    data.customer(1, person("ADAMS"));
    if (empty_file) data.write_file(stmess_file_name, "");
    data.run(monbill_main, keys({}));
    EXPECT_EQ(data.file_bytes(stmess_file_name), message_file(std::vector<std::string>(15)));
  }
  {
    // Never read, then edited with Enter alone: the empty text and fifty spaces.
    Fixture data;
    data.control();
    data.customer(1, person("ADAMS"));
    Answers a;
    a.messages = "Y{Enter}{Enter}{Enter}{Enter}N{Enter}";
    data.run(monbill_main, keys(a));
    std::vector<std::string> want(15);
    for (int i = 0; i < 3; ++i) want[static_cast<std::size_t>(i)] = std::string(50, ' ');
    EXPECT_EQ(data.file_bytes(stmess_file_name), message_file(want));
  }
  Fixture data;
  data.control();
  data.customer(1, person("ADAMS"));
  data.write_file(stmess_file_name, "ONLY\r\nTWO\r\n");
  auto run = data.run(monbill_main, keys({}) + "{Enter}");
  EXPECT_TRUE(run.fatal()) << run.screen();
  EXPECT_EQ(data.file_bytes(stmess_file_name), "ONLY\r\nTWO\r\n");
}

}  // namespace
}  // namespace fd
