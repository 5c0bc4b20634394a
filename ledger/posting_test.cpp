/*
 * Checks Posting against real record files in a scratch folder: each case builds items as raw
 * record bytes, posts, changes or updates them, then reads the files back to compare records,
 * balances and dates. Expected results are mostly exact bytes or text, so padding and
 * justification count as well as the figures. The shared fixture holds two customers. Cases that
 * need other opening balances or failing writes build their own files, and an observer or a fault
 * plan shows in which order the writes happen.
 */
#include "ledger/posting.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "common/screen_helpers.h"
#include "platform/failure.h"
#include "testing/faults.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::item_record_bytes;
using testing::Ledger;
using testing::link_record_bytes;

// Customer number n lives at record n + 1, because record 1 of each file is a header: ADAMS is
// number 1 at record 2, BAKER number 2 at record 3. The helpers here take the customer number,
// while Posting and read_customer_links take the record.
class PostingTest : public ::testing::Test {
 protected:
  // Runs after the members below are built. The same spec serves both customers, so a field set
  // for ADAMS and not set again would carry over to BAKER.
  void SetUp() override {
    CustomerSpec c;
    c.name = "ADAMS";
    c.open_balance = 100;
    data.customer(1, c);
    c.name = "BAKER";
    c.open_balance = 0;
    data.customer(2, c);
  }
  std::string annex_of(int number) const { return data.annex(testing::CustomerNo{number}); }
  std::string customer_of(int number) const { return data.master(testing::CustomerNo{number}); }
  // Read from disk through the fixture rather than through `customers`, so it shows what was
  // written. The text keeps its leading spaces.
  std::string balance_of(int number) const { return annex::open_balance.get(annex_of(number)); }

  // The order of these members matters: each is built from the ones above it, and Posting keeps
  // references to both file objects. No Context is passed, so the postings here take no data lock.
  Fixture data;
  Ledger ledger{data};
  PosixFileSystem fs{data.dir()};
  CustomerFiles customers{fs};
  OpenItemFiles items{fs};
  Posting posting{customers, items};
};

// `record` is the customer's record, not the number. move_balance keeps its default of true, so a
// change made here moves the annex balance too.
CustomerChange ticket_change(int record, bool paid, bool delivery) {
  return {.customer_record = record, .date = "01/15/91", .set_last_paid = paid, .set_last_delivery = delivery};
}

TEST_F(PostingTest, ANewLineWritesItemLinkHeaderCustomerAnnexInThatOrder) {
  const std::string item = item_record_bytes(
      {.customer = 1, .ticket = "1001", .date = "01/15/91", .amount = 164.85, .state_tax = 9.89, .diesel_tax = 1});
  std::vector<WriteStep> steps;
  std::map<WriteStep, std::string> snapshot;  // the files as each step left them
  // The observer is called once a step's write is on disk, so reading the files inside it shows
  // the state that an interruption at that point would leave.
  posting.observe([&](WriteStep s) {
    steps.push_back(s);
    snapshot[s] = data.file_bytes(aropen_file_name) + "|" + data.file_bytes(arolink_file_name) + "|" +
                  customer_of(1) + "|" + annex_of(1);
  });
  ItemLinks links = items.read_customer_links(2);
  PostResult r = posting.post_items({item}, links, 2,
                                    [](std::string& h) { item_header::last_price_fuel.set(h, 1.099); },
                                    ticket_change(2, false, true));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_records, (std::vector<int>{2}));
  EXPECT_EQ(steps, (std::vector<WriteStep>{WriteStep::item, WriteStep::link_record, WriteStep::header,
                                           WriteStep::customer, WriteStep::annex}));
  // After the item alone: no link yet, the header still says 2.
  const std::string& after_item = snapshot[WriteStep::item];
  // The item is already in the file while the header still counts it as free. The snapshot begins
  // with the item file, so its first 64 bytes are the header record.
  EXPECT_NE(after_item.find(item), std::string::npos);
  EXPECT_EQ(item_header::next_item.get(after_item.substr(0, 64)), 2);
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 2), link_record_bytes({{2}, {}}));
  const std::string header = data.record(aropen_file_name, item::record_length, 1);
  EXPECT_EQ(item_header::next_item.get(header), 3);
  // 1.099 has no exact binary form, so the remembered price is compared in single precision.
  EXPECT_FLOAT_EQ(static_cast<float>(item_header::last_price_fuel.get(header)), 1.099f);
  EXPECT_EQ(customer::last_delivery.get(customer_of(1)), "01/15/91");
  // Only the delivery date was asked for, so the paid date stays blank.
  EXPECT_EQ(customer::last_paid.get(customer_of(1)), std::string(8, ' '));
  // 100 + 164.85 + 9.89 + 1, right-justified.
  EXPECT_EQ(balance_of(1), "  275.74");
}

TEST_F(PostingTest, TwoItemsOfOneLineAreBothWrittenBeforeTheLinkRecord) {
  // Puts an item in the files without touching the annex: the balance starts from 100 further
  // down, not 110.
  ledger.post({.customer = 1, .ticket = "900", .amount = 10});
  // The ledger wrote its item without going through `items`, so the count is taken again before
  // posting. Item 2 is in use and the new line has to land at 3 and 4.
  PostingTest::items.recount();
  std::vector<std::string> link_when_item_written;
  // Takes the link record at each item write. Both copies must still list item 2 alone, which
  // shows that the link record is not written between the two items.
  posting.observe([&](WriteStep s) {
    if (s == WriteStep::item)
      link_when_item_written.push_back(data.record(arolink_file_name, item_link::record_length, 2));
  });
  ItemLinks links = items.read_customer_links(2);
  const std::string charge = item_record_bytes({.customer = 1, .ticket = "1", .amount = 150});
  const std::string payment = item_record_bytes({.customer = 1, .ticket = "77", .type = "P", .amount = 40});
  PostResult r = posting.post_items(
      {charge, payment}, links, 2, {},
      {.customer_record = 2, .date = "01/15/91", .set_last_paid = true, .set_last_delivery = true});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.item_records, (std::vector<int>{3, 4}));
  ASSERT_EQ(link_when_item_written.size(), 2u);
  for (const std::string& l : link_when_item_written) EXPECT_EQ(l, link_record_bytes({{2}, {}}));
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 2), link_record_bytes({{2, 3, 4}, {}}));
  EXPECT_EQ(data.record(aropen_file_name, item::record_length, 3), charge);
  EXPECT_EQ(data.record(aropen_file_name, item::record_length, 4), payment);
  EXPECT_EQ(item_header::next_item.get(data.record(aropen_file_name, item::record_length, 1)), 5);
  EXPECT_EQ(balance_of(1), "     210");  // 100 + 150 - 40, right-justified
  // The change covers the whole line, 150 - 40, and not the balance it led to.
  EXPECT_EQ(r.balance_change, 110);
}

TEST_F(PostingTest, ARefusalWritesNothing) {
  // A link record has 256 slots, held in two halves of 128. Filling them all with the same item
  // number is enough, since what counts here is that no slot is free.
  std::vector<int> full;
  for (int i = 0; i < 256; ++i) full.push_back(2);
  ledger.item_file_of(3);
  ledger.link_record(1, {std::vector<int>(full.begin(), full.begin() + 128),
                         std::vector<int>(full.begin() + 128, full.end())});
  PostingTest::items.recount();
  // The bytes of all four files a posting can write, so even a rewritten date or header would show
  // up.
  const std::string before = data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                             data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name);
  ItemLinks links = items.read_customer_links(2);
  PostResult r = posting.post_items({item_record_bytes({.customer = 1, .amount = 5})}, links, 2, {},
                                    ticket_change(2, false, true));
  EXPECT_EQ(r.refusal, item_refusal::customer_full);
  EXPECT_EQ(data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name),
            before);

  // One slot left: a two-item line does not fit, even though one item would.
  ledger.link_record(2, {std::vector<int>(full.begin(), full.begin() + 128),
                         std::vector<int>(full.begin() + 128, full.end() - 1)});
  // 255 of the 256 slots are taken. Room is checked for the line as a whole, so the first item
  // must not go in by itself.
  ItemLinks one_left = items.read_customer_links(3);
  EXPECT_EQ(posting.post_items({item_record_bytes({.customer = 2}), item_record_bytes({.customer = 2})}, one_left,
                               3, {}, ticket_change(3, false, true))
                .refusal,
            item_refusal::customer_full);
  // Neither refused posting moved the next free item number.
  EXPECT_EQ(item_header::next_item.get(data.record(aropen_file_name, item::record_length, 1)), 4);
}

TEST_F(PostingTest, AChangedLineRewritesItsItemAndMovesTheBalanceByTheDifference) {
  // The item's total is 106 while the annex says 100. The two differ on purpose: the result shows
  // that the balance is moved by a difference and not worked out again from the items.
  const int rec = ledger.post({.customer = 1, .ticket = "5", .amount = 100, .state_tax = 6});
  ledger.post({.customer = 1, .ticket = "6", .amount = 1});
  PostingTest::items.recount();
  const std::string links_before = data.file_bytes(arolink_file_name);
  const std::string header_before = data.record(aropen_file_name, item::record_length, 1);
  const std::string changed = item_record_bytes({.customer = 1, .ticket = "5", .amount = 120, .state_tax = 7.2});
  PostResult r = posting.change_item(rec, changed, ticket_change(2, false, true));
  EXPECT_EQ(r.item_records, (std::vector<int>{rec}));
  EXPECT_EQ(data.record(aropen_file_name, item::record_length, rec), changed);
  // Changing a line adds no item, so the link file and the header record must stay the same byte
  // for byte.
  EXPECT_EQ(data.file_bytes(arolink_file_name), links_before);
  EXPECT_EQ(data.record(aropen_file_name, item::record_length, 1), header_before);
  EXPECT_EQ(balance_of(1), "   121.2");  // 100 + (127.2 - 106)

  // The same item turned into a payment of 50: from +127.20 to -50.
  const std::string paid = item_record_bytes({.customer = 1, .ticket = "5", .type = "P", .amount = 50});
  // The old total comes from the item as the first change left it, +127.20, so the balance moves
  // by -50 - 127.20 = -177.20.
  posting.change_item(rec, paid, ticket_change(2, true, false));
  EXPECT_EQ(balance_of(1), "     -56");  // 121.2 - 177.2
  EXPECT_EQ(customer::last_paid.get(customer_of(1)), "01/15/91");
}

TEST_F(PostingTest, NoCustomerOrNoBalanceLeavesTheCustomerFilesAlone) {
  // Only the customer file and the annex must stay as they are; the item and its link are still
  // written.
  const std::string before = data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name);
  ItemLinks links = items.read_customer_links(2);
  // A load listed under the vendor's number leaves that customer's dates and balance.
  PostResult r = posting.post_items({item_record_bytes({.customer = 1, .type = "L", .amount = 3000})}, links, 2,
                                    {}, {.customer_record = 0});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 2), link_record_bytes({{2}, {}}));
  EXPECT_EQ(data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name), before);
  // Dates without the balance (the item editor's change of a payment).
  posting.update_customer({.customer_record = 3, .date = "02/01/91", .set_last_paid = true, .move_balance = false},
                          99);
  EXPECT_EQ(customer::last_paid.get(customer_of(2)), "02/01/91");
  EXPECT_EQ(balance_of(2), "       0");
}

// A balance its eight characters cannot hold is refused before anything is written: as
// a single, 10 million and more comes out in exponent form and was cut to another figure.
TEST_F(PostingTest, ABalanceThatDoesNotFitItsEightCharactersIsRefused) {
  // Each amount is added to an opening balance of 100. A minus sign takes one of the eight places,
  // so -99999999 + 100 = -99999899 needs nine characters and is refused although its digits alone
  // would fit.
  struct Case {
    double amount;
    bool refused;
  } cases[] = {
      {9999899, false},      // exactly 9,999,999
      {99531975.63, false},  // "99532076": the dollars kept
      {999999999, true},     // nine digits
      {12345578.25, false},  // "12345678", the dollars kept
      {99999899.75, true},   // 99,999,999.75 is cut by 0.75
      {-99999999, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // New files for each case, so every one starts from a balance of 100 and an item file without
    // items.
    Fixture fresh;
    CustomerSpec a;
    a.name = "ADAMS";
    a.open_balance = 100;
    fresh.customer(1, a);
    PosixFileSystem fresh_fs(fresh.dir());
    CustomerFiles fresh_customers(fresh_fs);
    OpenItemFiles fresh_items(fresh_fs);
    Posting p(fresh_customers, fresh_items);
    const std::string annex_before = fresh.file_bytes(annex_file_name);
    ItemLinks links = fresh_items.read_customer_links(2);
    CustomerChange change = ticket_change(2, false, true);
    const std::string charge = item_record_bytes({.customer = 1, .ticket = "9", .amount = c.amount});
    PostResult r = p.post_items({charge}, links, 2, {}, change);
    if (c.refused) {
      EXPECT_EQ(r.refusal, balance_refusal);
      // The item file may be absent or hold its 64-byte header; anything longer would mean that an
      // item was written.
      EXPECT_FALSE(fresh.file_exists(aropen_file_name) && fresh.file_bytes(aropen_file_name).size() > 64);
      EXPECT_EQ(fresh.file_bytes(annex_file_name), annex_before);
    } else {
      ASSERT_TRUE(r.ok());
      const double stored = text_to_number(annex::open_balance.get(fresh.record(annex_file_name, 128, 2)));
      // Half a dollar of tolerance, because a large balance keeps only its dollars: 99,532,075.63
      // is stored as 99532076, which is 0.37 off.
      EXPECT_NEAR(stored, 100 + c.amount, 0.5);
    }
  }
  // A changed line the same way: its item stays as it was.
  const int rec = ledger.post({.customer = 1, .ticket = "5", .amount = 10});
  PostingTest::items.recount();
  const std::string item_before = data.record(aropen_file_name, 64, rec);
  // The balance would become 100 + 999,999,999 - 10 = 1,000,000,089, ten digits. The check has to
  // come before the item is rewritten, or the item and the balance would no longer agree.
  const std::string changed = item_record_bytes({.customer = 1, .ticket = "5", .amount = 999999999});
  PostResult r = posting.change_item(rec, changed, ticket_change(2, false, true));
  EXPECT_EQ(r.refusal, balance_refusal);
  EXPECT_EQ(data.record(aropen_file_name, 64, rec), item_before);
  EXPECT_EQ(balance_of(1), "     100");
}

// A write failing once the link record lists the line leaves it posted: the result says
// so (with the failure's number) instead of throwing; before that the failure is thrown.
TEST_F(PostingTest, AFailureAfterTheLinkRecordIsAnUnfinishedPosting) {
  const std::string item = item_record_bytes({.customer = 1, .ticket = "1001", .amount = 50});
  for (long at : {3L, 4L, 5L}) {  // header, customer, annex
    SCOPED_TRACE(at);
    Fixture fresh;
    CustomerSpec a;
    a.open_balance = 100;
    fresh.customer(1, a);
    // With the header record already in place, the writes of a posting count as 1 item, 2 link
    // record, 3 header, 4 customer, 5 annex, which is what `at` picks from.
    Ledger(fresh).item_header(testing::ItemHeaderSpec{});
    PosixFileSystem disk(fresh.dir());
    WriteFaults plan = testing::fail_write(at, ENOSPC, true);
    testing::FaultInjector fresh_fs(disk, plan);
    CustomerFiles fresh_customers(fresh_fs);
    OpenItemFiles fresh_items(fresh_fs);
    Posting p(fresh_customers, fresh_items);
    ItemLinks links = fresh_items.read_customer_links(2);
    PostResult r = p.post_items({item}, links, 2, {}, ticket_change(2, false, true));
    // ok() looks only at the refusal, so an unfinished posting still counts as ok. A caller has to
    // test `unfinished` separately.
    ASSERT_TRUE(r.ok());
    // A full disk (ENOSPC) is reported as failure number 61.
    EXPECT_EQ(r.unfinished, 61);
    EXPECT_EQ(r.item_records, (std::vector<int>{2}));
    EXPECT_EQ(fresh.record(arolink_file_name, 512, 2), link_record_bytes({{2}, {}}));
    // The annex is the last write, so a failure at any of these three steps leaves the old balance
    // standing.
    EXPECT_EQ(annex::open_balance.get(fresh.record(annex_file_name, 128, 2)), "     100");
  }
  for (long at : {1L, 2L}) {  // the item, the link record: nothing is posted
    Fixture fresh;
    fresh.customer(1, {});
    Ledger(fresh).item_header(testing::ItemHeaderSpec{});
    PosixFileSystem disk(fresh.dir());
    WriteFaults plan = testing::fail_write(at, EIO, false);
    testing::FaultInjector fresh_fs(disk, plan);
    CustomerFiles fresh_customers(fresh_fs);
    OpenItemFiles fresh_items(fresh_fs);
    Posting p(fresh_customers, fresh_items);
    ItemLinks links = fresh_items.read_customer_links(2);
    // When the second write fails the item's bytes may be in the file, but no link record lists
    // it. The line can therefore be keyed again, and the failure is thrown.
    EXPECT_THROW((void)p.post_items({item}, links, 2, {}, ticket_change(2, false, true)), Failure) << at;
  }
  // A changed line: its item rewritten, then the annex failing.
  const int rec = ledger.post({.customer = 1, .ticket = "5", .amount = 10});
  PostingTest::items.recount();
  // A change writes neither link record nor header, so the customer record is the second write
  // here and not the fourth.
  WriteFaults plan = testing::fail_write(2, ENOSPC, true);  // the customer record, after the item
  // Wraps the fixture's own file system, so the result can be read back through `data`.
  testing::FaultInjector faulty(fs, plan);
  CustomerFiles faulty_customers(faulty);
  OpenItemFiles faulty_items(faulty);
  Posting faulty_posting(faulty_customers, faulty_items);
  PostResult r = faulty_posting.change_item(rec, item_record_bytes({.customer = 1, .ticket = "5", .amount = 20}),
                                            ticket_change(2, false, true));
  EXPECT_EQ(r.unfinished, 61);
  // The rewritten item stands although the customer record failed.
  EXPECT_DOUBLE_EQ(item::amount.get(data.record(aropen_file_name, 64, rec)), 20);
}

TEST(PostingArithmetic, SingleAndDoubleTotalsAndBalanceTexts) {
  std::string item = item_record_bytes({.amount = 0.1, .state_tax = 0.2, .diesel_tax = 0.3});
  // The expected value is added up in floats as well and widened only at the end. A sum in doubles
  // would differ in its last digits.
  EXPECT_EQ(item_total(item, Arithmetic::single), static_cast<double>(0.1f + 0.2f + 0.3f));
  EXPECT_EQ(number_to_text(sng(item_total(item, Arithmetic::single))), " .6");
  item::item_type.set(item, "P");
  // Type P turns the total negative: a payment lowers the balance.
  EXPECT_LT(item_total(item, Arithmetic::double_precision), 0);
  EXPECT_EQ(balance_text(-12.5), "   -12.5");
  EXPECT_EQ(balance_text(1234.56), " 1234.56");
  EXPECT_EQ(balance_text(16876.05), "16876.05");
  EXPECT_EQ(balance_text(-9999.99), "-9999.99");
  // balance_text itself never refuses; it gives up decimals to stay within eight characters.
  // Whether the loss is acceptable is decided separately, by balance_fits.
  EXPECT_EQ(balance_text(123456.78), "123456.8");  // no room for the cents
}

// Twenty postings of every kind of caller take the balance over 10,000, down through
// 0 and under -10,000: after each one it is the sum of the items, to the cent.
TEST_F(PostingTest, ABalanceCrossingTenThousandKeepsItsCents) {
  Fixture fx;
  CustomerSpec c;
  c.name = "ADAMS";
  fx.customer(1, c);
  PosixFileSystem files{fx.dir()};
  CustomerFiles master{files};
  OpenItemFiles open{files};
  Posting post{master, open};
  double items_sum = 0;
  // The balance climbs to 17,888.70 and ends at -16,234.30. Below -9,999.99 a figure with two
  // decimals would need nine characters; the two reached here, -12822 and -16234.3, fit because
  // their trailing zeros are dropped.
  for (int i = 0; i < 20; ++i) {
    // Ten taxed deliveries of 1,788.87, then ten payments of 3,412.30.
    const std::string it = i < 10 ? item_record_bytes({.customer = 1,
                                                       .amount = static_cast<float>(1687.61),
                                                       .state_tax = static_cast<float>(101.26)})
                                  : item_record_bytes({.customer = 1, .type = "P", .amount = 3412.30f});
    // Read again each time round, since the posting before it added an item to this link record.
    ItemLinks links = open.read_customer_links(2);
    ASSERT_TRUE(post.post_items({it}, links, 2, {}, {.customer_record = 2}).ok());
    // Each item is rounded to the cent before it is added, the same way the posting counts it.
    items_sum = round_cents(items_sum + round_cents(item_total(it)));
    const std::string text = annex::open_balance.get(fx.record(annex_file_name, annex::record_length, 2));
    // Compared as numbers, so only the figure matters here and not the justification.
    EXPECT_EQ(text_to_number(text), items_sum) << "posting " << i + 1 << ": \"" << text << "\"";
  }
  EXPECT_EQ(items_sum, -16234.30);
}

// An item holding a fraction of a cent (a tax typed to the half cent) moves the balance
// by its total as the ageing run counts it: in double, to the cent.
TEST_F(PostingTest, AFractionOfACentIsCountedAsTheAgeingCountsIt) {
  const std::string it = item_record_bytes(
      {.customer = 2, .amount = static_cast<float>(184.52), .diesel_tax = static_cast<float>(9.495)});
  // Makes sure the example does what it is meant to: 184.52 + 9.495 lies on a half cent and must
  // come out at the upper cent.
  ASSERT_EQ(round_cents(item_total(it)), 194.02);
  ItemLinks links = items.read_customer_links(3);
  PostResult r = posting.post_items({it}, links, 3, {}, {.customer_record = 3});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(balance_of(2), "  194.02");
  const std::string changed =
      item_record_bytes({.customer = 2, .amount = 10, .diesel_tax = static_cast<float>(9.495)});
  (void)posting.change_item(r.item_records[0], changed, {.customer_record = 3});
  // The changed item is this customer's only one, so the balance must equal its new total. That
  // works only if the old and new totals are each rounded before they are subtracted.
  EXPECT_EQ(text_to_number(balance_of(2)), round_cents(item_total(changed)));
}

// A single holds a balance above 65,536 only to about a cent: the balance is moved in
// double and kept to the cent.
TEST_F(PostingTest, ALargeBalanceMovesToTheCent) {
  // Between 65,536 and 131,072 neighbouring singles lie 1/128 apart, nearly a cent. The last three
  // cases sit at the edges of what eight characters hold with cents, and 10,000 loses its zeros.
  struct Case {
    double before, change;
    const char* after;
  };
  for (const Case& c : {Case{74005.99, -29.66, "73976.33"}, Case{95547.76, -637.27, "94910.49"},
                        Case{99999.98, 0.01, "99999.99"}, Case{-9999.98, -0.01, "-9999.99"},
                        Case{9999.99, 0.01, "   10000"}}) {
    // Sets the opening balance directly in record 3, BAKER's: read the record into the buffer,
    // change the one field, write it back. Every case therefore starts from its own figure.
    customers.annex().read(3);
    annex::open_balance.set(customers.annex().buffer(), open_balance_right(sng(c.before)));
    customers.annex().write(3);
    posting.update_customer({.customer_record = 3}, c.change);
    EXPECT_EQ(balance_of(2), c.after) << c.before << " + " << c.change;
  }
}

// A route line's charge and payment, each above 65,536: summed as singles they came a
// cent off the sum of the two to the cent.
TEST_F(PostingTest, ALineOfLargeItemsMovesTheBalanceByTheirCents) {
  ItemLinks links = items.read_customer_links(3);
  const std::string charge = item_record_bytes({.customer = 2, .amount = 92845.73f});
  const std::string payment = item_record_bytes({.customer = 2, .type = "P", .amount = 18088.74f});
  ASSERT_TRUE(posting.post_items({charge, payment}, links, 3, {}, {.customer_record = 3}).ok());
  // BAKER starts at 0, so the balance is the line itself: 92,845.73 - 18,088.74 = 74,756.99.
  EXPECT_EQ(balance_of(2), "74756.99");
}

// Last delivery and last paid only move to a later date; the two-digit years are read
// in the window (99 before 00), and a blank or damaged stored date gives way.
TEST_F(PostingTest, DatesOnlyMoveLater) {
  // `kept` is the exact text expected afterwards. A stored 03-01-26 is the same day as the posted
  // 03/01/26, so it stays with its dashes, and the impossible 02/30/26 replaces nothing.
  struct Case {
    const char* stored;
    const char* posted;
    const char* kept;
  };
  for (const Case& c : {Case{"02/05/26", "04/03/25", "02/05/26"}, Case{"02/05/26", "02/06/26", "02/06/26"},
                        Case{"12/15/99", "01/05/00", "01/05/00"}, Case{"01/05/00", "12/15/99", "01/05/00"},
                        Case{"        ", "01/05/91", "01/05/91"}, Case{"0 /  /  ", "03/01/26", "03/01/26"},
                        Case{"03-01-26", "03/01/26", "03-01-26"}, Case{"03/01/26", "02/30/26", "03/01/26"}}) {
    // Both dates are set to the stored text before each case, so nothing carries over from the one
    // before.
    DataFile& m = customers.master();
    m.read(3);
    customer::last_paid.set(m.buffer(), c.stored);
    customer::last_delivery.set(m.buffer(), c.stored);
    m.write(3);
    // Two calls with one flag each, so each date is shown to follow the rule by itself. A change
    // of 0 leaves the annex alone.
    posting.update_customer({.customer_record = 3, .date = c.posted, .set_last_paid = true}, 0);
    posting.update_customer({.customer_record = 3, .date = c.posted, .set_last_delivery = true}, 0);
    EXPECT_EQ(customer::last_paid.get(customer_of(2)), c.kept) << c.stored << " then " << c.posted;
    EXPECT_EQ(customer::last_delivery.get(customer_of(2)), c.kept) << c.stored << " then " << c.posted;
  }
}

}  // namespace
}  // namespace fd
