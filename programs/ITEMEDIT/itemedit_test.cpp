#include "programs/ITEMEDIT/itemedit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/open_item_files.h"
#include "records/customer.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerNo;
using testing::CustomerSpec;
using testing::Fixture;
using testing::item_record_bytes;
using testing::ItemSpec;
using testing::Ledger;
using testing::LinkSlots;
using testing::RunResult;

// What the user types into a field: the text, blanks to the field's width, Enter.
std::string typed(const std::string& text, std::size_t width) {
  // The blanks wipe out what the field already offers: "9" typed alone over "1001" would leave
  // "901". The size test keeps the unsigned subtraction from wrapping when the text is wider than
  // the field, which then gets no padding.
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ') + "{Enter}";
}

// Customer 1 (ADAMS) owes 56.00: a charge of 100.00 + 6.00 tax and a payment of 50.00.
// Customer 2 (BAKER) has no items and owes nothing.
class ItemEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    data.control();
    CustomerSpec a;
    a.name = "ADAMS OIL";
    a.address_1 = "4 ELM ST";
    a.city = "SPRINGFIELD";
    a.state = "MA";
    a.zip = "01101";
    a.customer_id = "555-1234";
    a.comments = "GATE CODE 12";
    a.fuel_type = "FUEL";
    a.last_delivery = "01/02/91";
    a.last_paid = "01/05/91";
    a.open_balance = 56;
    data.customer(1, a);
    CustomerSpec b;
    b.name = "BAKER";
    data.customer(2, b);
    charge = ledger.post(charge_fields);
    payment = ledger.post(payment_fields);
    ledger.empty_link_record(2);
  }

  std::string annex(testing::CustomerNo c) const { return data.annex(c); }
  std::string master(testing::CustomerNo c) const { return data.master(c); }
  std::string link_record(int number) const {
    return data.record(arolink_file_name, item_link::record_length, number + 1);
  }
  std::string balance(testing::CustomerNo c) const { return annex::open_balance.get(annex(c)); }
  int header_next_item() const { return item_header::next_item.get(ledger.item_bytes(1)); }

  RunResult run(const std::string& keys) { return data.run(itemedit_main, keys); }

  Fixture data;
  Ledger ledger{data};
  ItemSpec charge_fields{.customer = 1, .ticket = "1001", .date = "01/02/91", .type = "I", .amount = 100,
                       .truck = "3 ", .price_per_gal = 1.25, .gallons = 80, .state_tax = 6, .cost_per_gal = 0.75};
  ItemSpec payment_fields{.customer = 1, .date = "01/05/91", .type = "P", .amount = 50};
  int charge = 0, payment = 0;
};

// Blanks to column 77 after `text` from column 1.
std::string row_of(const std::string& text) {
  // The text must fit in 80 columns, since a longer one would wrap the unsigned subtraction.
  return text + std::string(80 - text.size(), ' ');
}

// A search that finds nobody says so until the next key, then asks for the customer again.
TEST_F(ItemEdit, ASearchThatFindsNobodySaysSo) {
  auto r = run("JONES{Enter}");
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_TRUE(r.showed_while_held("NO CUSTOMER FOUND FOR JONES")) << r.screen();
  r = run("*NOWHERE{Enter}END{Enter}");
  EXPECT_EQ(r.chained_to(), "HUBMENU") << r.screen();
}

TEST_F(ItemEdit, ListsTheItemsWithTheHeaderAndTotalsToTheColumn) {
  ledger.post({.customer = 1, .ticket = "D1", .date = "01/06/91", .type = "A", .amount = -4.5, .state_tax = -0.27});
  ledger.post({.customer = 1, .ticket = "KILL", .date = "01/07/91", .amount = 999});
  ledger.post({.customer = 1, .ticket = "S9", .date = "01/08/91", .type = "S", .amount = 25});
  auto r = run("1{Enter}");
  EXPECT_EQ(r.screen_row(1), row_of("  ADAMS OIL                                      555-1234     1 ")) << r.screen();
  EXPECT_EQ(r.screen_row(2), row_of("  4 ELM ST                                       LAST PAY  01/05/91"));
  EXPECT_EQ(r.screen_row(3), row_of("  SPRINGFIELD MA 01101                           LAST SALE 01/02/91"));
  EXPECT_EQ(r.screen_row(4), row_of("  GATE CODE 12                          FUEL"));
  EXPECT_EQ(r.screen_row(5),
            row_of("TIC#/CHK TYPE        DATE TRK   AMOUNT    TAX  D- TAX GALLONS  PRICE  COST"));
  // The truck starts in column 27, right after the eight characters of the date, so truck 3 reads
  // as part of "01/02/913".
  EXPECT_EQ(r.screen_row(6),
            row_of("1001     I        01/02/913     100.00    6.00    0.00   80.0  1.250  0.750"));
  // A payment without a ticket is listed as CASH, and its stored amount of 50 is shown negative
  // because it lowers the total.
  EXPECT_EQ(r.screen_row(7),
            row_of("CASH     P        01/05/91      -50.00    0.00    0.00    0.0  0.000  0.000"));
  // A discount is listed as type I with its negative amount and tax.
  EXPECT_EQ(r.screen_row(8),
            row_of("D1       I        01/06/91       -4.50   -0.27    0.00    0.0  0.000  0.000"));
  EXPECT_EQ(r.screen_row(9), row_of(""));  // the killed item keeps its row, empty
  EXPECT_EQ(r.screen_row(10).substr(0, 20), "S9       S        01");
  EXPECT_EQ(r.screen_row(11), row_of(""));
  EXPECT_EQ(r.screen_row(12), row_of("                          ============"));
  // 106 - 50 - 4.77 + 25, and the charge's gallons.
  EXPECT_EQ(r.screen_row(13), row_of("                                $76.23                   80.0"));
}

TEST_F(ItemEdit, CustomerWithoutItemsStartsOnAnEmptyLineAndAddsTheFirstItem) {
  const std::string customer_before = master(CustomerNo{2});
  auto r = run("2{Enter}");
  EXPECT_EQ(r.screen_row(7), row_of("                          ============")) << r.screen();
  EXPECT_EQ(r.screen_row(8), row_of("                                 $0.00                    0.0"));
  EXPECT_EQ(r.screen_row(6).substr(1), std::string(79, ' '));

  r = run("2{Enter}" + typed("2001", 8) + "I{Enter}010991{Enter}1 {Enter}" + typed("100", 10) +
          typed("6", 8) + "{Enter}" + typed("80", 6) + typed("1.25", 6) + typed(".75", 6) + "END{Enter}0{Enter}");
  EXPECT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_EQ(ledger.item_bytes(4), item_record_bytes({.customer = 2, .ticket = "2001", .date = "01/09/91", .type = "I",
                                                     .amount = 100, .truck = "1 ", .price_per_gal = 1.25,
                                                     .gallons = 80, .state_tax = 6, .cost_per_gal = 0.75}));
  EXPECT_EQ(link_record(2), testing::link_record_bytes({.first = {4}, .second = {}}));
  EXPECT_EQ(header_next_item(), 5);
  EXPECT_EQ(ledger.next_item_record(), 5);
  EXPECT_EQ(balance(CustomerNo{2}), "     106");
  EXPECT_EQ(annex(CustomerNo{2}).substr(8), std::string(120, ' '));
  EXPECT_EQ(master(CustomerNo{2}), customer_before);  // adding sets no dates
}

TEST_F(ItemEdit, AddedLineTakesTypeDateAndTruckOfTheItemAboveAndShowsNewTotals) {
  // Down from the payment goes to the new line under it.
  auto r = run("1{Enter}{Down}" + typed("1002", 8) + "{Enter}{Enter}{Enter}" + typed("20", 10));
  EXPECT_EQ(ledger.item_bytes(4),
            item_record_bytes({.customer = 1, .ticket = "1002", .date = "01/05/91", .type = "P", .amount = 20}));
  EXPECT_EQ(ledger.links_of(1).last_slot, 3);
  EXPECT_EQ(text_to_number(balance(CustomerNo{1})), 36);
  EXPECT_EQ(r.screen_row(8).substr(0, 40), "1002     P        01/05/91      -20.00  ") << r.screen();
  EXPECT_EQ(r.screen_row(10), row_of("                          ============"));
  EXPECT_EQ(r.screen_row(11), row_of("                                $36.00                   80.0"));
}

TEST_F(ItemEdit, ChangingAnItemMovesTheBalanceByTheDifference) {
  const std::string links_before = link_record(1);
  const std::string header_before = ledger.item_bytes(1);
  const std::string customer_before = master(CustomerNo{1});
  // Up from the payment to the charge; its amount 100.00 becomes 120.00.
  auto r = run("1{Enter}{Up}{Enter}{Enter}{Enter}{Enter}" + typed("120", 10) + "{Enter}{Enter}{Enter}{Enter}{Enter}");
  ItemSpec changed = charge_fields;
  changed.amount = 120;
  EXPECT_EQ(ledger.item_bytes(charge), item_record_bytes(changed)) << r.screen();
  EXPECT_EQ(balance(CustomerNo{1}), "      76");
  EXPECT_EQ(link_record(1), links_before);
  EXPECT_EQ(ledger.item_bytes(1), header_before);
  EXPECT_EQ(master(CustomerNo{1}), customer_before);
  EXPECT_EQ(r.screen_row(6).substr(26, 12), "3     120.00");
  EXPECT_EQ(r.screen_row(10), row_of("                                $76.00                   80.0"));
}

TEST_F(ItemEdit, PassingThroughPaymentAndDiscountChangesNoByte) {
  ledger.post({.customer = 1, .ticket = "D1", .date = "01/06/91", .type = "A", .amount = -4.5, .gallons = 123.45f,
               .state_tax = -0.27});
  const std::string file_before = data.file_bytes(aropen_file_name);
  const std::string annex_before = annex(CustomerNo{1});
  // The discount (the last line) through all its fields, then the payment above it,
  // which offers the 50.00 paid and asks no more than its amount.
  auto r = run("1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Up}{Up}");
  r = run("1{Enter}{Up}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(r.screen_row(7).substr(32, 10), "50.00     ") << r.screen();
  r = run("1{Enter}{Up}{Enter}{Enter}{Enter}{Enter}{Enter}END{Enter}");
  EXPECT_EQ(data.file_bytes(aropen_file_name), file_before);
  EXPECT_EQ(annex(CustomerNo{1}), annex_before);
}

TEST_F(ItemEdit, ChangingAPaymentStoresTheSumPaidAndSetsLastPaid) {
  auto r = run("1{Enter}" + typed("CHK7", 8) + "{Enter}011091{Enter}{Enter}" + typed("40", 10));
  ItemSpec changed = payment_fields;
  changed.ticket = "CHK7";
  changed.date = "01/10/91";
  changed.amount = 40;
  EXPECT_EQ(ledger.item_bytes(payment), item_record_bytes(changed)) << r.screen();
  EXPECT_EQ(customer::last_paid.get(master(CustomerNo{1})), "01/10/91");
  EXPECT_EQ(balance(CustomerNo{1}), "      66");
}

// Last paid only moves to a later date: passing over an older payment leaves it, and
// a payment added here moves it as one posted anywhere else.
TEST_F(ItemEdit, PaymentsMoveLastPaidOnlyLater) {
  std::string m = master(CustomerNo{1});
  customer::last_paid.set(m, "02/05/26");
  data.write_record(customer_file_name, customer::record_length, 2, m);
  auto r = run("1{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");  // through the payment of 01/05/91
  EXPECT_EQ(customer::last_paid.get(master(CustomerNo{1})), "02/05/26") << r.screen();
  r = run("1{Enter}{Down}" + typed("CHK8", 8) + "P{Enter}030126{Enter}{Enter}" + typed("10", 10));
  EXPECT_EQ(customer::last_paid.get(master(CustomerNo{1})), "03/01/26") << r.screen();
  r = run("2{Enter}" + typed("CHK9", 8) + "P{Enter}011091{Enter}{Enter}" + typed("10", 10));
  EXPECT_EQ(customer::last_paid.get(master(CustomerNo{2})), "01/10/91") << r.screen();
  EXPECT_EQ(customer::last_delivery.get(master(CustomerNo{2})), std::string(8, ' '));
}

// An item's date is a real date: anything else is asked again under its message, and
// nothing is written until a real one is typed.
TEST_F(ItemEdit, ItemDatesAreRealDates) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const std::string items_before = data.file_bytes(aropen_file_name);
  for (const Case& c :
       {Case{"ab", "---INVALID MONTH 0b/  /   at  3"}, Case{"", "---INVALID MONTH 0 /  /   at  3"},
        Case{"1/5", "--- INVALID DAY 01/5    "}, Case{"02/30/26", "--- INVALID DAY 02/30/26"},
        Case{"00/00/00", "---INVALID MONTH 00/00/00 at  3"}}) {
    auto r = run("2{Enter}" + typed("2001", 8) + "I{Enter}" + typed(c.typed, 8));
    EXPECT_TRUE(r.keys_ran_out());
    EXPECT_NE(r.screen_text(23).find(c.message), std::string::npos) << c.typed << "\n" << r.screen();
    EXPECT_EQ(data.file_bytes(aropen_file_name), items_before) << c.typed;
  }
  // Asked again with what was typed; a real date then goes on to the truck.
  auto r = run("2{Enter}" + typed("2001", 8) + "I{Enter}" + typed("02/30/26", 8) + "{Home}" +
               typed("02/28/26", 8) + "{Enter}" + typed("100", 10) + typed("6", 8) +
               "{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(item::item_date.get(ledger.item_bytes(4)), "02/28/26") << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(18, 8), "02/28/26");
}

// Balances of five digits keep their cents, as the totals under the list show them.
TEST_F(ItemEdit, ABalanceAboveTenThousandKeepsItsCents) {
  auto r = run("1{Enter}{Down}" + typed("1002", 8) + "I{Enter}011091{Enter}{Enter}" + typed("9944.05", 10) +
               "{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(balance(CustomerNo{1}), "10000.05") << r.screen();
  EXPECT_NE(r.screen_row(11).find("$10,000.05"), std::string::npos) << r.screen();
  r = run("1{Enter}KILL{Enter}");
  EXPECT_EQ(balance(CustomerNo{1}), "      56") << r.screen();
}

TEST_F(ItemEdit, KillDeletesTheItemAndClosesUpTheList) {
  const int third = ledger.post({.customer = 1, .ticket = "1003", .date = "01/09/91", .amount = 10});
  // Up twice to the charge, KILL over its ticket.
  auto r = run("1{Enter}{Up}{Up}KILL{Enter}");
  // Owner, ticket, date and amount cleared; every other byte as it was.
  Item removed = decode_item(item_record_bytes(charge_fields));
  removed.customer_rec = 0;
  removed.ticket = removed.item_date = "";
  removed.amount = 0;
  EXPECT_EQ(ledger.item_bytes(charge), encode(removed)) << r.screen();
  EXPECT_EQ(link_record(1), testing::link_record_bytes({.first = {payment, third}, .second = {}}));
  EXPECT_EQ(balance(CustomerNo{1}), "     -50");                          // 56 - 106
  EXPECT_EQ(r.screen_row(6).substr(1, 25), "        P        01/05/91");  // edited here
  EXPECT_EQ(r.screen_row(7).substr(0, 26), "1003     I        01/09/91");
  EXPECT_EQ(r.screen_row(9), row_of("                          ============"));
  EXPECT_EQ(r.screen_row(10), row_of("                               -$40.00                    0.0"));
  EXPECT_EQ(r.screen_row(11), row_of(""));
}

TEST_F(ItemEdit, AddThenDeleteBringsTheBalanceBack) {
  const std::string annex_before = balance(CustomerNo{2});
  auto r = run("2{Enter}" + typed("9", 8) + "I{Enter}011091{Enter}{Enter}" + typed("100", 10) + typed("6", 8) +
               "{Enter}{Enter}{Enter}{Enter}{Up}KILL{Enter}");
  EXPECT_EQ(text_to_number(balance(CustomerNo{2})), 0) << r.screen();
  EXPECT_EQ(item::customer_rec.get(ledger.item_bytes(4)), 0);
  EXPECT_EQ(ledger.links_of(2).last_slot, 0);
  EXPECT_EQ(r.screen_row(7), row_of("                          ============"));
}

TEST_F(ItemEdit, EscapeOnTheTicketKeepsItAndGoesToTheType) {
  // Escape drops the XY typed so far but still moves on to the type field, as its prompt shows.
  auto r = run("1{Enter}{Up}XY{Esc}");
  EXPECT_NE(r.screen_text(23).find("ENTER TYPE"), std::string::npos) << r.screen();
  // The second run goes on through the remaining fields so that the item is saved, which shows
  // that XY was not kept in memory either.
  r = run("1{Enter}{Up}XY{Esc}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(item::ticket.get(ledger.item_bytes(charge)), "1001    ");
}

// Going back from a field keeps what was typed in it (a date only when it is a real
// one); Esc on the type goes back to the ticket as Up does.
TEST_F(ItemEdit, GoingBackKeepsTheTypedFields) {
  auto r = run("1{Enter}{Up}{Enter}S{Up}{Enter}{Enter}011591{Up}{Enter}{Enter}{Enter}120{Up}{Enter}{Enter}"
               "{Enter}{Enter}{Enter}{Enter}{Enter}");
  ItemSpec changed = charge_fields;
  changed.type = "S";
  changed.date = "01/15/91";
  changed.amount = 120;
  EXPECT_EQ(ledger.item_bytes(charge), item_record_bytes(changed)) << r.screen();
  EXPECT_EQ(balance(CustomerNo{1}), "      76");

  // A refused date left by Up is dropped: the stored date is offered again.
  const std::string file_before = data.file_bytes(aropen_file_name);
  r = run("1{Enter}{Enter}{Enter}ab{Enter}{Up}{Enter}");
  EXPECT_NE(r.screen_text(23).find("ENTER DATE"), std::string::npos) << r.screen();
  EXPECT_EQ(r.screen_row(7).substr(18, 8), "01/05/91");
  r = run("1{Enter}{Enter}{Enter}ab{Enter}{Up}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(data.file_bytes(aropen_file_name), file_before) << r.screen();

  r = run("1{Enter}{Up}{Enter}{Esc}");
  EXPECT_NE(r.screen_text(23).find("Enter NEW INVOICE NUMBER"), std::string::npos) << r.screen();
}

TEST_F(ItemEdit, PagesOfSixteenRows) {
  // With the fixture's two items this makes twenty, and ticket Tn sits in slot n. Slots 1 to 16
  // fill rows 6 to 21.
  for (int i = 3; i <= 20; ++i) {
    std::string ticket = std::to_string(i);
    ticket.insert(0, 1, 'T');
    ledger.post({.customer = 1, .ticket = ticket, .date = "01/10/91", .amount = 1});
  }
  auto r = run("1{Enter}");
  EXPECT_EQ(r.screen_row(6).substr(0, 4), "1001") << r.screen();
  EXPECT_EQ(r.screen_row(21).substr(0, 4), "T16 ");
  EXPECT_EQ(r.screen_row(22).substr(0, 1), "\xC9");  // the message box: no totals on a full page
  r = run("1{Enter}{PgDn}");
  EXPECT_EQ(r.screen_row(6).substr(0, 4), "T17 ") << r.screen();
  EXPECT_EQ(r.screen_row(9).substr(0, 4), "T20 ");
  EXPECT_EQ(r.screen_row(11), row_of("                          ============"));
  // The totals cover the whole list and not just this page: 56 + 18 items of 1.00.
  EXPECT_EQ(r.screen_row(12), row_of("                                $74.00                   80.0"));
  r = run("1{Enter}{PgDn}{PgUp}");
  EXPECT_EQ(r.screen_row(6).substr(0, 4), "CASH") << r.screen();  // 15 slots before slot 17
  // Down from the last row shows the next page and edits its first item.
  r = run("1{Enter}{Down}" + typed("NEW", 8));
  EXPECT_EQ(r.screen_row(7).substr(0, 4), "T18 ") << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(0, 4), "NEW ");  // typed over T17
  EXPECT_NE(r.screen_text(23).find("ENTER TYPE"), std::string::npos);
  // Up from there shows the page before, from slot 2, and edits T16 on it.
  r = run("1{Enter}{Down}{Up}X");
  EXPECT_EQ(r.screen_row(6).substr(0, 4), "CASH") << r.screen();
  // The page starts at slot 2 in row 6, so slot 16 is in row 20. The X replaces the T of the
  // ticket.
  EXPECT_EQ(r.screen_row(20).substr(0, 4), "X16 ");
}

// Sixteen items fill the page: the new line is on the next page, and so are the totals.
TEST_F(ItemEdit, AddingAfterAFullPage) {
  for (int i = 3; i <= 16; ++i) ledger.post({.customer = 1, .ticket = "T", .date = "01/10/91", .amount = 1});
  auto r = run("1{Enter}{Down}" + typed("N1", 8) + "{Enter}{Enter}{Enter}" + typed("2", 10) +
               "{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(r.screen_row(6).substr(0, 38), "N1       I        01/10/91        2.00") << r.screen();
  EXPECT_EQ(r.screen_row(7).substr(1), std::string(79, ' '));  // the next new line
  EXPECT_EQ(r.screen_row(8), row_of("                          ============"));
  EXPECT_EQ(r.screen_row(9), row_of("                                $72.00                   80.0"));
  EXPECT_EQ(ledger.links_of(1).item_slots[17], 18);
  EXPECT_EQ(text_to_number(balance(CustomerNo{1})), 58);  // the fixture's 56, and 2
}

TEST_F(ItemEdit, LimitShowsAndSetsTheNextFreeItem) {
  auto r = run("LIMIT{Enter}7{Enter}");
  EXPECT_NE(r.screen_text(11).find("LIMIT =  4  ENTER NEW LIMIT or ENTER 7"), std::string::npos) << r.screen();
  EXPECT_EQ(header_next_item(), 4);  // one character: the limit stays, and is written
  // The file's end puts a stray header right.
  std::string header = ledger.item_bytes(1);
  item_header::next_item.set(header, 9);
  data.write_record(aropen_file_name, item::record_length, 1, header);
  r = run("LIMIT{Enter}04{Enter}");
  EXPECT_EQ(header_next_item(), 4) << r.screen();
  EXPECT_EQ(r.screen_text(23).find("NOT CHANGED"), std::string::npos);
}

// Only the end of the item file can be the limit: below it new items would overwrite
// old ones, above it one added item would grow the file to the limit. The value is
// shown as it was read.
TEST_F(ItemEdit, LimitOffTheFilesEndIsRefused) {
  struct Case {
    const char* typed;
    const char* shown;  // before the file's end, which is 4 and grows by the item each case adds
  };
  const Case cases[] = {{"02", "*** LIMIT 2 IS BELOW THE FILE END "},
                        {"-99999999", "*** LIMIT -99999999 IS BELOW THE FILE END "},
                        {"10", "*** LIMIT 10 IS ABOVE THE FILE END "},
                        {"32767", "*** LIMIT 32767 IS ABOVE THE FILE END "},
                        {"40000", "*** LIMIT CANNOT BE ABOVE 32768 - LIMIT NOT CHANGED"}};
  int file_end = 4;
  for (const Case& c : cases) {
    std::string message = c.shown;
    if (message.ends_with(' ')) message += std::to_string(file_end) + " - NOT CHANGED";
    auto r = run(std::string("LIMIT{Enter}") + c.typed + "{Enter}");
    EXPECT_NE(r.screen_text(23).find(message), std::string::npos) << message << "\n" << r.screen();
    run(std::string("LIMIT{Enter}") + c.typed + "{Enter}2{Enter}{Down}" + typed("A", 8) +
        "{Enter}010991{Enter}{Enter}" + typed("5", 10) + "{Enter}{Enter}{Enter}{Enter}{Enter}");
    ++file_end;
  }
  // Each added item went to the file's end.
  EXPECT_EQ(data.file_bytes(aropen_file_name).size(), 8u * 64);
  EXPECT_EQ(header_next_item(), 9);
  EXPECT_EQ(ledger.links_of(2).last_slot, 5);
  EXPECT_EQ(ledger.links_of(2).item_slots[5], 8);
}

TEST_F(ItemEdit, CustomerPrompt) {
  auto r = run("3{Enter}");
  EXPECT_NE(r.screen_text(23).find("THERE IS NO CUSTOMER 3"), std::string::npos) << r.screen();
  // The refusal returns to the customer prompt and waits there for more keys instead of leaving
  // the program.
  EXPECT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(4).substr(17, 40), "C U S T O M E R   D E T A I L   E D I T ");
  EXPECT_EQ(r.screen_row(2).substr(1, 6), "     3");  // the item limit less one
  // The ID index holds record numbers, so 2 stands for customer 1, and the ID brings up ADAMS.
  ledger.id_link({{"555-1234", 2}});
  r = run("555-1234{Enter}");  // the ID
  EXPECT_EQ(r.screen_text(1).substr(0, 11), "  ADAMS OIL") << r.screen();
  EXPECT_EQ(run("END{Enter}").chained_to(), "HUBMENU");
  // END on an item line goes back only as far as the customer prompt. The 0 typed there leaves the
  // program.
  EXPECT_EQ(run("1{Enter}END{Enter}0{Enter}").chained_to(), "HUBMENU");
}

TEST_F(ItemEdit, FullLinkRecordRefusesTheNewItemAndWritesNothing) {
  std::vector<int> first(128, charge), second(128, payment);
  ledger.link_record(1, {.first = first, .second = second});
  const std::string items_before = data.file_bytes(aropen_file_name);
  const std::string links_before = data.file_bytes(arolink_file_name);
  const std::string annex_before = annex(CustomerNo{1});
  // Page Down to the page after slot 256: the new line.
  std::string keys = "1{Enter}";
  for (int i = 0; i < 17; ++i) keys += "{PgDn}";
  auto r = run(keys + typed("X", 8) + "I{Enter}{Enter}{Enter}" + typed("5", 10) + "{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_NE(r.screen_text(23).find(item_refusal::customer_full), std::string::npos) << r.screen();
  EXPECT_EQ(data.file_bytes(aropen_file_name), items_before);
  EXPECT_EQ(data.file_bytes(arolink_file_name), links_before);
  EXPECT_EQ(annex(CustomerNo{1}), annex_before);
}

// A refused line is asked again as it was to be written: a type left blank is then "I".
TEST_F(ItemEdit, RefusedLineIsAskedAgainAsItWasToBeWritten) {
  std::vector<int> first(128, charge), second(128, payment);
  ledger.link_record(1, {.first = first, .second = second});
  std::string keys = "1{Enter}";
  for (int i = 0; i < 17; ++i) keys += "{PgDn}";
  auto r = run(keys + typed("X", 8) + " {Enter}{Enter}{Enter}" + typed("5", 10) +
               "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_NE(r.screen_text(23).find("ENTER DATE"), std::string::npos) << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(0, 10), "X        I") << r.screen();
}

TEST_F(ItemEdit, HotKeysOpenTheirPopUpsAndTheFieldAgain) {
  int orders = 0, tools = 0;
  data.pop_ups.order = [&](Context& ctx, const CustomerOnForm*) {
    ++orders;
    ctx.at(12, 10, "ORDER");
  };
  data.pop_ups.tools = [&](Context&) { ++tools; };
  auto r = run("1{Enter}{Up}12{Ctrl+O}34{Ctrl+P}{Enter}");
  data.pop_ups = {};
  EXPECT_EQ(orders, 1);
  EXPECT_EQ(tools, 1);
  // The ticket field went on where it was: "1234" typed over "1001".
  EXPECT_NE(r.screen_text(23).find("ENTER TYPE"), std::string::npos) << r.screen();
  r = run("1{Enter}{Up}1234{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(item::ticket.get(ledger.item_bytes(charge)), "1234    ");
}

// Slots that name no item record (99 is past the end of the file) are skipped and kept;
// a load listed by mistake is shown and then overwritten by the line after it.
TEST_F(ItemEdit, SkipsUnusableSlotsAndKeepsThem) {
  const int load = ledger.post({.customer = 1, .ticket = "LOAD", .date = "01/03/91", .type = "L", .amount = 500});
  // Slot 2 points past the end of the file and slot 3 at a load, leaving the charge and the
  // payment as the two usable items.
  ledger.link_record(1, {.first = {charge, 99, load, payment}, .second = {}});
  const std::string links_before = link_record(1);
  auto r = run("1{Enter}{Up}");
  EXPECT_EQ(r.screen_row(6).substr(0, 4), "1001") << r.screen();
  // The payment has taken the row the load was first shown in, and Up from it went straight to the
  // charge, past both unusable slots.
  EXPECT_EQ(r.screen_row(7).substr(9, 17), "P        01/05/91");
  EXPECT_EQ(r.screen_row(8), row_of(""));
  EXPECT_EQ(r.screen_row(9), row_of("                          ============"));
  // The load's 500 is not in the total.
  EXPECT_EQ(r.screen_row(10), row_of("                                $56.00                   80.0"));
  // Opening and leaving the customer must not tidy the list: slots 2 and 3 are still there
  // afterwards.
  run("1{Enter}END{Enter}");
  EXPECT_EQ(link_record(1), links_before);
}

// An item that another customer owns, listed here: KILL takes it off this list only.
TEST_F(ItemEdit, KillLeavesAnotherCustomersItemAlone) {
  const int stray = ledger.post({.customer = 2, .ticket = "B1", .date = "01/04/91", .amount = 30});
  ledger.link_record(1, {.first = {charge, payment, stray}, .second = {}});
  const std::string stray_before = ledger.item_bytes(stray);
  auto r = run("1{Enter}KILL{Enter}");
  EXPECT_EQ(ledger.item_bytes(stray), stray_before) << r.screen();
  EXPECT_EQ(link_record(1), testing::link_record_bytes({.first = {charge, payment}, .second = {}}));
  EXPECT_EQ(balance(CustomerNo{1}), annex(CustomerNo{1}).substr(0, 8));
  EXPECT_EQ(text_to_number(balance(CustomerNo{1})), 56);
}

TEST_F(ItemEdit, HelpOnQuestionMarkGivesTheFieldBack) {
  data.write_file("ITEMEDIT.HLP", "HOW TO EDIT ITEMS\r\n");
  auto r = run("1{Enter}?");
  EXPECT_TRUE(r.shows("HOW TO EDIT ITEMS")) << r.screen();
  r = run("1{Enter}?{Enter}X");
  EXPECT_FALSE(r.shows("HOW TO EDIT ITEMS")) << r.screen();
  // The listing that the help text covered is back once Enter closes it.
  EXPECT_EQ(r.screen_row(6).substr(0, 26), "1001     I        01/02/91");
  EXPECT_EQ(r.screen_row(7).substr(0, 1), "X");  // the payment's ticket field, open again
}

TEST_F(ItemEdit, LowerCasePaymentOrLoadIsStoredUpperCaseAndCountedAsTheScreenCountsIt) {
  struct Case {
    const char* typed_type;
    std::string after_truck;  // the fields after the truck
    const char* stored;
    double balance;
    int total_row;  // a load shares its row with the next line
  } cases[] = {
      {"p", typed("25", 10), "P", -25, 9},
      {"l", typed("25", 10) + typed("0", 8) + typed("0", 8) + typed("10", 6) + typed("2.5", 6) + typed("0", 6), "L",
       0, 8},
  };
  for (const Case& c : cases) {
    Fixture fx;
    fx.control();
    CustomerSpec b;
    b.name = "BAKER";
    fx.customer(2, b);
    Ledger l{fx};
    l.empty_link_record(2);
    auto r = fx.run(itemedit_main, "2{Enter}" + typed("CHK1", 8) + c.typed_type + "{Enter}010991{Enter}1 {Enter}" +
                                       c.after_truck);
    const std::string it = l.item_bytes(2);
    EXPECT_EQ(item::item_type.get(it), c.stored) << c.typed_type;
    EXPECT_EQ(text_to_number(fx.record(annex_file_name, annex::record_length, 3).substr(0, 8)), c.balance)
        << c.typed_type;
    // The total under the list is what the balance now holds.
    const std::string total = c.balance == 0 ? "$0.00" : "-$25.00";
    EXPECT_NE(r.screen_row(c.total_row).find(total), std::string::npos) << c.typed_type << "\n" << r.screen();
  }
}

TEST_F(ItemEdit, WithADataDriveTheLinkFileIsTheOneTheEntryProgramsKeep) {
  std::filesystem::create_directory(data.path("data"));
  data.drives['B'] = data.path("data");
  data.control({.drive = 'B'});
  CustomerSpec c;
  c.name = "DRIVE CO";
  data.write_file("data/CUSTOMER.QZD", customer_header_record(3) + testing::customer_record_bytes(c));
  data.write_file("data/CUSTANEX.QZD", std::string(128, ' ') + testing::annex_record_bytes(c));
  Ledger on_b{data, "B:"};
  on_b.item_header({.next_item = 3, .prices = {}});
  on_b.item(2, {.customer = 1, .ticket = "B100", .date = "01/03/91", .amount = 40});
  // Customer 1's link record in the current directory, where ticket entry wrote it.
  ledger.link_record(1, {{2}, {}});
  auto r = run("1{Enter}");
  EXPECT_EQ(r.screen_row(6).substr(0, 4), "B100") << r.screen();
  r = run("1{Enter}{Down}" + typed("B101", 8) + "I{Enter}{Enter}{Enter}" + typed("10", 10) + typed("0", 8) + "{Enter}" +
          typed("0", 6) + typed("0", 6) + typed("0", 6) + "END{Enter}0{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_EQ(item::ticket.get(on_b.item_bytes(3)), "B101    ");
  EXPECT_EQ(ledger.links_of(1).item_slots[2], 3);
  EXPECT_EQ(ledger.links_of(1).last_slot, 2);
  EXPECT_FALSE(data.file_exists("data/AROLINK.QZD"));
  EXPECT_EQ(data.record("data/CUSTANEX.QZD", 128, 2).substr(0, 8), "      10");
}

}  // namespace
}  // namespace fd
