#include "programs/HISTVIEW/histview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "records/fields.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;

// n bar characters, then 50 blanks, cut to 60.
std::string bars(int n) {
  std::string b;
  for (int i = 0; i < n; ++i) b += "▓"_cp437.view();
  return (b + std::string(50, ' ')).substr(0, 60);
}

std::string month_row(int m, int bar, const std::string& amount) {
  std::string num = std::to_string(m);
  return std::string(4 - num.size(), ' ') + num + "  " + bars(bar) + "  " +
         std::string(12 - amount.size(), ' ') + amount;
}

// A screen row in CP437 without its trailing blanks.
std::string row_of(const testing::RunResult& run, int r) {
  std::string t = run.screen_row(r);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

struct Customers : Fixture {
  Customers() {
    CustomerSpec c;
    c.name = "SMITH JOHN";
    c.address_1 = "12 ELM ST";
    c.city = "SPRINGFIELD";
    c.state = "MA";
    c.zip = "01101";
    c.phone_2 = "555-0202";
    c.last_paid = "02/01/91";
    c.last_delivery = "01/20/91";
    c.comments = "DOG";
    c.tank_size = 275;
    c.fuel_type = "OIL";
    customer(1, c);
    CustomerSpec small;
    small.name = "SMALL BUYER";
    customer(2, small);
    Ledger ledger(*this);
    ledger.post({.customer = 1, .ticket = "1001", .date = "01/05/90", .amount = 1200, .gallons = 100});
    // Deleted items and payments in either case are no sales.
    ledger.post({.customer = 1, .ticket = "KILL", .date = "01/07/91", .type = "T", .amount = 500, .gallons = 50});
    ledger.post({.customer = 1, .ticket = "kill", .date = "02/07/91", .amount = 300, .gallons = 20});
    ledger.post({.customer = 1, .ticket = "1003", .date = "01/20/91", .type = "P", .amount = 900});
    ledger.post({.customer = 1, .ticket = "1004", .date = "02/20/91", .type = "p", .amount = 900});
    ledger.post({.customer = 2, .ticket = "2001", .date = "03/05/91", .amount = 40, .gallons = 30});
    ledger.post({.customer = 2, .ticket = "2002", .date = "04/05/91", .type = "A", .amount = -5});
    ledger.post({.customer = 2, .ticket = "2003", .date = "  /  /  ", .amount = 8});
    ledger.name_link({{"SMALL BUYER", 3}, {"SMITH JOHN", 2}});
    ledger.address_link({{"12 ELM ST", 2}});
    ledger.id_link({});
  }
};

// 1,200.00 in January and nothing else: the unit is 20, the January bar 60 long, the
// axis $200 to $1400. Payments ("P" or "p") and killed items count nowhere.
TEST(Histview, ChartOfALargeCustomerOnScreen) {
  Customers data;
  auto run = data.run(histview_main, "S{Enter}1{Enter}");
  EXPECT_EQ(run.screen_text(1), "  SMITH JOHN" + std::string(37, ' ') + "555-0202") << run.screen();
  EXPECT_EQ(run.screen_text(2), "  12 ELM ST" + std::string(38, ' ') + "LAST PAY  02/01/91");
  EXPECT_EQ(run.screen_text(3), "  SPRINGFIELD MA 01101" + std::string(27, ' ') + "LAST SALE 01/20/91");
  EXPECT_EQ(run.screen_text(4), "  DOG" + std::string(33, ' ') + " SIZE =  275  OIL");
  EXPECT_EQ(run.screen_row(5),
            "MONTH     $200      $400      $600      $800     $1000     $1200     $1400 TOTAL");
  EXPECT_EQ(row_of(run, 8), month_row(1, 60, "$1,200.00"));
  EXPECT_EQ(row_of(run, 9), month_row(2, 0, "$0.00"));
  EXPECT_EQ(row_of(run, 19), month_row(12, 0, "$0.00"));
  EXPECT_EQ(run.screen_text(22),
            " TOTAL GALLONS     100.00 Average/month: GALLONS     100.0  DOLLARS  $1,200.00");
  EXPECT_EQ(run.screen_text(23), " Press ENTER when ready");
}

// Best month below 50: no unit, empty bars, "$0" all along the axis. A discount
// allowance lowers its month but not the total; a blank date counts in no month shown.
TEST(Histview, SmallCustomerAfterALargeOne) {
  Customers data;
  auto run = data.run(histview_main, "S{Enter}1{Enter}{Enter}S{Enter}2{Enter}");
  std::string axis = "MONTH";
  for (int i = 0; i < 7; ++i) axis += "       $0 ";
  EXPECT_EQ(run.screen_row(5), axis + "TOTAL")
      << run.screen();
  EXPECT_EQ(row_of(run, 8), month_row(1, 0, "$0.00"));
  EXPECT_EQ(row_of(run, 10), month_row(3, 0, "$40.00"));
  EXPECT_EQ(row_of(run, 11), month_row(4, 0, "-$5.00"));
  // 48 dollars over the one month with sales.
  EXPECT_EQ(run.screen_text(22),
            " TOTAL GALLONS      30.00 Average/month: GALLONS      30.0  DOLLARS     $48.00");
}

TEST(Histview, ChartOnThePrinter) {
  Customers data;
  auto run = data.run(histview_main, "P{Enter}1{Enter}{Enter}{Enter}END{Enter}");
  std::string expected = "  SMITH JOHN" + std::string(37, ' ') + fit("555-0202", 12) + "\r\n";
  expected += "  " + fit("12 ELM ST", 30) + std::string(17, ' ') + "LAST PAY  02/01/91\r\n";
  expected += "  SPRINGFIELD MA 01101" + std::string(27, ' ') + "LAST SALE 01/20/91\r\n";
  expected += "  " + fit("DOG", 36) + "  " + fit("OIL", 10) + "\r\n";
  expected += "INV/CHK TYPE" + std::string(7, ' ') + "  DATE   AMOUNT\r\n";
  expected += "MONTH     $200      $400      $600      $800     $1000     $1200     $1400 TOTAL\r\n";
  expected += month_row(1, 60, "$1,200.00") + "\r\n\r\n";
  for (int m = 2; m <= 12; ++m) expected += month_row(m, 0, "$0.00") + "\r\n\r\n";
  EXPECT_EQ(run.printer, expected);
  EXPECT_EQ(run.chained_to(), "HUBMENU");
}

// A printed summary goes to the printer whole: a fault, wherever it arises, shows the
// printer dialog and Enter sends that summary again, so the paper holds each one once.
TEST(Histview, PrinterFaultPrintsTheSummaryOnceWhole) {
  Customers data;
  const std::string two = "P{Enter}1{Enter}{Enter}P{Enter}2{Enter}{Enter}{Enter}END{Enter}";
  const std::string paper = data.run(histview_main, two).printer;
  const std::string first = data.run(histview_main, "P{Enter}1{Enter}{Enter}{Enter}END{Enter}").printer;
  ASSERT_GT(first.size(), 100u);
  ASSERT_GT(paper.size(), first.size());
  struct Case {
    std::size_t after;  // bytes on paper before the fault
    const char* keys;   // the dialog's Enter in the summary it stops
  } cases[] = {
      {0, "P{Enter}1{Enter}{Enter}{Enter}P{Enter}2{Enter}{Enter}{Enter}END{Enter}"},
      {10, "P{Enter}1{Enter}{Enter}P{Enter}2{Enter}{Enter}{Enter}{Enter}END{Enter}"},
      {first.size(), "P{Enter}1{Enter}{Enter}P{Enter}2{Enter}{Enter}{Enter}{Enter}END{Enter}"},
  };
  for (const Case& c : cases) {
    data.printer_failures = 1;
    data.printer_failures_after = c.after;
    auto run = data.run(histview_main, c.keys);
    EXPECT_EQ(run.printer, paper) << c.after;
    EXPECT_EQ(run.chained_to(), "HUBMENU") << c.after << "\n" << run.screen();
  }
}

// An address that finds nothing goes on as a name; a name prefix picks from the list.
TEST(Histview, LookupByAddressThenName) {
  Customers data;
  auto by_address = data.run(histview_main, "S{Enter}*12 E{Enter}{Enter}");
  EXPECT_EQ(by_address.screen_text(1).substr(0, 12), "  SMITH JOHN") << by_address.screen();
  auto as_name = data.run(histview_main, "S{Enter}*SMA{Enter}{Enter}");
  EXPECT_EQ(as_name.screen_text(1).substr(0, 13), "  SMALL BUYER") << as_name.screen();
  auto none = data.run(histview_main, "S{Enter}*XYZ{Enter}");
  EXPECT_TRUE(none.shows("ENTER CUSTOMER #,*ADDRESS,ID,NAME or END to EXIT")) << none.screen();
  auto zero = data.run(histview_main, "S{Enter}0{Enter}");
  EXPECT_EQ(zero.chained_to(), "HUBMENU");
}

// A bar is followed by 50 blanks and cut to 60: bars under ten characters leave their
// amount further left; from ten on the amount stands in one column.
TEST(Histview, ShortBarsMoveTheirAmountLeft) {
  Fixture data;
  CustomerSpec c;
  c.name = "BARS";
  data.customer(1, c);
  Ledger ledger(data);
  // Best month 1,200.00: the unit is 20.
  for (auto [date, amount] : {std::pair{"01/10/91", 1200.0}, {"02/10/91", 100.0}, {"03/10/91", 190.0},
                              {"04/10/91", 200.0}, {"05/10/91", 19.0}})
    ledger.post({.customer = 1, .ticket = "T", .date = date, .amount = amount});
  ledger.name_link({{"BARS", 2}});
  auto run = data.run(histview_main, "S{Enter}1{Enter}");
  struct Row {
    int month, bar;
    const char* amount;
    std::size_t width;
  } rows[] = {{1, 60, "$1,200.00", 80}, {2, 5, "$100.00", 75}, {3, 9, "$190.00", 79},
              {4, 10, "$200.00", 80},   {5, 0, "$19.00", 70},  {6, 0, "$0.00", 70}};
  for (const Row& r : rows) {
    const std::string got = run.screen_row(r.month + 7);
    EXPECT_EQ(got.substr(0, r.width), month_row(r.month, r.bar, r.amount)) << r.month << "\n" << run.screen();
    EXPECT_EQ(got.substr(r.width), std::string(80 - r.width, ' ')) << r.month;
  }
}

// A number beyond the file shows an empty record.
TEST(Histview, CustomerBeyondTheFile) {
  Customers data;
  auto run = data.run(histview_main, "S{Enter}500{Enter}");
  EXPECT_EQ(row_of(run, 8), month_row(1, 0, "$0.00")) << run.screen();
  EXPECT_EQ(run.screen_text(23), " Press ENTER when ready");
}

TEST(Histview, NoCustomerFileCreatesNothing) {
  Fixture data;
  auto run = data.run(histview_main, "S{Enter}");
  EXPECT_TRUE(run.shows("*** NO CUSTOMER FILE IN")) << run.screen();
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_FALSE(data.file_exists("AROPEN.QZD"));
  EXPECT_FALSE(data.file_exists("AROLINK.QZD"));
}

}  // namespace
}  // namespace fd
