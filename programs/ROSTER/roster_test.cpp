#include "programs/ROSTER/roster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/list_file.h"
#include "platform/cp437.h"
#include "programs/ROSTER/forms.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "records/fields.h"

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

CustomerSpec plain(const std::string& name) {
  CustomerSpec c;
  c.name = name;
  c.address_1 = "12 ELM ST";
  c.city = "SPRINGFIELD";
  c.state = "MA";
  c.zip = "01101";
  c.customer_id = "413-555-0101";
  return c;
}

const std::string list_heading =
    std::string(29, ' ') + "CUSTOMER LIST01-15-1991" + std::string(8, ' ') + "10:30:00";
const std::string list_columns = " ID  NAME                         STREET                   CITY        PHONE";

// Lowest 5 and highest 7 list customers 5, 6 and 7, each line to the column; a blank
// name is skipped; the list ends with a form feed.
TEST(Roster, CustomerListOfARangeToThePrinter) {
  Fixture data;
  for (int n = 4; n <= 8; ++n) data.customer(n, plain("CUSTOMER " + std::to_string(n)));
  data.customer(6, plain(""));
  CustomerSpec fill = plain("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
  fill.city = "NORTH SPRINGFIELD CENTER TOWN";
  data.customer(7, fill);
  auto run = data.run(roster_main, "1{Enter}P{Enter}N{Enter}5{Enter}7    {Enter}0{Enter}");
  EXPECT_EQ(run.printer,
            lines({list_heading, " ", list_columns, std::string(79, '_'),
                   "   5 CUSTOMER 5          12 ELM ST           SPRINGFIELD MA 01101 413-555-0101",
                   // A city without a double space keeps all 30 characters (with the bill-to bytes).
                   "   7 ABCDEFGHIJKLMNOPQRS 12 ELM ST           NORTH SPRINGFIELD CE 413-555-0101",
                   "\f"}));
  EXPECT_EQ(run.chained_to(), "HUBMENU");
}

TEST(Roster, ServiceAndProductListsShowTheirOwnColumn) {
  Fixture data;
  CustomerSpec c = plain("BAKER");
  c.contract_expiry = "06/30/91";
  c.fuel_type = "KEROSENE";
  data.customer(1, c);
  auto service = data.run(roster_main, "5{Enter}P{Enter}N{Enter}{Enter}{Enter}");
  EXPECT_EQ(service.printer.substr(0, list_heading.size() + 5),
            std::string(29, ' ') + "SERVICE LIST01-15-1991" + std::string(9, ' ') + "10:30:00\r\n \r\n");
  EXPECT_NE(service.printer.find("   1 BAKER               12 ELM ST           SPRINGFIELD MA 01101 06/30/91    \r\n"),
            std::string::npos)
      << service.printer;
  auto product = data.run(roster_main, "6{Enter}P{Enter}N{Enter}{Enter}{Enter}");
  EXPECT_NE(product.printer.find(" ID  NAME                         STREET                  CITY         PRODUCT\r\n"),
            std::string::npos);
  EXPECT_NE(product.printer.find("   1 BAKER               12 ELM ST           SPRINGFIELD MA 01101  KEROSENE   \r\n"),
            std::string::npos)
      << product.printer;
}

// On the screen the list stops after every 12 customer lines and starts the next page
// with its heading.
TEST(Roster, ScreenPagesHoldTwelveLines) {
  Fixture data;
  for (int n = 1; n <= 14; ++n) data.customer(n, plain("NAME " + std::to_string(n)));
  const std::string ask = "1{Enter}S{Enter}N{Enter}{Enter}{Enter}";
  auto first = data.run(roster_main, ask);
  EXPECT_EQ(first.screen_text(1), list_heading) << first.screen();
  EXPECT_EQ(first.screen_text(3), list_columns);
  EXPECT_EQ(first.screen_text(5).substr(0, 12), "   1 NAME 1 ");
  EXPECT_EQ(first.screen_text(16).substr(0, 13), "  12 NAME 12 ");
  EXPECT_EQ(first.screen_text(17), "");
  EXPECT_EQ(first.screen_text(23), " Press ENTER to continue");
  auto second = data.run(roster_main, ask + "{Enter}");
  EXPECT_EQ(second.screen_text(1), list_heading) << second.screen();
  EXPECT_EQ(second.screen_text(5).substr(0, 13), "  13 NAME 13 ");
  EXPECT_EQ(second.screen_text(6).substr(0, 13), "  14 NAME 14 ");
  EXPECT_EQ(second.screen_row(23).substr(0, 26), " Press ENTER to continue  ");  // the end's question
  EXPECT_TRUE(second.printer.empty());
}

// Form 4 begins with a form feed and writes one every 59 lines; the file gets the bytes.
TEST(Roster, NameNumberListToAFile) {
  Fixture data;
  for (int n = 1; n <= 60; ++n) data.customer(n, plain("N" + std::to_string(n)));
  auto run = data.run(roster_main, "4{Enter}F{Enter}LIST.TXT{Enter}N{Enter}{Enter}{Enter}0{Enter}");
  std::vector<std::string> expected = {"\f"};
  for (int n = 1; n <= 59; ++n) {
    std::string num = std::to_string(n);
    expected.push_back(std::string(4 - num.size(), ' ') + num + "  " + fit("N" + num, 30));
  }
  expected.push_back("\f");
  expected.push_back("  60  " + fit("N60", 30));
  expected.push_back("\f");
  EXPECT_EQ(data.file_bytes("LIST.TXT"), lines(expected));
  EXPECT_TRUE(run.printer.empty());
}

// On the screen a form feed clears the page; labels never stop before the end.
TEST(Roster, ScreenFormFeedAndLabels) {
  Fixture data;
  for (int n = 1; n <= 9; ++n) data.customer(n, plain("C" + std::to_string(n)));
  auto names = data.run(roster_main, "4{Enter}S{Enter}N{Enter}{Enter}{Enter}");
  EXPECT_EQ(names.screen_text(1), "   1  C1") << names.screen();
  EXPECT_EQ(names.screen_text(9), "   9  C9");
  EXPECT_EQ(names.screen_row(23).substr(0, 25), " Press ENTER to continue ");
  EXPECT_EQ(names.screen().find('\f'), std::string::npos);
  // Three rows of labels (18 lines) and no stop: one Enter ends the list, 0 the program.
  auto labels = data.run(roster_main, "2{Enter}S{Enter}N{Enter}{Enter}{Enter}{Enter}Y{Enter}{Enter}0{Enter}");
  EXPECT_EQ(labels.chained_to(), "HUBMENU") << labels.screen();
}

// The file output never writes over the system's own files, nor outside the current
// directory.
TEST(Roster, FileNameRules) {
  struct Case {
    const char* typed;
    const char* used;
  } cases[] = {
      {"LIST.TXT", "LIST.TXT"},    {"customer.qzd", ""},  {"CUSTOMERS.QZDX", ""}, {"aropen.qzd", ""},
      {"Arolink.QZD", ""},         {"control.qzd", ""},   {"STMESS.QZD", ""},     {"tool.exe", ""},
      {"CALENDAR.PAD", ""},        {"mrgcon", ""},        {"CUSTOMER.SRT", ""},   {"LIST.S01", ""},
      {"ROSTER.HLP", ""},          {"4NAME.TMP", ""},     {"CUSTNAME.TMP", "CUSTNAME.TMP"},
      {"LIST.S1", "LIST.S1"},      {"out/list.txt", "out"}, {"../../etc/passwd", ""},
      {"/etc/passwd", ""},         {"B:LIST.TXT", ""},    {"A.B.C", ""},          {"LPT1:", "LPT1:"},
      {"lpt1.prn", ""},            {"FUELDESK.LCK", ""},  {"QNAME.TMP", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(list_file_name(c.typed), c.used) << c.typed;
}

TEST(Roster, RefusedFileNameIsAskedAgain) {
  Fixture data;
  data.customer(1, plain("ONE"));
  const std::string before = data.file_bytes("CUSTOMER.QZD");
  auto run = data.run(roster_main, "4{Enter}F{Enter}customer.qzd{Enter}OUT.LST{Enter}N{Enter}{Enter}{Enter}");
  EXPECT_EQ(data.file_bytes("CUSTOMER.QZD"), before);
  EXPECT_GT(run.beeps, 0);
  EXPECT_EQ(data.file_bytes("OUT.LST"), lines({"\f", "   1  " + fit("ONE", 30), "\f"}));
}

// Three labels side by side; a comma turns the name round; the last row is printed
// with what it holds.
TEST(Roster, LabelsThreeAcross) {
  Fixture data;
  CustomerSpec a = plain("DOE, JANE");
  a.address_2 = "APT 4";
  data.customer(1, a);
  data.customer(2, plain("DOE,JANE"));
  CustomerSpec c = plain("PLAIN NAME");
  c.city = "NOWHERE WITHOUT ANY GAP AT AL";  // 28 characters of city and the bill-to bytes
  data.customer(3, c);
  data.customer(4, plain("LAST"));
  auto run = data.run(roster_main, "2{Enter}P{Enter}N{Enter}{Enter}{Enter}{Enter}Y{Enter}");
  const std::string x = std::string(25, 'x') + " ";
  const std::string pattern = lines({x + x + x, x + x + x, x + x + x, x + x + x, x + x + x, ""});
  const std::string blank(26, ' ');
  auto f = [](const std::string& s) { return fit(s, 26); };
  const std::string row = lines({f("JANE DOE") + f("ANE DOE") + f("PLAIN NAME"),
                                 f("12 ELM ST") + f("12 ELM ST") + f("12 ELM ST"),
                                 f("APT 4") + f("SPRINGFIELD  MA 01101") + blank,
                                 f("SPRINGFIELD  MA 01101") + blank + blank, blank + blank + blank,
                                 blank + blank + blank});
  const std::string last = lines({f("LAST"), f("12 ELM ST"), f("SPRINGFIELD  MA 01101"), blank, blank, blank});
  EXPECT_EQ(run.printer, pattern + row + last + "\f\r\n");
}

TEST(Roster, AlignmentPatternRepeatsUntilAccepted) {
  Fixture data;
  data.customer(1, plain("ONE"));
  auto run = data.run(roster_main, "2{Enter}P{Enter}N{Enter}{Enter}{Enter}{Enter}n{Enter}{Enter}Y{Enter}");
  const std::string x = std::string(25, 'x') + " ";
  const std::string pattern = lines({x + x + x, x + x + x, x + x + x, x + x + x, x + x + x, ""});
  EXPECT_EQ(run.printer.substr(0, 2 * pattern.size()), pattern + pattern);
}

// Every card is 18 lines (large) or 13 (small), like the test pattern, with or without
// a second address line.
TEST(Roster, RolodexCardsKeepTheirHeight) {
  Fixture data;
  CustomerSpec a = plain("SMITH JOHN");
  a.address_2 = "PO BOX 9";
  a.phone_2 = "555-0202";
  a.tank_size = 275;
  a.tax_state = "MA";
  a.customer_type = "RES";
  a.fuel_type = "OIL";
  a.contract_expiry = "06/30/91";
  a.comments = "DOG IN YARD";
  data.customer(1, a);
  data.customer(2, plain("NO SECOND"));
  auto large = data.run(roster_main, "3{Enter}F{Enter}CARDS.TXT{Enter}N{Enter}{Enter}{Enter}L{Enter}{Enter}Y{Enter}");
  std::vector<std::string> got;
  {
    std::string bytes = data.file_bytes("CARDS.TXT");
    std::size_t p = 0, e;
    while ((e = bytes.find("\r\n", p)) != std::string::npos) {
      got.push_back(bytes.substr(p, e - p));
      p = e + 2;
    }
  }
  ASSERT_EQ(got.size(), 18u * 3 + 1) << data.file_bytes("CARDS.TXT");
  EXPECT_EQ(got[0], "XXXX " + std::string(45, 'X'));
  EXPECT_EQ(got[18], "   1 SMITH JOHN  413-555-0101");
  EXPECT_EQ(got[19], "     12 ELM ST  555-0202    ");
  EXPECT_EQ(got[20], "     PO BOX 9" + std::string(22, ' '));
  EXPECT_EQ(got[21], "     SPRINGFIELD MA 01101     ");
  EXPECT_EQ(got[22], "     RES        OIL        06/30/91");
  EXPECT_EQ(got[23], "     TANK SIZE =   275   TAX STATE = MA");
  EXPECT_EQ(got[24], "     " + fit("DOG IN YARD", 36));
  EXPECT_EQ(got[27], " ");
  EXPECT_EQ(got[36], "   2 NO SECOND  413-555-0101");
  EXPECT_EQ(got[38], "     SPRINGFIELD MA 01101     ");
  EXPECT_EQ(got[54], "\f");
  data.run(roster_main, "3{Enter}F{Enter}CARDS.TXT{Enter}N{Enter}{Enter}{Enter}s{Enter}{Enter}Y{Enter}");
  std::string small = data.file_bytes("CARDS.TXT");
  std::size_t count = 0;
  for (std::size_t p = 0; (p = small.find("\r\n", p)) != std::string::npos; p += 2) ++count;
  EXPECT_EQ(count, 13u * 3 + 1);
  EXPECT_EQ(small.substr(0, 40), "XXXX " + std::string(35, 'X'));
}

// The sort file gives the order; it ends the list at its end, or after as many entries
// as the master has customers. A missing file is asked again.
TEST(Roster, SortFileOrder) {
  Fixture data;
  for (int n = 1; n <= 3; ++n) data.customer(n, plain("C" + std::to_string(n)));
  Ledger ledger(data);
  // The header's entry names no customer but counts among the three entries taken.
  ledger.sort_file("CUSTOMER.SRT", {{4, "A"}, {1, "HEADER"}, {3, "C"}, {2, "D"}});
  auto run = data.run(roster_main, "4{Enter}P{Enter}Y{Enter}NOSUCH{Enter}{Enter}0{Enter}");
  EXPECT_EQ(run.printer, lines({"\f", "   3  " + fit("C3", 30), "   2  " + fit("C2", 30), "\f"}));
  ledger.sort_file("MINE.SRT", {{3, "A"}});
  auto mine = data.run(roster_main, "4{Enter}P{Enter}y{Enter}MINE{Enter}");
  EXPECT_EQ(mine.printer, lines({"\f", "   2  " + fit("C2", 30), "\f"}));
  auto missing = data.run(roster_main, "4{Enter}P{Enter}Y{Enter}NOSUCH{Enter}");
  EXPECT_NE(missing.screen_text(23).find("NOSUCH.SRT not found, please try again or type END"), std::string::npos)
      << missing.screen();
  auto end = data.run(roster_main, "4{Enter}P{Enter}Y{Enter}END{Enter}");
  EXPECT_EQ(end.chained_to(), "HUBMENU");
}

// A key between customers offers Esc, which ends the list at once: no last row, no
// form feed; the menu comes again.
TEST(Roster, EscAtTheKeyCheckLeavesTheList) {
  Fixture data;
  for (int n = 1; n <= 4; ++n) data.customer(n, plain("C" + std::to_string(n)));
  auto run = data.run(roster_main, "2{Enter}P{Enter}N{Enter}{Enter}{Enter}{Enter}Y{Enter}{Hit}{Esc}");
  EXPECT_EQ(std::count(run.printer.begin(), run.printer.end(), '\f'), 0);
  EXPECT_EQ(run.printer.find("C1"), std::string::npos);
  EXPECT_TRUE(run.shows("C U S T O M E R   L I S T S")) << run.screen();
  auto go_on = data.run(roster_main, "4{Enter}P{Enter}N{Enter}{Enter}{Enter}{Hit}x0{Enter}");
  EXPECT_NE(go_on.printer.find("C4"), std::string::npos);
}

// Up or Esc at a question goes back to the one before it.
TEST(Roster, UpGoesBackAQuestion) {
  Fixture data;
  data.customer(1, plain("ONE"));
  auto run = data.run(roster_main, "4{Enter}P{Enter}N{Enter}{Up}{Up}{Esc}5{Enter}P{Enter}N{Enter}{Enter}{Enter}");
  EXPECT_NE(run.printer.find("SERVICE LIST"), std::string::npos) << run.screen();
}

// Its own error trap: an output letter with no stream shows the failure and where it
// happened, then goes back to the menu program.
TEST(Roster, OwnErrorTrapEndsAtTheMenu) {
  Fixture data;
  data.customer(1, plain("ONE"));
  auto run = data.run(roster_main, "1{Enter}X{Enter}{Enter}");
  EXPECT_NE(run.screen_text(23).find("║  64  AT  "), std::string::npos) << run.screen();
  EXPECT_NE(run.screen_text(23).find(" ? "), std::string::npos);
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_EQ(run.status, 0);
}

// A printer fault is the program's own failure, not the printer dialog: its number and
// where it happened, a bare "? ", and back to the menu program. Whatever came before the
// fault stays on paper; nothing after it is printed.
TEST(Roster, PrinterFaultEndsAtTheMenu) {
  const std::string x = std::string(25, 'x') + " ";
  const std::string pattern = lines({x + x + x, x + x + x, x + x + x, x + x + x, x + x + x, ""});
  const std::string list_start = lines({list_heading, " ", list_columns, std::string(79, '_')});
  const std::string first_line = "   1 ONE                 12 ELM ST           SPRINGFIELD MA 01101 413-555-0101\r\n";
  struct Case {
    const char* what;
    const char* keys;
    std::size_t after;  // bytes on paper before the fault
    std::string printed;
  } cases[] = {
      {"list heading", "1{Enter}P{Enter}N{Enter}{Enter}{Enter}", 0, ""},
      {"list line", "1{Enter}P{Enter}N{Enter}{Enter}{Enter}", list_start.size(), list_start},
      {"closing form feed", "1{Enter}P{Enter}N{Enter}{Enter}{Enter}", list_start.size() + 2 * first_line.size(),
       list_start + first_line + "   2 TWO                 12 ELM ST           SPRINGFIELD MA 01101 413-555-0101\r\n"},
      {"label pattern", "2{Enter}P{Enter}N{Enter}{Enter}{Enter}{Enter}", 0, ""},
      {"label row", "2{Enter}P{Enter}N{Enter}{Enter}{Enter}{Enter}Y{Enter}", pattern.size(), pattern},
  };
  for (const Case& c : cases) {
    Fixture data;
    data.customer(1, plain("ONE"));
    data.customer(2, plain("TWO"));
    data.printer_failures = 1;
    data.printer_failures_after = c.after;
    auto stopped = data.run(roster_main, c.keys);
    EXPECT_TRUE(stopped.keys_ran_out()) << c.what;
    EXPECT_EQ(stopped.screen_text(23).rfind("║  25  AT  ", 0), 0u) << c.what << "\n" << stopped.screen();
    EXPECT_NE(stopped.screen_text(23).find(" ? "), std::string::npos) << c.what;
    EXPECT_FALSE(stopped.shows("PROBLEM WITH YOUR PRINTER")) << c.what;
    EXPECT_EQ(stopped.printer, c.printed) << c.what;
    auto run = data.run(roster_main, std::string(c.keys) + "{Enter}");
    EXPECT_EQ(run.chained_to(), "HUBMENU") << c.what;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.printer, c.printed) << c.what;
  }
}

// A long list goes to the printer in pieces: a fault in any of them stops the list at
// that line, everything before it on paper, and shows the step of the line's own print.
TEST(Roster, PrinterFaultInALongListStopsAtThatLine) {
  Fixture data;
  for (int n = 1; n <= 1200; ++n) data.customer(n, plain("CUSTOMER " + std::to_string(n)));
  const std::string keys = "1{Enter}P{Enter}N{Enter}{Enter}{Enter}";
  const std::string clean = data.run(roster_main, keys).printer;
  ASSERT_GT(clean.size(), 64 * 1024u + 100 * 80);
  std::vector<std::size_t> starts;  // where each customer's line begins
  for (std::size_t at = clean.find("\r\n   1 CUSTOMER 1 ") + 2; at < clean.size(); at = clean.find("\r\n", at) + 2)
    if (clean.compare(at, 1, "\f") != 0) starts.push_back(at);
  ASSERT_GE(starts.size(), 1200u);
  std::size_t second = 0;
  while (starts[second] < 64 * 1024) ++second;
  std::string step_shown;
  for (std::size_t line : {std::size_t{3}, second - 1, second, second + 1, std::size_t{1100}}) {
    data.printer_failures = 1;
    data.printer_failures_after = starts[line];
    auto stopped = data.run(roster_main, keys);
    EXPECT_EQ(stopped.printer, clean.substr(0, starts[line])) << line;
    const std::string shown = stopped.screen_text(23);
    EXPECT_EQ(shown.rfind("║  25  AT  ", 0), 0u) << line << "\n" << stopped.screen();
    EXPECT_EQ(shown.rfind("║  25  AT  0 ", 0), std::string::npos) << line;
    if (step_shown.empty()) step_shown = shown;
    EXPECT_EQ(shown, step_shown) << line;  // each a customer's line, printed in one place
  }
}

TEST(Roster, NoCustomerFileCreatesNothing) {
  Fixture data;
  auto run = data.run(roster_main, "1{Enter}");
  EXPECT_TRUE(run.shows("*** NO CUSTOMER FILE IN")) << run.screen();
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  EXPECT_FALSE(data.file_exists("CUSTOMER.QZD"));
  EXPECT_FALSE(data.file_exists("CUSTANEX.QZD"));
}

}  // namespace
}  // namespace fd
