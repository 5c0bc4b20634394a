/*
 * Checks the export at two levels. The plain tests feed made-up records straight to
 * item_transaction, account_part and period_date and compare accounts, cents, tags and keys. The
 * Export fixture builds a data directory split over two drives, posts items, moves the link file
 * to where export_items looks for it, and then examines the journal or CSV text. The last test
 * hands a journal to hledger itself, and is skipped where that is not installed.
 */
#include "accounts/export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "records/customer.h"
#include "records/data_file.h"
#include "records/open_items.h"
#include "testing/ledger.h"
#include "tools/qzdump/dump.h"

namespace fd::accounts {
namespace {

using testing::ItemSpec;

// A row that gives no tag still asserts something: the posting must have an empty one.
struct Expected {
  std::string account;
  long long cents;
  std::string tag = "";
};

// Every item type, on one customer (number 17, taxed in NY, G/L account 4010) and one
// vendor (4): the accounts, the amounts to the cent and the tags of its postings.
TEST(ItemTransaction, EachTypeGivesItsBalancedPostings) {
  const Owner customer{17, "O'BRIEN, JOHN", "NY", 4010};
  const Owner vendor{4, "NORTHEAST FUEL", "", 0};
  std::vector<Product> products(2);
  products[0].product_code = "I";
  // The name ends at the double space, so the account is "income:FUEL OIL" without the bracketed
  // part.
  products[0].product_name = "FUEL OIL  (NO. 2)   ";
  products[1].product_code = "K";
  products[1].product_name = "                    ";  // no name: the type letter names it
  const std::string r = "assets:receivable:17 O'BRIEN, JOHN";
  // Amounts are worked by hand. For the discount, -2 and -0.12 make -212 on the receivable, so 200
  // goes to the expense and 12 back out of the sales tax. The payment carries a state tax of 9
  // that must not show up anywhere.
  const struct {
    ItemSpec item;
    std::string description;
    std::vector<Expected> postings;
  } cases[] = {
      {{.ticket = "1001", .date = "01/05/91", .type = "I", .amount = 100, .state_tax = 6},
       "ticket 1001, customer 17 O'BRIEN, JOHN",
       {{r, 10600}, {"income:FUEL OIL", -10000, "gl_account: 4010"}, {"liabilities:sales tax:NY", -600}}},
      // A blank type is fuel oil.
      {{.ticket = "1002", .date = "01/05/91", .type = " ", .amount = 10},
       "ticket 1002, customer 17 O'BRIEN, JOHN",
       {{r, 1000}, {"income:FUEL OIL", -1000, "gl_account: 4010"}}},
      {{.ticket = "1003", .date = "1/6/91", .type = "D", .amount = 200, .diesel_tax = 32.5},
       "ticket 1003, customer 17 O'BRIEN, JOHN",
       {{r, 23250}, {"income:D", -20000, "gl_account: 4010"}, {"liabilities:fuel tax", -3250}}},
      {{.ticket = "1004", .date = "01/06/91", .type = "K", .amount = 12.5},
       "ticket 1004, customer 17 O'BRIEN, JOHN",
       {{r, 1250}, {"income:K", -1250, "gl_account: 4010"}}},
      // Fractions of a cent: each tax to the cent, the income takes the rest.
      {{.ticket = "1005", .date = "01/06/91", .type = "T", .amount = 10.004, .state_tax = 0.604, .diesel_tax = 0.004},
       "ticket 1005, customer 17 O'BRIEN, JOHN",
       {{r, 1061}, {"income:T", -1001, "gl_account: 4010"}, {"liabilities:sales tax:NY", -60}}},
      {{.ticket = "1234", .date = "01/20/91", .type = "P", .amount = 50, .state_tax = 9},
       "check 1234, customer 17 O'BRIEN, JOHN",
       {{r, -5000}, {"assets:undeposited", 5000, "check: 1234"}}},
      {{.ticket = "\x01", .date = "01/20/91", .type = "p", .amount = 20},
       "cash, customer 17 O'BRIEN, JOHN",
       {{r, -2000}, {"assets:undeposited", 2000, "cash:"}}},
      {{.ticket = "1001", .date = "01/20/91", .type = "A", .amount = -2, .state_tax = -0.12},
       "ticket 1001, customer 17 O'BRIEN, JOHN",
       {{r, -212}, {"expenses:discounts", 200}, {"liabilities:sales tax:NY", 12}}},
      {{.ticket = "BALFWD", .date = "12/31/90", .type = "B", .amount = 250},
       "ticket BALFWD, customer 17 O'BRIEN, JOHN",
       {{r, 25000}, {"equity:opening balances", -25000}}},
      {{.ticket = "L77", .date = "01/07/91", .type = "L", .amount = 3000, .gallons = 3000},
       "load L77, vendor 4 NORTHEAST FUEL",
       {{"expenses:fuel purchases", 300000}, {"liabilities:payable:4 NORTHEAST FUEL", -300000}}},
      {{.ticket = "9", .date = "01/07/91", .type = "X", .amount = 5}, "ticket 9, customer 17 O'BRIEN, JOHN",
       {{r, 500}, {"income:X", -500, "gl_account: 4010"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    // The rows are const and leave out the customer, so a copy gets number 17 to agree with the
    // owner passed in.
    ItemSpec wanted = c.item;
    wanted.customer = 17;
    const Transaction t = item_transaction(testing::item_record_bytes(wanted), 57, customer, products, vendor);
    EXPECT_EQ(t.description, c.description);
    // Stops the test on a wrong count, because the loop below indexes the actual postings by the
    // expected number.
    ASSERT_EQ(t.postings.size(), c.postings.size());
    long long sum = 0;
    for (std::size_t i = 0; i < c.postings.size(); ++i) {
      EXPECT_EQ(t.postings[i].account, c.postings[i].account);
      EXPECT_EQ(t.postings[i].cents, c.postings[i].cents) << t.postings[i].account;
      EXPECT_EQ(t.postings[i].tag, c.postings[i].tag) << t.postings[i].account;
      sum += t.postings[i].cents;
    }
    // Balance is checked on the actual amounts, apart from the comparison with the table.
    EXPECT_EQ(sum, 0);
  }
}

TEST(ItemTransaction, NoGlAccountTagWhenUnsetAndNoStateWhenBlank) {
  // Unset, negative and one past the upper limit of 9999: all three must leave the tag out.
  for (int gl : {0, -5, 10000}) {
    // A tax state of two spaces shrinks to nothing in account_part, so the sales tax account must
    // end without a colon.
    const Owner owner{3, "DOE", "  ", gl};
    const Transaction t = item_transaction(
        testing::item_record_bytes({.customer = 3, .ticket = "1", .date = "02/29/92", .type = "S", .amount = 40,
                                    .state_tax = 2}),
        9, owner, {}, {});
    EXPECT_EQ(t.date, "1992-02-29");
    // Posting 1 is the income and posting 2 the sales tax; with no fuel tax there is no fourth.
    ASSERT_EQ(t.postings.size(), 3u);
    EXPECT_EQ(t.postings[1].tag, "") << gl;
    EXPECT_EQ(t.postings[2].account, "liabilities:sales tax");
  }
}

TEST(AccountPart, NamesTheJournalCannotMisread) {
  using namespace std::string_literals;
  // The rows with embedded NULs need the s suffix, as a plain literal converted to std::string
  // would stop at the first NUL.
  const struct {
    std::string cp437, utf8;
  } cases[] = {
      {"SMITH; JOHN", "SMITH, JOHN"},      // ";" would start a comment
      {"A:B CO", "A.B CO"},                // ":" would make a sub-account
      {"  TWO   SPACES  ", "TWO SPACES"},  // two spaces end an account name
      {"TAB\tAND\x01NUL\0X"s, "TAB AND NUL X"},
      {"CAF\x82 ", "CAF\xc3\xa9"},  // CP437 0x82 is e acute
      {"\0\0"s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(account_part(c.cp437), c.utf8) << c.cp437;
}

TEST(PeriodDate, TakesOnlyCalendarDatesAsMmDdYy) {
  EXPECT_EQ(period_date("01/31/91"), 19910131);
  // Year 00 belongs to 2000, so its key sorts after those of the 1990s.
  EXPECT_EQ(period_date("01/01/00"), 20000101);
  EXPECT_EQ(period_date("02/29/92"), 19920229);
  // In turn: a day the month lacks, a month without its leading zero, month 13, wrong separators,
  // none at all, empty text and a four-digit year.
  for (const char* bad : {"02/30/91", "1/31/91", "13/01/91", "01-31-91", "013191", "", "01/31/1991"})
    EXPECT_FALSE(period_date(bad)) << bad;
}

// A test posts through `items`, calls move_links, and may then rewrite link records through
// `ledger` before it calls run. Another order would leave export_items reading the wrong links.
class Export : public ::testing::Test {
 protected:
  // Customers and items under data drive B, the links and the vendors in the current
  // directory, as the programs keep them.
  void SetUp() override {
    std::filesystem::create_directories(data.path("data"));
    data.drives['B'] = data.path("data");
    // The control file names B as the data drive; export_items takes its prefix for the customer
    // and item files from there.
    data.control({.drive = 'B'});
    PosixFileSystem fs(data.dir(), data.drives);
    DataFile master(fs, "B:CUSTOMER.QZD", customer::record_length);
    for (int n = 1; n <= 3; ++n) {
      testing::CustomerSpec c;
      // Customer 2's name holds a semicolon and quotes, so one record exercises both the account
      // name cleaning and the CSV quoting.
      c.name = n == 2 ? "KING; \"ACE\" OIL" : "DOE, JANE";
      c.tax_state = "NY";
      master.write(n + 1, testing::customer_record_bytes(c));
    }
    // Vendor 2 shares its number with customer 2, so a load listed in link record 2 must take the
    // vendor's name and not the customer's.
    ledger.vendor(2, "PORT FUEL");
  }

  // The items are posted under drive B (`items`); their link records then go to the
  // current directory, where the programs keep them.
  void move_links() {
    // Call it after the last post through `items` and before `ledger` writes link records: the
    // rename replaces a file already at the target, and those records would be lost.
    std::filesystem::rename(data.path("data/AROLINK.QZD"), data.path("AROLINK.QZD"));
  }

  Exported run(const Period& period = {}, Format format = Format::journal) {
    // A new file system for each run, working on what the directory holds at that moment.
    PosixFileSystem fs(data.dir(), data.drives);
    return export_items(fs, period, format, {"test"});
  }

  static std::vector<int> items_in(const std::string& journal) {
    std::vector<int> out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("    ; item: ", 0) == 0) out.push_back(std::stoi(line.substr(12)));
    return out;
  }

  // Must stay declared ahead of the two ledgers, which are constructed from it; members are
  // initialised in the order of declaration.
  testing::DataDir data;
  testing::Ledger ledger{data};
  testing::Ledger items{data, "B:"};
};

TEST_F(Export, TakesEachCustomersOwnLiveItemsThroughTheLinks) {
  // The returned record numbers are what the expectations compare with. The ticket "kill 2" marks
  // its item as deleted, and its number is not kept because it must not appear.
  const int i1 = items.post({.customer = 1, .ticket = "1", .date = "01/02/91", .amount = 10});
  items.post({.customer = 1, .ticket = "kill 2", .date = "01/03/91", .amount = 20});
  const int p = items.post({.customer = 2, .ticket = "77", .date = "01/04/91", .type = "P", .amount = 5});
  const int i4 = items.post({.customer = 1, .ticket = "4", .date = "12/31/99", .amount = 40});
  const int i5 = items.post({.customer = 1, .ticket = "5", .date = "01/01/00", .amount = 50});
  const int bad = items.post({.customer = 2, .ticket = "6", .date = "13/45/91", .amount = 60});
  const int load = items.post({.customer = 2, .ticket = "L1", .date = "01/05/91", .type = "L", .amount = 900});
  items.post({.customer = 3, .ticket = "7", .date = "01/05/91", .amount = 70});
  move_links();
  // Customer 2 also lists customer 1's item and a slot past the end of the file; the
  // load is linked under its vendor's number, as ticket entry links it; customer 3 lists
  // nothing.
  ledger.link_record(2, {{p, i1, bad, load, 999}, {}});
  ledger.link_record(3, {});

  Exported all = run();
  // Customer order comes first, then slot order, not date order: i5 of 2000 stands before p of
  // 1991. Customer 3's item exists in the file but no link lists it, so it is absent.
  EXPECT_EQ(items_in(all.text), (std::vector<int>{i1, i4, i5, p, load}));
  EXPECT_EQ(all.transactions, 5);
  // The bad date alone earns a note; deleted, foreign and out-of-file slots are passed over
  // silently.
  ASSERT_EQ(all.notes.size(), 1u);
  EXPECT_EQ(all.notes[0], "item " + std::to_string(bad) + " of customer 2: its date \"13/45/91\" is not a date; left out");
  EXPECT_NE(all.text.find("liabilities:payable:2 PORT FUEL  $-900.00"), std::string::npos) << all.text;
  EXPECT_NE(all.text.find("account assets:receivable:2 KING, \"ACE\" OIL\n"), std::string::npos) << all.text;

  // Both ends belong to the period; 1999 comes before 2000.
  EXPECT_EQ(items_in(run({.from = 19991231, .to = 20000101}).text), (std::vector<int>{i4, i5}));
  EXPECT_EQ(items_in(run({.from = 20000101}).text), (std::vector<int>{i5}));
  // p falls on the closing day itself and stays in, while the load of the next day drops out.
  EXPECT_EQ(items_in(run({.to = 19910104}).text), (std::vector<int>{i1, p}));
  const Exported none = run({.from = 19920101, .to = 19921231});
  EXPECT_EQ(none.transactions, 0);
  // With nothing to export the text is the header comment alone, without commodity or account
  // declarations.
  EXPECT_EQ(none.text, "; test\n");
}

TEST_F(Export, CsvRowsAreQzdumpsItemColumnsAndTheAccounts) {
  // The comma in the ticket forces a quoted cell among the item columns. No products are set up,
  // so the income account takes the letter T.
  const int n = items.post({.customer = 2, .ticket = "1,2", .date = "01/02/91", .type = "T", .amount = 100,
                            .state_tax = 7});
  move_links();
  const Exported csv = run({}, Format::csv);
  std::istringstream lines(csv.text);
  std::string head, row, end;
  std::getline(lines, head);
  std::getline(lines, row);
  // One heading and one row, with nothing after them.
  EXPECT_FALSE(std::getline(lines, end));

  std::string note;
  // The dump of the same item file serves as the reference, so the shared columns need not be
  // spelled out here.
  std::istringstream dump(qzdump::dump_records(*find_layout(aropen_file_name), data.file_bytes("data/AROPEN.QZD"),
                                               qzdump::Format::Csv, &note));
  std::string dump_head, dump_row;
  std::getline(dump, dump_head);
  std::getline(dump, dump_row);
  // Makes sure the dump's first row is the posted item before the rows are compared; two
  // characters suffice for a one-digit record number.
  ASSERT_EQ(dump_row.substr(0, 2), std::to_string(n) + ",");
  EXPECT_EQ(head, dump_head + ",customer,customer_name,item_total,account,against,sales_tax_account,fuel_tax_account");
  // The total is 100 + 7, quotes inside a quoted cell are doubled, and the row ends in a comma
  // because the fuel tax account is empty.
  EXPECT_EQ(row, dump_row + ",2,\"KING; \"\"ACE\"\" OIL\",107.00,\"assets:receivable:2 KING, \"\"ACE\"\" OIL\"," +
                     "income:T,liabilities:sales tax:NY,");
}

// Every kind of item through the real readers: hledger takes the journal under its
// strict checks, and the accounts sum to nothing.
TEST_F(Export, HledgerReadsEveryKindOfItem) {
  if (std::system("hledger --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "hledger is not installed";
  // The diesel name carries a colon and a semicolon, which would split the account or start a
  // comment if they reached the journal unchanged.
  ledger.products({{.code = "I", .name = "FUEL OIL"}, {.code = "D", .name = "DIESEL: ROAD; OFF"}});
  items.post({.customer = 1, .ticket = "1", .date = "01/02/91", .amount = 100, .state_tax = 6.004});
  items.post({.customer = 1, .ticket = "2", .date = "01/02/91", .type = "D", .amount = 200, .diesel_tax = 32.5});
  items.post({.customer = 1, .ticket = "3", .date = "01/03/91", .type = "A", .amount = -2, .state_tax = -0.12});
  items.post({.customer = 1, .ticket = "\x01", .date = "01/04/91", .type = "P", .amount = 50});
  const int forward = items.post({.customer = 2, .ticket = "BALFWD", .date = "12/31/90", .type = "B", .amount = 75.5});
  const int load = items.post({.customer = 2, .ticket = "L1", .date = "01/05/91", .type = "L", .amount = 900});
  move_links();
  testing::LinkSlots two{{forward, load}, {}};
  // Written after move_links so that the rename can't replace it. It lists the balance forward and
  // the load together under number 2, one for the customer and one for the vendor.
  ledger.link_record(2, two);
  const std::string journal = data.path("items.journal");
  data.write_file("items.journal", run().text);
  // Strict checking also fails on an account or commodity that was not declared, so it tests the
  // declarations as well as the balancing.
  EXPECT_EQ(std::system(("hledger -f '" + journal + "' check --strict").c_str()), 0) << data.file_bytes("items.journal");
  FILE* p = ::popen(("hledger -f '" + journal + "' balance -O csv").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string balances;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) balances += buf;
  ::pclose(p);
  // The sum of customer 1's four items: 106.00 + 232.50 - 2.12 - 50.00 = 286.38, with the 6.004
  // tax rounded away to 6.00.
  EXPECT_NE(balances.find("\"assets:receivable:1 DOE, JANE\",\"$286.38\""), std::string::npos) << balances;
  EXPECT_NE(balances.find("\"income:DIESEL. ROAD, OFF\",\"$-200.00\""), std::string::npos) << balances;
  EXPECT_NE(balances.find("\"liabilities:payable:2 PORT FUEL\",\"$-900.00\""), std::string::npos) << balances;
  EXPECT_NE(balances.find("\"equity:opening balances\",\"$-75.50\""), std::string::npos) << balances;
  // Double entry makes the balances of all accounts cancel out, whatever the items were.
  EXPECT_NE(balances.find("\"total\",\"0\""), std::string::npos) << balances;
}

}  // namespace
}  // namespace fd::accounts
