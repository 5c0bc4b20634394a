#include "programs/OVERDUE/overdue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/ageing.h"
#include "programs/OVERDUE/messages.h"
#include "records/customer.h"
#include "records/number.h"
#include "records/open_items.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "tools/makedemo/demo.h"

namespace fd {
namespace {

using testing::Fixture;
using testing::Ledger;

// The balance is the figure that stands in the annex before a run, so a test can tell a record
// that was rewritten from one that was left alone.
testing::CustomerSpec named(std::string name, double balance = 0) {
  testing::CustomerSpec c;
  c.name = std::move(name);
  c.open_balance = balance;
  return c;
}

struct AgeCase {
  const char* item;  // MM/DD/YY, aged on 03/15/92
  int days;
  int column;
};

TEST(OverdueAgeing, DaysAndColumnsOnALeapYearReport) {
  const auto days = ageing::report_month_days(92);
  // The cases sit on both sides of each limit: 30 days is still column 1 and 31 is column 2, 60
  // and 61 part columns 2 and 3, 90 and 91 part 3 and 4. A date after the report gives a negative
  // age and stays in column 1. For 02/14/92 the count is 15 days left in a February of 29 plus 15
  // in March, which makes 30.
  for (const AgeCase& c : {AgeCase{"02/14/92", 30, 1}, AgeCase{"02/13/92", 31, 2}, AgeCase{"12/15/91", 90, 3},
                           AgeCase{"12/14/91", 91, 4}, AgeCase{"03/28/92", -13, 1}, AgeCase{"01/15/92", 60, 2},
                           AgeCase{"01/14/92", 61, 3}}) {
    std::string d = c.item;
    const int age = ageing::age_in_days(3, 15, 92, std::stoi(d.substr(0, 2)), std::stoi(d.substr(3, 2)),
                                         std::stoi(d.substr(6, 2)), days);
    EXPECT_EQ(age, c.days) << c.item;
    EXPECT_EQ(ageing::charge_column(age), c.column) << c.item;
  }
  // The table is indexed by month number from 1, so [2] is February.
  EXPECT_EQ(ageing::report_month_days(0)[2], 29);
  EXPECT_EQ(ageing::report_month_days(91)[2], 28);
  // Across the turn of the century the item is old, not in the future.
  EXPECT_EQ(ageing::age_in_days(1, 15, 0, 12, 15, 99, ageing::report_month_days(0)), 30);  // 2000 is a leap year
}

// Charges and payments of a demo customer leaving one cent, with the cent either way
// and a ledger that is settled: a cent still owed (or owed back) is open.
TEST(OverdueAgeing, OneCentLeftIsOpenThoughTheBinarySumFallsShort) {
  auto item = [](const char* type, double amount, const char* date) {
    return encode(Item{.customer_rec = 2, .item_date = date, .item_type = type[0], .amount = amount});
  };
  struct Case {
    double last_payment;
    bool listed;
    double total;
  };
  for (const Case& c : {Case{253.87, true, 0.01}, Case{253.89, true, -0.01}, Case{253.88, false, 0}}) {
    std::vector<std::string> items = {item("I", 189.03, "11/15/26"), item("P", 231.89, "11/24/26"),
                                      item("I", 312.12, "11/27/26"), item("P", 292.33, "12/14/26"),
                                      item("I", 276.95, "12/14/26"), item("P", c.last_payment, "12/19/26")};
    std::vector<std::string> dates;
    for (const std::string& it : items) dates.push_back(item::item_date.get(it));
    const ageing::AgedCustomer aged = ageing::age_customer(items, dates, 12, 24, 26);
    EXPECT_EQ(aged.listed, c.listed) << c.last_payment;
    EXPECT_DOUBLE_EQ(aged.total, c.total) << c.last_payment;
  }
}

// Items holding fractions of a cent (a tax typed to the half cent, the net paid on it)
// are counted to the cent each, as the balance and the customer total count them: what
// is left open is .01, and the customer is listed.
TEST(OverdueAgeing, ItemsAreCountedToTheCentBeforeTheTestForAnythingOpen) {
  auto item = [](const char* type, float amount, float tax) {
    std::string it = new_item_record();
    item::customer_rec.set(it, 2);
    item::item_date.set(it, "01/15/91");
    item::item_type.set(it, type);
    item::amount.set(it, amount);
    item::state_tax.set(it, tax);
    item::diesel_tax.set(it, 0);
    return it;
  };
  const std::vector<std::string> items = {item("T", 575.88f, 2.175f), item("A", -11.52f, -0.69f),
                                          item("P", 565.845f, 0)};
  const ageing::AgedCustomer aged =
      ageing::age_customer(items, {"01/15/91", "01/15/91", "01/15/91"}, 1, 31, 91);
  EXPECT_TRUE(aged.listed);
  EXPECT_DOUBLE_EQ(aged.total, 0.01);
}

// A payment counts as minus its amount alone; every other type, a blank one included,
// as amount plus both taxes.
TEST(OverdueAgeing, ItemTotals) {
  struct Case {
    const char* type;
    double amount, state_tax, diesel_tax, total;
  };
  for (const Case& c : {Case{"P", 50, 1.5, 0.25, -50}, Case{"p", 50, 1.5, 0.25, -50}, Case{"I", 50, 1.5, 0.25, 51.75},
                        Case{" ", 20, 1, 0, 21}, Case{"A", -5, -0.25, 0, -5.25}, Case{"L", 900, 0, 0, 900}}) {
    const std::string it = encode(Item{
        .item_type = c.type[0], .amount = c.amount, .state_tax = c.state_tax, .diesel_tax = c.diesel_tax});
    EXPECT_DOUBLE_EQ(item_total(it), c.total) << c.type;
  }
}

// Credits are passed as negative amounts, and the return value is the column where the credit ran
// out. Here 120 empties the 100 in column 4 and takes the other 20 from column 1, leaving 30
// there.
TEST(OverdueAgeing, CreditTakesTheOldestMoneyFirstAndSettles) {
  ageing::Buckets b{};
  ageing::add_charge(b, 100, 120);
  ageing::add_charge(b, 50, 3);
  EXPECT_EQ(ageing::add_credit(b, -120), 1);
  EXPECT_DOUBLE_EQ(b[1], 30);
  EXPECT_DOUBLE_EQ(b[4], 0);

  ageing::Buckets c{};
  ageing::add_charge(c, 20, 45);
  EXPECT_EQ(ageing::add_credit(c, -10), 2);  // stops where money was left
  // The 10 left in column 2 goes first, and the 40 that finds no charge stays in column 1 as a
  // negative amount. With nothing owed in any column, settle gives age class 0.
  EXPECT_EQ(ageing::add_credit(c, -50), 1);
  const ageing::Settled s = ageing::settle(c);
  EXPECT_DOUBLE_EQ(s.buckets[1], -40);
  EXPECT_DOUBLE_EQ(s.buckets[2], 0);
  EXPECT_EQ(s.age_class, 0);

  // Element 0 is not a column; 1 to 4 are. The -4 in column 2 is taken off the oldest money, 7 - 4
  // = 3 in column 4. Money remains in columns 1 and 4, and the class is the older of the two.
  ageing::Buckets d{0, 10, -4, 0, 7};
  const ageing::Settled t = ageing::settle(d);
  EXPECT_DOUBLE_EQ(t.buckets[1], 10);
  EXPECT_DOUBLE_EQ(t.buckets[3], 0);
  EXPECT_DOUBLE_EQ(t.buckets[4], 3);
  EXPECT_EQ(t.age_class, 4);
  EXPECT_DOUBLE_EQ(t.age_amount, 3);
}

// Report of 03/15/92; output, sorted answer, range, kind.
std::string keys(const std::string& output, const std::string& kind, const std::string& sorted = "N{Enter}",
                 const std::string& range = "{Enter}9999{Enter}") {
  // The range questions follow the sort answer even when a sort file is used, so its name has to
  // be typed inside the sorted argument.
  return "03/15/92{Enter}" + output + "{Enter}" + sorted + range + kind + "{Enter}";
}

std::string annex_of(const Fixture& data, int customer) {
  return data.record(annex_file_name, annex::record_length, customer + 1);
}

TEST(Overdue, PaymentPastTheChargesComesOffTheOldestAndShowsInCurrent) {
  Fixture data;
  data.control();
  testing::CustomerSpec smith = named("SMITH JOHN");
  smith.phone_2 = "555-1234";
  smith.last_paid = "03/01/92";
  data.customer(1, smith);
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = "1001", .date = "11/01/91", .amount = 100});
  ledger.post({.customer = 1, .ticket = "1002", .date = "03/10/92", .type = "I", .amount = 45, .state_tax = 5});
  // 100 + 50 - 120 leaves 30. The payment's own line shows the whole -120.00 under CURRENT, but in
  // the totals it clears the 100 over 90 days first and takes 20 from the current 50.
  ledger.post({.customer = 1, .ticket = "CHK77", .date = "03/12/92", .type = "P", .amount = 120});
  ledger.post({.customer = 1, .ticket = "LOAD", .date = "03/12/92", .type = "L", .amount = 999});
  ledger.post({.customer = 1, .ticket = "ZERO", .date = "03/12/92", .type = "S", .amount = 0});
  auto run = data.run(overdue_main, keys("P", "D"));
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  const std::string& p = run.printer;
  EXPECT_NE(p.find("  1  SMITH JOHN                     555-1234     LAST PAID 03/01/92\r\n"), std::string::npos) << p;
  EXPECT_NE(p.find("  CHK77         P 03/12/92       -120.00\r\n"), std::string::npos) << p;
  EXPECT_NE(p.find("  1001          I 11/01/91                                      100.00\r\n"),
            std::string::npos)
      << p;
  EXPECT_NE(p.find("      30.00      0.00      0.00      0.00     30.00\r\n"), std::string::npos) << p;
  EXPECT_EQ(p.find("LOAD"), std::string::npos);
  EXPECT_EQ(p.find("ZERO"), std::string::npos);
  EXPECT_EQ(p.substr(p.size() - 3), "\f\r\n");
  const std::string a = annex_of(data, 1);
  // The balance is text, right-aligned in eight characters, so the blanks are part of the
  // comparison.
  EXPECT_EQ(annex::open_balance.get(a), "      30");
  EXPECT_EQ(annex::age_class.get(a), "1");
  EXPECT_DOUBLE_EQ(annex::age_amount.get(a), 30);
}

// The range answers: each number + 1 is a record; an empty highest is record 1, raised to
// the lowest, so the lowest customer alone is aged; a highest past the file takes all.
TEST(Overdue, RangeOfCustomers) {
  struct Case {
    const char* range;
    std::vector<int> aged;
  } cases[] = {
      {"{Enter}{Enter}", {1}}, {"2{Enter}{Enter}", {2}}, {"{Enter}9999{Enter}", {1, 2, 3}},
      {"2{Enter}3{Enter}", {2, 3}}, {"3{Enter}1{Enter}", {3}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps balances written by one range from being read as the
    // result of the next.
    Fixture data;
    data.control();
    Ledger ledger(data);
    for (int n = 1; n <= 3; ++n) {
      data.customer(n, named("CUSTOMER " + std::to_string(n)));
      ledger.post({.customer = n, .ticket = "T" + std::to_string(n), .date = "03/01/92", .amount = 10.0 * n});
    }
    data.run(overdue_main, keys("P", "S", "N{Enter}", c.range));
    for (int n = 1; n <= 3; ++n) {
      const bool aged = std::find(c.aged.begin(), c.aged.end(), n) != c.aged.end();
      // Customers start at balance 0 and owe 10, 20 and 30, so a skipped customer reads 0 and a
      // balance in the wrong record shows up.
      EXPECT_EQ(text_to_number(annex::open_balance.get(annex_of(data, n))), aged ? 10.0 * n : 0) << c.range << n;
    }
  }
}

TEST(Overdue, SummaryWritesBalancesAndSkipsWhatIsNotOpen) {
  Fixture data;
  data.control();
  data.customer(1, named("OVERPAID", 99));
  data.customer(2, named("NETS TO NOTHING", 55));
  data.customer(3, named("NOTHING OPEN", 12));
  data.customer(4, named("OUT OF RANGE", 7));
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = "A1", .date = "01/30/92", .amount = 20});  // 45 days
  // The 50 clears the 20 in the 30-60 column, and the remaining 30 stands as a credit under
  // CURRENT.
  ledger.post({.customer = 1, .ticket = "P1", .date = "03/01/92", .type = "P", .amount = 50});
  ledger.post({.customer = 2, .ticket = "B1", .date = "03/01/92", .amount = 10});
  ledger.post({.customer = 2, .ticket = "B2", .date = "03/02/92", .type = "P", .amount = 10});
  // B3 is what parts customer 2 from customer 3. Both have a charge and a payment that cancel, but
  // customer 2 is aged and gets 0 written over its 55, while customer 3 keeps its record as it
  // was.
  ledger.post({.customer = 2, .ticket = "B3", .date = "04/01/92", .amount = 25});  // after the report month
  ledger.post({.customer = 3, .ticket = "C1", .date = "02/01/92", .amount = 10});
  ledger.post({.customer = 3, .ticket = "C2", .date = "02/02/92", .type = "p", .amount = 10});
  ledger.post({.customer = 4, .ticket = "D1", .date = "02/01/92", .amount = 10});
  // These copies must be taken before the run, as they are what the records are compared with
  // afterwards.
  const std::string untouched3 = annex_of(data, 3), untouched4 = annex_of(data, 4);
  auto run = data.run(overdue_main, keys("p", "S", "N{Enter}", "{Enter}3{Enter}"));
  const std::string& p = run.printer;
  EXPECT_NE(p.find("   1 OVERPAID                    -30.00      0.00      0.00      0.00    -30.00\r\n"),
            std::string::npos)
      << p;
  EXPECT_EQ(p.find("NETS TO"), std::string::npos) << p;
  EXPECT_EQ(p.find("NOTHING OPEN"), std::string::npos) << p;
  EXPECT_EQ(annex::open_balance.get(annex_of(data, 1)), "     -30");
  EXPECT_EQ(annex::age_class.get(annex_of(data, 1)), "0");
  EXPECT_EQ(annex::open_balance.get(annex_of(data, 2)), "       0");
  EXPECT_EQ(annex::age_class.get(annex_of(data, 2)), "0");
  EXPECT_EQ(annex_of(data, 3), untouched3);  // test balance within a cent of zero
  EXPECT_EQ(annex_of(data, 4), untouched4);  // outside 1-3
  // Grand totals: CURRENT, 60-90 and the sum, then 30-60 and OVER 90.
  EXPECT_NE(p.find("                  -30.00                0.00              -30.00\r\n"), std::string::npos)
      << p;
}

// A total the annex's eight characters cannot hold would be stored as another figure:
// that customer's annex stays as it was and the report says so under its totals; the
// others are written as usual.
TEST(Overdue, ABalanceTooLargeForItsEightCharactersIsNotStored) {
  Fixture data;
  data.control();
  data.customer(1, named("BIG FLEET", 77));
  data.customer(2, named("SMALL", 0));
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = "F1", .date = "03/01/92", .amount = 123456789});
  ledger.post({.customer = 2, .ticket = "S1", .date = "03/01/92", .amount = 25});
  const std::string big_before = annex_of(data, 1);
  auto run = data.run(overdue_main, keys("P", "D"));
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(annex_of(data, 1), big_before);
  EXPECT_NE(run.printer.find("  " + std::string(overdue::balance_not_stored) + "\r\n"), std::string::npos)
      << run.printer;
  EXPECT_EQ(run.printer.find(overdue::balance_not_stored), run.printer.rfind(overdue::balance_not_stored));
  EXPECT_EQ(annex::open_balance.get(annex_of(data, 2)), "      25");
}

// Printed details: after the line that takes the counter past 56 (heading 4, customer
// line 1, 52 items) a new page with its own heading, and the customer line again.
TEST(Overdue, PrintedDetailsBreakThePageAndRepeatTheCustomer) {
  Fixture data;
  data.control();
  data.customer(1, named("ALPHA"));
  Ledger ledger(data);
  for (int n = 1; n <= 60; ++n)
    ledger.post({.customer = 1, .ticket = "T" + std::to_string(100 + n), .date = "03/01/92", .amount = 1});
  auto run = data.run(overdue_main, keys("P", "D"));
  const std::string& p = run.printer;
  const std::string customer = "   1  ALPHA";
  const std::string page2 = "\f\r\n" + std::string(34, ' ') + "AGED ACCOUNTS RECEIVABLE\r\n" + std::string(39, ' ') +
                            "03/15/92\r\n\r\nINVOICE/CHECK TYPE   DATE       CURRENT     30-60    60-90    OVER 90  TOTAL\r\n" +
                            customer;
  const std::size_t at = p.find(page2);
  ASSERT_NE(at, std::string::npos) << p;
  EXPECT_EQ(p.find('\f'), at);  // the only feed before the closing one
  const std::string before = p.substr(0, at), after = p.substr(at);
  EXPECT_NE(before.find("  T152 "), std::string::npos) << p;
  EXPECT_EQ(before.find("  T153 "), std::string::npos) << p;
  EXPECT_NE(after.find("  T153 "), std::string::npos) << p;
  EXPECT_NE(after.find("      60.00      0.00      0.00      0.00     60.00\r\n"), std::string::npos) << p;
}

// The printed lines of each sheet: the form feeds cut the stream into pages (the feed's
// own line end is the first line of the next), and the closing feed leaves an empty one.
std::vector<int> page_lengths(const std::string& printed) {
  std::vector<int> pages{0};
  for (std::size_t i = 0; i < printed.size(); ++i) {
    if (printed[i] == '\f') pages.push_back(0);
    if (printed.compare(i, 2, "\r\n") == 0) ++pages.back();
  }
  pages.pop_back();
  return pages;
}

// Every line a page takes is counted, headings and the dashes under each customer's
// items included, so no page runs onto a second sheet of 66 lines, and pages stay full.
TEST(Overdue, PrintedPagesFitTheSixtySixLinesOfTheSheet) {
  Fixture data;
  data.control();
  Ledger ledger(data);
  for (int n = 1; n <= 60; ++n) {
    data.customer(n, named("CUSTOMER " + std::to_string(n)));
    for (int i = 0; i < 1 + n % 3; ++i)
      ledger.post({.customer = n, .ticket = "T" + std::to_string(n * 10 + i), .date = "03/01/92", .amount = 5});
  }
  // A customer whose only item is a load: the customer and totals lines, no item line.
  data.customer(61, named("LOADS ONLY"));
  ledger.post({.customer = 61, .ticket = "L1", .date = "03/01/92", .type = "L", .amount = 900});
  for (const char* kind : {"D", "S"}) {
    SCOPED_TRACE(kind);
    auto run = data.run(overdue_main, keys("P", kind));
    ASSERT_EQ(run.chained_to(), "HUBMENU") << run.screen();
    const std::vector<int> pages = page_lengths(run.printer);
    ASSERT_GE(pages.size(), std::string(kind) == "D" ? 4u : 2u) << run.printer;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      EXPECT_LE(pages[i], 66) << "page " << i + 1;
      if (i + 1 < pages.size()) {
        EXPECT_GE(pages[i], 57) << "page " << i + 1;
      }
    }
  }
}

// Tickets and dates as stored may hold NUL or other control bytes (a payment without a
// check number): the detail line prints them as blanks, on paper and on the screen.
TEST(Overdue, DetailLinesBlankControlBytesOfTicketAndDate) {
  Fixture data;
  data.control();
  data.customer(1, named("ALPHA"));
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = std::string(8, '\0'), .date = "03/01/92", .type = "P", .amount = 5});
  ledger.post({.customer = 1, .ticket = std::string("CHK\x07\x1b") + "9", .date = "03/02/92", .amount = 20});
  auto printed = data.run(overdue_main, keys("P", "D"));
  EXPECT_EQ(printed.printer.find_first_of(std::string("\0\x07\x1b", 3)), std::string::npos);
  EXPECT_NE(printed.printer.find("\r\n" + std::string(16, ' ') + "P 03/01/92"), std::string::npos)
      << printed.printer;
  EXPECT_NE(printed.printer.find("\r\n  CHK  9        I 03/02/92"), std::string::npos) << printed.printer;
}

TEST(Overdue, SortFileOrderAndAMissingFileAskedAgain) {
  Fixture data;
  data.control();
  data.customer(1, named("ALPHA"));
  data.customer(2, named("BRAVO"));
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = "A", .date = "03/01/92", .amount = 1});
  ledger.post({.customer = 2, .ticket = "B", .date = "03/01/92", .amount = 2});
  // The entries hold record numbers, customer number + 1, in the reverse of the customers' own
  // order, so BRAVO printed first can come from this file alone.
  ledger.sort_file("BYNAME.SRT", {{3, "BRAVO"}, {2, "ALPHA"}});
  // After the missing file the yes/no question comes back, hence the second Y. Names are typed
  // without .SRT.
  auto run = data.run(overdue_main, keys("P", "S", "Y{Enter}NOSUCH{Enter}Y{Enter}BYNAME{Enter}"));
  EXPECT_TRUE(run.shows(" NOSUCH NOT FOUND")) << run.screen();
  const std::size_t bravo = run.printer.find("BRAVO"), alpha = run.printer.find("ALPHA");
  ASSERT_NE(bravo, std::string::npos);
  ASSERT_NE(alpha, std::string::npos);
  EXPECT_LT(bravo, alpha);
}

TEST(Overdue, KeyDuringTheRun) {
  Fixture data;
  data.control();
  data.customer(1, named("ALPHA"));
  data.customer(2, named("BRAVO"));
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = "A", .date = "03/01/92", .amount = 1});
  ledger.post({.customer = 2, .ticket = "B", .date = "03/01/92", .amount = 2});
  // Printed: the menu runs as a child, the report goes on, and the run ends without a chain.
  auto printed = data.run(overdue_main, keys("P", "S") + "{Hit}");
  // The menu appears in children and not in chained_to: it ran inside the report, which then went
  // on to BRAVO.
  EXPECT_EQ(printed.children, std::vector<std::string>{"HUBMENU"});
  EXPECT_NE(printed.printer.find("BRAVO"), std::string::npos);
  EXPECT_EQ(printed.chained_to(), "");
  EXPECT_EQ(printed.status, 0);
  // On the screen the report ends at once; what was aged before the key stays written.
  data.customer(2, named("BRAVO", 77));
  auto shown = data.run(overdue_main, keys("S", "S") + "{Hit}");
  EXPECT_EQ(shown.chained_to(), "HUBMENU");
  // The 77 was set after the first run, so finding it shows that the second one stopped before
  // writing customer 2.
  EXPECT_EQ(annex::open_balance.get(annex_of(data, 2)), "      77");
}

TEST(Overdue, ScreenReportPausesAndEndsOnEnter) {
  Fixture data;
  data.control();
  data.customer(1, named("ALPHA"));
  Ledger ledger(data);
  // On 03/15/92 this item is 30 + 29 + 15 = 74 days old, so its amount belongs in the 60-90
  // column.
  ledger.post({.customer = 1, .ticket = "T1", .date = "01/01/92", .amount = 12.5});
  auto run = data.run(overdue_main, keys("S", "D") + "{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_TRUE(run.shows("  T1            I 01/01/92                             12.50")) << run.screen();
  EXPECT_TRUE(run.shows("Press ENTER when ready..?")) << run.screen();
}

TEST(Overdue, BadReportDateIsAskedAgain) {
  Fixture data;
  data.control();
  data.customer(1, named("ALPHA"));
  auto run = data.run(overdue_main, "13/01/92{Enter}");
  EXPECT_TRUE(run.shows("BAD DATE")) << run.screen();
  // No keys follow the bad date, so running out of them proves the program was waiting for another
  // answer.
  EXPECT_TRUE(run.keys_ran_out());
}

TEST(Overdue, NoCustomerFileCreatesNothing) {
  Fixture data;
  data.control();
  // The script is empty: the program has to get back to the menu without asking anything.
  auto run = data.run(overdue_main, "");
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_FALSE(data.file_exists(customer_file_name));
  EXPECT_FALSE(data.file_exists(aropen_file_name));
  EXPECT_FALSE(data.file_exists(arolink_file_name));
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// The demo ledger is what a month end leaves: ageing it on its own date corrects nothing.
TEST(Overdue, TheDemoLedgerNeedsNoCorrection) {
  Fixture data;
  makedemo::DemoOptions options;
  options.customers = 300;
  // This must be the same day as the report date typed below, or the items would age differently
  // from the balances in the demo annex.
  options.today = {1991, 1, 15};
  for (const makedemo::DemoFile& f : makedemo::demo_files(options)) data.write_file(f.name, f.bytes);
  const std::string before = data.file_bytes(annex_file_name);
  auto run = data.run(overdue_main, "01/15/91{Enter}P{Enter}N{Enter}{Enter}9999{Enter}S{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  // Guards against an empty pass: a run that listed nobody would leave the annex unchanged too.
  EXPECT_GT(run.printer.size(), 2000u);
  // Comparing inside EXPECT_TRUE keeps a mismatch from dumping two whole binary files into the
  // test output.
  EXPECT_TRUE(data.file_bytes(annex_file_name) == before);
}

}  // namespace
}  // namespace fd
