#include "programs/DUELIST/duelist.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/files.h"
#include "records/tables.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;

CustomerSpec customer(const std::string& name, double k, int tank, int reserve, int interval,
                      const std::string& last_delivery, const std::string& fuel = "FUEL OIL") {
  CustomerSpec c;
  c.name = name;
  c.address_1 = "1 " + name.substr(0, 4) + " ST";
  c.k_factor = k;
  c.tank_size = tank;
  c.reserve = reserve;
  c.delivery_days = interval;
  c.last_delivery = last_delivery;
  c.fuel_type = fuel;
  return c;
}

// Today 01/15/91. Last season 20 degree days a day January to April, this December 10 a
// day and January 10 a day through `entered_through`.
void degree_days(const Fixture& data, int entered_through = 14) {
  for (int m : {1, 2, 3, 4}) data.degree_days(m, 90, std::vector<int>(31, 20));
  data.degree_days(12, 90, std::vector<int>(31, 10));
  data.degree_days(1, 91, std::vector<int>(static_cast<std::size_t>(entered_through), 10));
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

bool has_line(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& l : lines)
    if (l.compare(0, start.size(), start) == 0) return true;
  return false;
}

std::size_t index_of(const std::vector<std::string>& lines, const std::string& start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, start.size(), start) == 0) return i;
  return lines.size();
}

class DueList : public ::testing::Test {
 protected:
  Fixture data;
  Ledger ledger{data};

  void SetUp() override {
    data.control();
    data.customer(1, customer("ADAMS", 5, 275, 55, 0, "01/01/91"));     // due 03/04/91
    data.customer(2, customer("BAKER", 5, 275, 55, 0, "01/01/91"));     // in-tank: due 02/13/91
    data.customer(3, customer("CARTER", 0, 275, 0, 30, "01/01/91"));    // interval: due 01/31/91
    data.customer(4, customer("DAVIS", 0, 275, 0, 0, "01/01/91"));      // not forecast
    data.customer(5, customer("EVANS", 2, 275, 55, 0, "12/01/90", "KEROSENE"));  // due 01/14/91
    data.customer(6, customer("FOX", 50, 1000, 250, 0, "01/01/91"));    // not due in 120 days
    data.customer(7, customer("GRAY", 0, 275, 0, 30, "10/01/90"));      // due 10/31/90
    data.customer(8, customer("HILL", 5, 275, 55, 0, "01/10/91"));      // not due; phoned in
    ledger.post({.customer = 1, .ticket = "1", .date = "01/01/91", .amount = 220, .gallons = 200, .in_tank = 100});
    ledger.post({.customer = 2, .ticket = "2", .date = "01/01/91", .amount = 154, .gallons = 140, .in_tank = 60});
    // A deleted delivery of the same day does not count.
    ledger.post({.customer = 2, .ticket = "KILL", .date = "01/01/91", .amount = 0, .gallons = 275});
    for (int n : {3, 4, 5, 6, 7, 8}) ledger.empty_link_record(n);
    degree_days(data);
    PosixFileSystem fs(data.dir());
    append_order(fs, 6, "FILL", 0, "01-10-91");      // EVANS's (record 6), since the last delivery
    append_order(fs, 8, "FILL", 0, "09-15-90");      // GRAY's, before the last delivery
    append_order(fs, 9, "150 ", 1.099, "01-12-91");  // HILL's, called in
  }
};

TEST_F(DueList, ListsTheCustomersDueAndWritesTheirFillOrders) {
  auto run = data.run(duelist_main, "1{Enter}02/15/91{Enter}F{Enter}DUE.TXT{Enter}N{Enter}Y{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  const std::vector<std::string> lines = lines_of(data.file_bytes("DUE.TXT"));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("DELIVERY FORECAST   DUE BY 02/15/91"), std::string::npos) << lines[0];
  EXPECT_FALSE(has_line(lines, "DEGREE DAYS LAST ENTERED"));

  // The most urgent first: GRAY (10/31/90), EVANS (01/14/91, already ordered), CARTER
  // (01/31/91), BAKER (02/13/91). Each customer takes two lines.
  const std::size_t gray = index_of(lines, "   7  GRAY");
  ASSERT_LT(gray, lines.size()) << data.file_bytes("DUE.TXT");
  EXPECT_EQ(lines[gray + 2].substr(0, 10), "   5  EVAN");
  EXPECT_EQ(lines[gray + 4].substr(0, 10), "   3  CART");
  EXPECT_EQ(lines[gray + 6].substr(0, 10), "   2  BAKE");
  // An interval customer has a due date alone.
  EXPECT_EQ(lines[gray + 1], std::string(13, ' ') + "10/01/90" + std::string(22, ' ') + "10/31/90");
  EXPECT_EQ(lines[gray + 3], "       2.00  12/01/90       460        45  01/14/91       220  ORDERED");
  EXPECT_EQ(lines[gray + 7], "       5.00  01/01/91       150       170  02/13/91       221");
  for (const char* absent : {"   1  ADAMS", "   4  DAVIS", "   6  FOX"}) EXPECT_FALSE(has_line(lines, absent)) << absent;

  // HILL's phoned order is on the day's list; GRAY's old one is not.
  const std::size_t called = index_of(lines, "ORDERS CALLED IN");
  ASSERT_LT(called, lines.size());
  EXPECT_EQ(lines[called + 1].substr(0, 10), "   8  HILL");
  EXPECT_NE(lines[called + 2].find("TAKEN 01-12-91  ORDER 150   PRICE 1.099"), std::string::npos) << lines[called + 2];
  EXPECT_TRUE(has_line(lines, "CUSTOMERS DUE 4   ORDERS CALLED IN 1   NOT FORECAST 1"));
  EXPECT_TRUE(has_line(lines, "GALLONS TO ORDER  FUEL OIL        371"));
  EXPECT_TRUE(has_line(lines, "GALLONS TO ORDER  KEROSENE        220"));
  EXPECT_TRUE(has_line(lines, "3 FILL ORDERS WRITTEN TO THE SCHEDULE"));

  // Read back as the schedule holds them: the three before, then GRAY, CARTER, BAKER.
  PosixFileSystem fs(data.dir());
  const std::vector<Order> orders = read_orders(fs);
  ASSERT_EQ(orders.size(), 6u);
  const int written[] = {8, 4, 3};
  for (int i = 0; i < 3; ++i) {
    const Order& o = orders[static_cast<std::size_t>(3 + i)];
    EXPECT_EQ(o.customer_rec, written[i]);
    EXPECT_EQ(o.date_taken, "01-15-91");
    EXPECT_EQ(o.order_text, "FILL");
    EXPECT_EQ(o.price, 0.0f);
  }
  EXPECT_EQ(order::header_next_free.get(data.record(schedule_file_name, order::record_length, 1)), 8);

  // Run again: everyone due is ordered now; nothing more is written.
  auto again = data.run(duelist_main, "1{Enter}02/15/91{Enter}F{Enter}DUE.TXT{Enter}N{Enter}Y{Enter}0{Enter}");
  EXPECT_TRUE(has_line(lines_of(data.file_bytes("DUE.TXT")), "0 FILL ORDERS WRITTEN TO THE SCHEDULE"));
  EXPECT_EQ(read_orders(fs).size(), 6u);
}

TEST_F(DueList, ASortFileChoosesAndOrdersTheCustomers) {
  // Records 3, 8, 9, 2: BAKER, GRAY, HILL (due 03/08/91, ordered), ADAMS (03/04/91).
  ledger.sort_file("ROUTE.SRT", {{3, "A"}, {8, "B"}, {9, "C"}, {2, "D"}});
  auto run =
      data.run(duelist_main, "1{Enter}03/10/91{Enter}F{Enter}DUE.TXT{Enter}Y{Enter}ROUTE{Enter}N{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  const std::vector<std::string> lines = lines_of(data.file_bytes("DUE.TXT"));
  const std::size_t baker = index_of(lines, "   2  BAKER");
  ASSERT_LT(baker, lines.size()) << data.file_bytes("DUE.TXT");
  EXPECT_EQ(lines[baker + 2].substr(0, 10), "   7  GRAY");
  EXPECT_EQ(lines[baker + 4].substr(0, 10), "   8  HILL");
  EXPECT_NE(lines[baker + 5].find("03/08/91"), std::string::npos) << lines[baker + 5];
  EXPECT_EQ(lines[baker + 5].substr(lines[baker + 5].size() - 7), "ORDERED");
  EXPECT_EQ(lines[baker + 6].substr(0, 10), "   1  ADAM");
  // Not in the sort file: neither listed nor among the orders called in.
  EXPECT_FALSE(has_line(lines, "   5  EVANS"));
  EXPECT_FALSE(has_line(lines, "ORDERS CALLED IN"));
  EXPECT_EQ(read_orders(PosixFileSystem(data.dir())).size(), 3u);  // N: nothing written
}

TEST_F(DueList, PastTheHorizonTheDueByDateListsTheNotDue) {
  data.run(duelist_main, "1{Enter}06/30/91{Enter}F{Enter}DUE.TXT{Enter}N{Enter}N{Enter}0{Enter}");
  const std::vector<std::string> lines = lines_of(data.file_bytes("DUE.TXT"));
  const std::size_t fox = index_of(lines, "   6  FOX");
  ASSERT_LT(fox, lines.size());
  EXPECT_NE(lines[fox + 1].find("NOT DUE IN 120 DAYS"), std::string::npos) << lines[fox + 1];
}

TEST_F(DueList, OnTheScreenAStaleLogIsNamedAndABadDateAskedAgain) {
  degree_days(data, 10);
  auto run = data.run(duelist_main, "1{Enter}02/30/91{Enter}02/15/91{Enter}S{Enter}N{Enter}N{Enter}");
  EXPECT_TRUE(run.keys_ran_out());
  EXPECT_TRUE(run.shows("DEGREE DAYS LAST ENTERED 01/10/91")) << run.screen();
  EXPECT_TRUE(run.shows("   7  GRAY")) << run.screen();
  EXPECT_GT(run.beeps, 0);
}

TEST_F(DueList, TheFileQuestionRefusesTheSuitesOwnFiles) {
  auto run = data.run(duelist_main, "1{Enter}{Enter}F{Enter}CUSTOMER.QZD{Enter}");
  EXPECT_TRUE(run.shows("BAD NAME")) << run.screen();
  EXPECT_EQ(data.file_bytes("CUSTOMER.QZD").size() % 256, 0u);
}

TEST_F(DueList, TheKFactorCheckListsTheKsThatDisagree) {
  // IRWIN, stored K 5: deliveries 30 days apart at 10 degree days a day, 75 gallons
  // each: K 4, 20% off. JONES: 60 gallons, K 5, as stored.
  const CustomerSpec irwin = customer("IRWIN", 5, 275, 55, 0, "01/14/91");
  data.customer(9, irwin);
  data.customer(10, customer("JONES", 5, 275, 55, 0, "01/14/91"));
  for (int n : {9, 10})
    for (const char* d : {"11/15/90", "12/15/90", "01/14/91"})
      ledger.post({.customer = n, .ticket = "K", .date = d, .amount = 100, .gallons = n == 9 ? 75.0 : 60.0});
  data.degree_days(11, 90, std::vector<int>(30, 10));
  // Asked nothing: read on the screen.
  auto shown = data.run(duelist_main, "2{Enter}");
  ASSERT_TRUE(shown.keys_ran_out());
  std::vector<std::string> lines;
  for (int r = 1; r <= 25; ++r) lines.push_back(shown.screen_text(r));
  const std::size_t line = index_of(lines, "   9  IRWIN");
  ASSERT_LT(line, lines.size()) << shown.screen();
  EXPECT_NE(lines[line].find("    5.00      4.00        -20%"), std::string::npos) << lines[line];
  EXPECT_FALSE(has_line(lines, "  10  JONES"));
  // Fewer than three deliveries: not checked.
  EXPECT_FALSE(has_line(lines, "   1  ADAMS"));
  auto run = data.run(duelist_main, "2{Enter}{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  // The customer file is only read.
  EXPECT_EQ(data.master(testing::CustomerNo{9}), testing::customer_record_bytes(irwin));
}

}  // namespace
}  // namespace fd
