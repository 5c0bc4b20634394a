#include "programs/TICKENT/tickent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/discount.h"
#include "common/screen_helpers.h"
#include "ledger/posting.h"
#include "platform/cp437.h"
#include "programs/TICKENT/messages.h"
#include "programs/TICKENT/pricing.h"
#include "records/customer.h"
#include "records/tables.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::item_record_bytes;
using testing::ItemSpec;
using testing::Ledger;
using testing::RunResult;

class Tickent : public ::testing::Test {
 protected:
  // Runs before each test on a new fixture object, so record numbers start over and no test
  // depends on another's postings.
  void SetUp() override { testing::ticket_entry_ledger(data, ledger); }

  RunResult run(const std::string& keys) { return data.run(tickent_main, keys); }
  std::string item(int record) const { return data.record(aropen_file_name, item::record_length, record); }
  std::string annex_of(int number) const {
    return data.record(annex_file_name, annex::record_length, number + 1);
  }
  std::string customer_of(int number) const {
    return data.record(customer_file_name, customer::record_length, number + 1);
  }
  double balance_of(int number) const { return text_to_number(annex::open_balance.get(annex_of(number))); }
  int next_item() const { return ledger.next_item_record(); }

  Fixture data;
  // Must stay declared after data: members are built in declaration order and the ledger is
  // constructed from the fixture.
  Ledger ledger{data};
};

// Customer 1, today's date, type I, 150 gallons, in-tank computed, ticket 1001, the
// remembered price, the amount, the cost, OK.
const std::string fuel_line = "1{Enter}{Enter}{Enter}150{Enter}{Enter}1001{Enter}{Enter}{Enter}{Enter}{Enter}";

TEST_F(Tickent, AFuelLinePostsItemLinkHeaderCustomerAndBalance) {
  RunResult r = run(fuel_line + "END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  ASSERT_EQ(next_item(), 3);
  const std::string expected =
      item_record_bytes({.customer = 1, .ticket = "1001", .date = "01/15/91", .amount = 164.85f,
                         .price_per_gal = 1.099f, .gallons = 150, .cost_per_gal = 0.7f, .in_tank = 125});
  EXPECT_EQ(item(2), expected);
  EXPECT_EQ(ledger.links_of(1).item_slots[1], 2);
  EXPECT_EQ(ledger.links_of(1).last_slot, 1);
  const std::string h = item(1);
  EXPECT_EQ(item_header::next_item.get(h), 3);
  EXPECT_FLOAT_EQ(static_cast<float>(item_header::last_in_tank.get(h)), 125);
  EXPECT_EQ(customer::last_delivery.get(customer_of(1)), "01/15/91");
  EXPECT_EQ(annex::open_balance.get(annex_of(1)), "  164.85");
}

// A balance of five digits keeps its cents however often it is posted to: it stays the
// sum of the items, as the ageing run counts them.
TEST_F(Tickent, ABalanceAboveTenThousandKeepsItsCents) {
  auto line = [](const std::string& gallons, const std::string& ticket) {
    return "1{Enter}{Enter}{Enter}" + gallons + "{Enter}{Enter}" + ticket +
           "{Enter}{Enter}{Enter}{Enter}{Enter}";
  };
  std::string keys = line("9501", "2000");
  for (int i = 1; i <= 6; ++i) keys += line("10", "200" + std::to_string(i));
  RunResult r = run(keys + "END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  ASSERT_EQ(next_item(), 9);
  double items = 0;
  for (int record = 2; record < 9; ++record)
    items = round_cents(items + round_cents(item_total(item(record))));
  EXPECT_EQ(items, 10507.54);  // 10441.60 and six of 10.99
  EXPECT_EQ(annex::open_balance.get(annex_of(1)), "10507.54");
}

// A date that is not a real one is refused under its message, which stays until the
// next key; the line goes on once a real date is typed.
TEST_F(Tickent, TheLinesDateIsARealDate) {
  for (const char* bad : {"02/30/26", "00/00/00", "ab      ", "1/5     "}) {
    RunResult r = run(std::string("1{Enter}") + bad + "{Enter}");
    ASSERT_TRUE(r.keys_ran_out());
    EXPECT_NE(r.screen_text(23).find("INVALID"), std::string::npos) << bad << "\n" << r.screen();
  }
  RunResult r =
      run("1{Enter}02/30/26{Enter}01/20/"
          "91{Enter}{Enter}150{Enter}{Enter}1001{Enter}{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(next_item(), 3) << r.screen();
  EXPECT_EQ(item::item_date.get(item(2)), "01/20/91");
}

// The item stores the payment as a positive 50, and its type P is what makes the balance go down.
// The delivery date must stay blank, because only last_paid belongs to a payment.
TEST_F(Tickent, APaymentLowersTheBalanceAndSetsLastPaid) {
  RunResult r = run("1{Enter}{Enter}p{Enter}77{Enter}50.00  {Enter}{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  const std::string it = item(2);
  EXPECT_EQ(item::item_type.get(it), "P");
  EXPECT_EQ(item::amount.get(it), 50);
  EXPECT_EQ(item::ticket.get(it), "77      ");
  EXPECT_EQ(balance_of(1), -50);
  EXPECT_EQ(customer::last_paid.get(customer_of(1)), "01/15/91");
  EXPECT_EQ(customer::last_delivery.get(customer_of(1)), std::string(8, ' '));
}

// The corrected line goes back into record 2, so neither the header's next item nor the link slot
// advances. The balance ends at 200 x 1.099 = 219.80, a move of 54.95 from 164.85; adding the new
// amount in full would give 384.65.
TEST_F(Tickent, ChangingAnEarlierLineRewritesItsItemAndMovesTheBalanceByTheDifference) {
  // Up from row 7 shows row 6's line; 200 gallons instead of 150.
  RunResult r = run(fuel_line + "{Up}{Enter}{Enter}{Enter} 200{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_EQ(next_item(), 3);
  EXPECT_EQ(ledger.links_of(1).last_slot, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(2))), 219.8f);
  EXPECT_EQ(item_header::next_item.get(item(1)), 3);
  EXPECT_FLOAT_EQ(static_cast<float>(balance_of(1)), 219.8f);
}

// Passing through a changed row with Enter leaves its item as it was: a payment keeps its
// 50.00 (not the amount of the line before), a delivery its price (not the one
// remembered since) and its figures to the cent.
TEST_F(Tickent, PassingThroughAChangedRowLeavesItsItemAsItWas) {
  // Row 6: a payment of 50.00. Row 7: 12613 gallons for customer 2, 13861.69 and a tax
  // of 831.70, all defaults. Row 8: 100 gallons at a new price of 1.25.
  const std::string lines =
      "1{Enter}{Enter}P{Enter}77{Enter}50.00  {Enter}{Enter}"
      "2{Enter}{Enter}{Enter}12613{Enter}{Enter}700{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}"
      "1{Enter}{Enter}{Enter}100{Enter}{Enter}1002{Enter}1.25   {Enter}{Enter}{Enter}{Enter}";
  // Up to row 7 and through its eleven fields; then up to row 6 and through its six.
  auto enters = [](int n) {
    std::string k;
    for (int i = 0; i < n; ++i) k += "{Enter}";
    return k;
  };
  const std::string passes = "{Up}{Up}" + enters(11) + "{Up}{Up}" + enters(6);
  Fixture plain;
  Ledger plain_ledger(plain);
  testing::ticket_entry_ledger(plain, plain_ledger);
  ASSERT_EQ(plain.run(tickent_main, lines + "END{Enter}").chained_to(), "HUBMENU");
  RunResult r = run(lines + passes + "END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(3))), 13861.69f);
  EXPECT_FLOAT_EQ(static_cast<float>(item::state_tax.get(item(3))), 831.7f);
  EXPECT_EQ(data.file_bytes(aropen_file_name), plain.file_bytes(aropen_file_name));
  EXPECT_EQ(data.file_bytes(annex_file_name), plain.file_bytes(annex_file_name));
}

TEST_F(Tickent, StateTaxAndItsField) {
  // Customer 2 is taxed in NY at 6%: 100 gallons at 1.099 = 109.90, tax 6.59.
  RunResult r = run("2{Enter}{Enter}{Enter}100{Enter}{Enter}5{Enter}{Enter}{Enter}{Hit}");
  EXPECT_EQ(r.screen_row(23).substr(2, 16), "ENTER TAX AMOUNT");
  EXPECT_EQ(r.screen_row(6).substr(59, 6), "6.59  ");
  run("2{Enter}{Enter}{Enter}100{Enter}{Enter}5{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}END{Enter}");
  EXPECT_FLOAT_EQ(static_cast<float>(item::state_tax.get(item(2))), 6.59f);
  EXPECT_FLOAT_EQ(static_cast<float>(balance_of(2)), 116.49f);
}

// A price typed over the remembered " 1.099 " replaces it: 1.000, not 1.0009.
TEST_F(Tickent, ATypedPriceReplacesTheOfferedOne) {
  RunResult r =
      run("1{Enter}{Enter}{Enter}150{Enter}{Enter}1001{Enter}1.000{Enter}{Enter}{Enter}{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_EQ(item::price_per_gal.get(item(2)), 1);
  EXPECT_EQ(item::amount.get(item(2)), 150);
}

// A lost rate table is reported with a beep but does not block the entry: with further Enters the
// line still posts, with a tax of 0.
TEST_F(Tickent, AMissingStateTaxFileIsShownAndTaxesNothing) {
  std::filesystem::remove(data.path(statetax_file_name));
  RunResult r = run("1{Enter}{Enter}T{Enter}10{Enter}{Enter}6{Enter}{Enter}{Enter}");
  EXPECT_TRUE(r.shows("MISSING STATETAX.QZD")) << r.screen();
  EXPECT_GE(r.beeps, 1);
  run("1{Enter}{Enter}T{Enter}10{Enter}{Enter}6{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}END{Enter}");
  EXPECT_EQ(item::state_tax.get(item(2)), 0);
  EXPECT_EQ(item::item_type.get(item(2)), "T");
}

TEST_F(Tickent, DieselTaxFromTheDieselRateOrItsDefault) {
  for (auto [table, tax] : {std::pair{"DI,.2\r\nNY,.06\r\n", 20.0f}, {"NY,.06\r\n", 32.5f}}) {
    Fixture fresh;
    fresh.control();
    CustomerSpec c;
    c.name = "DIESEL DAN";
    c.fuel_type = "DIESEL";
    fresh.customer(1, c);
    Ledger l(fresh);
    l.state_tax(table);
    // Type I for a diesel customer is stored as D.
    RunResult r = fresh.run(tickent_main, "1{Enter}{Enter}{Enter}100{Enter}{Enter}7{Enter}1.5{Enter}{Enter}{Enter}{Enter}END{Enter}");
    ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
    const std::string it = fresh.record(aropen_file_name, item::record_length, 2);
    EXPECT_EQ(item::item_type.get(it), "D");
    EXPECT_FLOAT_EQ(static_cast<float>(item::diesel_tax.get(it)), tax) << table;
    EXPECT_FLOAT_EQ(static_cast<float>(item_header::last_price_diesel.get(
                        fresh.record(aropen_file_name, item::record_length, 1))),
                    1.5f);
  }
}

TEST_F(Tickent, ProductTaxesOfferTheirSum) {
  ledger.products({{.code = "K", .taxable = "N", .name = "KEROSENE", .tax = {".05G", "0.01", "", ""}}});
  // 100 gallons, amount typed 120: 5 + 1.2. Kerosene asks the state-tax field first.
  RunResult r = run("1{Enter}{Enter}K{Enter}100{Enter}{Enter}8{Enter}{Enter}120    {Enter}{Enter}{Hit}");
  EXPECT_EQ(r.screen_row(23).substr(2, 23), "ENTER DIESEL TAX AMOUNT") << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(66, 6), "6.2   ");
}

// The product taxes are offered to the cent: .05 a gallon and 1% of 184.52 is 9.4952,
// which kept as it was would leave a fraction of a cent in the item for the balance and
// the ageing to round apart.
TEST_F(Tickent, ProductTaxesAreOfferedToTheCent) {
  ledger.products({{.code = "K", .taxable = "N", .name = "KEROSENE", .tax = {".05G", "0.01", "", ""}}});
  const std::string line = "1{Enter}{Enter}K{Enter}153{Enter}{Enter}1106{Enter}1.206{Enter}{Enter}{Enter}";
  RunResult r = run(line);
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(23).substr(2, 23), "ENTER DIESEL TAX AMOUNT") << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(66, 6), "9.5   ") << r.screen();
  r = run(line + "{Enter}{Enter}{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_FLOAT_EQ(static_cast<float>(item::diesel_tax.get(item(2))), 9.5f);
  EXPECT_EQ(annex::open_balance.get(annex_of(1)), "  194.02");
}

TEST_F(Tickent, ALoadWritesThePayableTheVendorDateAndALinkedItemButNoBalance) {
  ledger.vendor(4, "OIL SUPPLY");
  const std::string annex_before = annex_of(4), customer_before = customer_of(4);
  RunResult r = run("4{Enter}{Enter}L{Enter}I{Enter}3000{Enter}{Enter}T55{Enter} .8{Enter}{Enter}{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  const std::string pay = data.record(pyopen_file_name, 64, 2);
  EXPECT_EQ(payable::vendor_rec.get(pay), 5);
  EXPECT_FLOAT_EQ(static_cast<float>(payable::amount.get(pay)), 2400);
  EXPECT_EQ(vendor::vendor_last_load.get(data.record(vendor_file_name, 256, 5)), "01/15/91");
  const std::string it = item(2);
  EXPECT_EQ(item::item_type.get(it), "L");
  EXPECT_EQ(item::load_product.get(it), "IL");
  EXPECT_EQ(item::customer_rec.get(it), 5);
  EXPECT_EQ(ledger.links_of(4).item_slots[1], 2);
  EXPECT_FLOAT_EQ(static_cast<float>(item_header::last_cost_fuel.get(item(1))), 0.8f);
  // Compared byte for byte, because a load is money owed to a vendor and must leave the customer's
  // balance and dates alone.
  EXPECT_EQ(annex_of(4), annex_before);
  EXPECT_EQ(customer_of(4), customer_before);
}

// A load is the dealer's purchase from a vendor, filed under the customer numbered like
// the vendor: no discount is ever posted against it, neither from the window nor when
// its ticket matches one of that customer's charges, and that customer's balance stays.
TEST_F(Tickent, NoDiscountIsPostedAgainstALoad) {
  ledger.vendor(4, "OIL SUPPLY");
  std::string annex = annex_of(4);
  annex::discount_terms.set(annex, "2%");
  annex::discount_days.set(annex, "10");
  data.write_record(annex_file_name, 128, 5, annex);
  ledger.post({.customer = 4, .ticket = "500", .date = "01/02/91", .amount = 100});
  const std::string annex_before = annex_of(4);
  const std::string load = "4{Enter}{Enter}L{Enter}";
  struct Case {
    const char* what;
    std::string keys;
  } cases[] = {
      {"the window, answered Y",
       load + "I{Enter}3000{Enter}{Enter}T55{Enter} .8{Enter}{Enter}D{Enter}Y{Enter}"},
      // A load given the letter P, its ticket the charge's: warned as a duplicate, and
      // no discount procedure.
      {"a ticket matching a charge", load + "P{Enter}500{Enter}Y{Enter}2400   {Enter}{Enter}"},
  };
  int next = 3;
  for (const Case& c : cases) {
    RunResult r = run(c.keys + "END{Enter}");
    ASSERT_EQ(r.chained_to(), "HUBMENU") << c.what << "\n" << r.screen();
    ASSERT_EQ(next_item(), next + 1) << c.what << "\n" << r.screen();
    EXPECT_EQ(item::item_type.get(item(next)), "L") << c.what;
    EXPECT_EQ(ledger.links_of(4).last_slot, next - 1) << c.what;
    EXPECT_EQ(annex_of(4), annex_before) << c.what;
    ++next;
  }
}

// A number past both the customer and the vendor file is refused as it is typed; one a
// vendor has is refused after the type, unless the line is that vendor's load.
TEST_F(Tickent, ANumberPastTheCustomerFileIsRefusedAndNothingIsWritten) {
  const std::string before = data.file_bytes(aropen_file_name);
  RunResult r = run("9{Enter}");
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_NE(r.screen_text(23).find(tickent::no_customer_or_vendor), std::string::npos) << r.screen();
  EXPECT_GT(r.beeps, 0);
  r = run("9{Enter}1{Enter}");  // the customer is asked again, and the date after it
  EXPECT_NE(r.screen_text(23).find(tickent::date_prompt), std::string::npos) << r.screen();
  ledger.vendor(8, "OIL SUPPLY");  // vendor records up to 9
  r = run("9{Enter}");
  EXPECT_NE(r.screen_text(23).find(tickent::no_customer_or_vendor), std::string::npos) << r.screen();
  r = run("8{Enter}{Enter}I{Enter}");
  EXPECT_TRUE(r.shows("NO SUCH CUSTOMER")) << r.screen();
  r = run("8{Enter}{Enter}L{Enter}");
  EXPECT_TRUE(r.shows("OIL SUPPLY")) << r.screen();
  EXPECT_EQ(data.file_bytes(aropen_file_name), before);
  EXPECT_FALSE(data.file_exists("CUSTOMER.QZD") && data.file_bytes(customer_file_name).size() > 6 * 256);
}

// Esc in the quick add gives it up at any field: nothing is written and the customer is
// asked again.
TEST_F(Tickent, EscInTheQuickAddWritesNothingAndAsksTheCustomerAgain) {
  const std::vector<std::string> files = {customer_file_name, annex_file_name, arolink_file_name, "CUSNAME.QZD",
                                          "CUSADDR.QZD", "CUSTID.QZD"};
  auto bytes = [&] {
    std::string all;
    for (const std::string& f : files) all += data.file_exists(f) ? data.file_bytes(f) + "|" : "|";  // opened empty is as missing
    return all;
  };
  const std::string before = bytes();
  for (const char* typed : {"{Esc}", "NEW GUY{Enter}1 ELM ST{Enter}{Esc}",
                            "NEW GUY{Enter}1 ELM ST{Enter}TOWN{Enter}NY{Enter}12345{Enter}OIL{Enter}{Esc}"}) {
    RunResult r = run(std::string("ADD{Enter}") + typed);
    ASSERT_TRUE(r.keys_ran_out()) << typed;
    EXPECT_NE(r.screen_text(23).find(tickent::customer_prompt), std::string::npos) << typed << "\n" << r.screen();
    EXPECT_FALSE(r.shows("NAME:")) << typed;  // the pop-up is gone
    EXPECT_EQ(bytes(), before) << typed;
    r = run(std::string("ADD{Enter}") + typed + "1{Enter}");
    EXPECT_NE(r.screen_text(23).find(tickent::date_prompt), std::string::npos) << typed << "\n" << r.screen();
  }
}

TEST_F(Tickent, ASearchThatFindsNobodySaysSoAndAsksTheCustomerAgain) {
  RunResult r = run("NOBODY{Enter}");
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_TRUE(r.showed_while_held("NO CUSTOMER FOUND FOR NOBODY")) << r.screen();
  r = run("NOBODY{Enter}1{Enter}");
  EXPECT_NE(r.screen_text(23).find(tickent::date_prompt), std::string::npos) << r.screen();
}

// 420 + 9,999,999 has no eight-character text as a single (it was stored as a cut
// exponent, read back as 1.00): the line is refused whole and the row stays to abandon.
TEST_F(Tickent, AChargeTheBalanceCannotHoldIsRefusedAndNothingIsWritten) {
  std::string a = annex_of(1);
  annex::open_balance.set(a, "99990000");
  data.write_record(annex_file_name, 128, 2, a);
  const std::string before = data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                             data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name);
  RunResult r = run("1{Enter}{Enter}C{Enter}1004{Enter}9999999{Enter}");
  EXPECT_NE(r.screen_text(23).find(balance_refusal), std::string::npos) << r.screen();
  EXPECT_EQ(data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name),
            before);
  // A smaller charge posts as usual.
  r = run("1{Enter}{Enter}C{Enter}1004{Enter}9999{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_EQ(annex::open_balance.get(annex_of(1)), "99999999");
}

// Answering the duplicate warning, even with N, leads to the general OK question; it is N at that
// second question that drops the line. The abandoned runs leave only the seeded item, record 2, so
// the line finally kept becomes record 3.
TEST_F(Tickent, ADuplicateTicketWarnsAndNAtTheOkQuestionAbandonsTheLine) {
  ledger.post({.customer = 1, .ticket = "1001", .date = "01/02/91", .amount = 10});
  RunResult r = run("1{Enter}{Enter}{Enter}150{Enter}{Enter}1001{Enter}");
  EXPECT_TRUE(r.shows("DUPLICATE")) << r.screen();
  EXPECT_TRUE(r.shows("DUPLICATE INVOICE NUMBER, OK ?"));
  r = run("1{Enter}{Enter}{Enter}150{Enter}{Enter}1001{Enter}N{Enter}");
  EXPECT_EQ(r.screen_row(23).substr(2, 29), "OK? (Y, N or D  for DISCOUNT)");
  RunResult done = run("1{Enter}{Enter}{Enter}150{Enter}{Enter}1001{Enter}{Enter}N{Enter}END{Enter}");
  ASSERT_EQ(done.chained_to(), "HUBMENU") << done.screen();
  EXPECT_EQ(next_item(), 3);
  EXPECT_EQ(ledger.links_of(1).last_slot, 1);
  // Accepting at that OK question goes on with the price and amount, then posts.
  RunResult kept = run("1{Enter}{Enter}{Enter}150{Enter}{Enter}1001{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}END{Enter}");
  ASSERT_EQ(kept.chained_to(), "HUBMENU") << kept.screen();
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(3))), 164.85f);
}

// Giving a charge's ticket as the check number is what brings up the discount. It is filed before
// the payment as its own type A item, with negative amounts and the charge's ticket, so the charge
// is record 2, the discount 3 and the payment 4. The net is 106.00 - 2.12 = 103.88.
TEST_F(Tickent, APaymentMatchingAChargeTakesTheDiscountAndOffersTheNet) {
  ledger.post({.customer = 2, .ticket = "500", .date = "01/02/91", .amount = 100, .state_tax = 6});
  // Check number 500 matches: 2% gives 2.00 and 0.12 tax; the net 103.88 is accepted,
  // check 9999 typed, then the payment's amount defaults to the net.
  RunResult r = run("2{Enter}{Enter}P{Enter}500{Enter}{Enter}9999{Enter}{Enter}{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  ASSERT_EQ(next_item(), 5) << r.screen();
  const std::string d = item(3);
  EXPECT_EQ(item::item_type.get(d), "A");
  EXPECT_EQ(item::ticket.get(d), "500     ");
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(d)), -2);
  EXPECT_FLOAT_EQ(static_cast<float>(item::state_tax.get(d)), -0.12f);
  EXPECT_EQ(item::discount_mark.get(d), 0);
  const std::string p = item(4);
  EXPECT_EQ(item::item_type.get(p), "P");
  EXPECT_EQ(item::ticket.get(p), "9999    ");
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(p)), 103.88f);
  EXPECT_EQ(ledger.links_of(2).last_slot, 3);
  // The charge was filed without its balance: the discount and the net take off 106.00.
  EXPECT_NEAR(balance_of(2), -106, 0.005);
}

// 100 + 6 tax - 50 paid = 56.00. The 10.00 payment still being keyed is not in that figure, since
// it has not been posted.
TEST_F(Tickent, TheDiscountWindowListsTheOpenBalance) {
  ledger.post({.customer = 2, .ticket = "500", .date = "01/02/91", .amount = 100, .state_tax = 6});
  ledger.post({.customer = 2, .ticket = "77", .date = "01/05/91", .type = "P", .amount = 50});
  RunResult r = run("2{Enter}{Enter}P{Enter}88{Enter}10.00  {Enter}D{Enter}");
  EXPECT_TRUE(r.shows("OPEN BALANCE       $56.00")) << r.screen();
  EXPECT_TRUE(r.shows("TAKE DISCOUNT?"));
  // No: the payment posts as typed and no discount item is written.
  run("2{Enter}{Enter}P{Enter}88{Enter}10.00  {Enter}D{Enter}N{Enter}END{Enter}");
  EXPECT_EQ(next_item(), 5);
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(4))), 10);
}

// Customer 2's fuel line: 100 gallons at 1.099 = 109.90, NY tax 6.59, cost 0.70,
// ticket 600, up to its OK question.
const std::string taxed_line = "2{Enter}{Enter}{Enter}100{Enter}{Enter}600{Enter}{Enter}{Enter}{Enter}{Enter}";

// D on a charge line takes the discount from this charge, and what is paid on it posts
// as its payment, all three items in the one posting.
TEST_F(Tickent, DiscountFromTheWindowOnAChargeLineSettlesThisCharge) {
  ledger.post({.customer = 2, .ticket = "500", .date = "01/02/91", .amount = 100, .state_tax = 6});
  ledger.post({.customer = 2, .ticket = "77", .date = "01/05/91", .type = "P", .amount = 50});
  // D, Y; the three amounts typed over (3.00, .50, 1.00); the net accepted, check 4321.
  const std::string keys = taxed_line + "D{Enter}Y{Enter}3.00   {Enter}.50   {Enter}1.00  {Enter}{Enter}4321";
  RunResult shown = run(keys);
  ASSERT_TRUE(shown.keys_ran_out());
  // The discount line and the money paid are above the table; the charge keeps its row.
  EXPECT_EQ(shown.screen_row(1).substr(35, 3), "600") << shown.screen();
  EXPECT_EQ(shown.screen_row(1).substr(51, 7), "3.00   ");
  EXPECT_EQ(shown.screen_row(3).substr(1, 11), "PAID 111.99");
  EXPECT_EQ(shown.screen_row(3).substr(15, 10), "CHECK 4321");
  EXPECT_EQ(shown.screen_row(6).substr(51, 6), "109.9 ");
  EXPECT_EQ(shown.screen_row(6).substr(59, 4), "6.59");
  RunResult r = run(keys + "{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  ASSERT_EQ(next_item(), 7);
  const std::string c =
      item_record_bytes({.customer = 2, .ticket = "600", .date = "01/15/91", .amount = 109.9f, .price_per_gal = 1.099f,
                         .gallons = 100, .state_tax = 6.59f, .cost_per_gal = 0.7f, .in_tank = 175});  // a tank of 275
  EXPECT_EQ(item(4), c);
  std::string d = item_record_bytes({.customer = 2, .ticket = "600", .date = "01/15/91", .type = "A", .amount = -3.0,
                                     .price_per_gal = 2.0, .state_tax = -0.5, .diesel_tax = -1.0});
  item::discount_mark.set(d, 0);
  EXPECT_EQ(item(5), d);
  EXPECT_EQ(item(6), item_record_bytes({.customer = 2, .ticket = "4321", .date = "01/15/91", .type = "P",
                                        .amount = 111.99f}));
  const ItemLinks links = ledger.links_of(2);
  EXPECT_EQ(links.last_slot, 5);
  EXPECT_EQ(links.item_slots[5], 6);
  EXPECT_EQ(customer::last_paid.get(customer_of(2)), "01/15/91");
  EXPECT_NEAR(balance_of(2), 0, 0.005);
}

// The net that settles a discounted charge is offered to the cent, as the ledger counts
// the charge and its discount: 5.07 less a fixed 5.00 is .07 (not 0.0700002, whose text
// is an exponent that reads back as 7.00), and paying it leaves nothing owing.
TEST_F(Tickent, TheNetIsOfferedToTheCent) {
  std::string annex = annex_of(1);
  annex::discount_terms.set(annex, "5");
  annex::discount_days.set(annex, "10");
  data.write_record(annex_file_name, 128, 2, annex);
  const std::string line = "1{Enter}{Enter}S{Enter}5.07{Enter}{Enter}D{Enter}Y{Enter}{Enter}{Enter}{Enter}";
  RunResult r = run(line);
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(3).substr(6, 8), ".07     ") << r.screen();
  r = run(line + "{Enter}77{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  ASSERT_EQ(next_item(), 5);
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(4))), 0.07f);
  EXPECT_EQ(text_to_number(annex::open_balance.get(annex_of(1))), 0);
}

// On a payment line the net typed in the window is the payment posted.
TEST_F(Tickent, DiscountFromTheWindowOnAPaymentPostsTheNetTyped) {
  ledger.post({.customer = 2, .ticket = "500", .date = "01/02/91", .amount = 100, .state_tax = 6});
  RunResult r = run("2{Enter}{Enter}P{Enter}88{Enter}10.00  {Enter}D{Enter}Y{Enter}{Enter}{Enter}{Enter}"
                    "50.00  {Enter}4321{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  ASSERT_EQ(next_item(), 5);
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(3))), -2);
  EXPECT_FLOAT_EQ(static_cast<float>(item::state_tax.get(item(3))), -0.12f);
  const std::string p = item(4);
  EXPECT_EQ(item::item_type.get(p), "P");
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(p)), 50);
  EXPECT_EQ(item::ticket.get(p), "4321    ");
  EXPECT_NEAR(balance_of(2), -52.12, 0.005);
}

// Readers skip an item whose ticket begins with KILL while its amount would stay in the
// balance: such a ticket is refused and asked again.
TEST_F(Tickent, AKillTicketIsRefused) {
  RunResult r = run("1{Enter}{Enter}P{Enter}kill7{Enter}");
  EXPECT_TRUE(r.shows(tickent::kill_ticket)) << r.screen();
  EXPECT_EQ(next_item(), 2);
  r = run("1{Enter}{Enter}P{Enter}KILL{Enter}77{Enter}5.00   {Enter}{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_EQ(item::ticket.get(item(2)), "77      ");
  EXPECT_EQ(balance_of(1), -5);
}

// A discount that cannot be posted refuses its payment too: nothing is written, and the
// row is keyed again under the message.
TEST_F(Tickent, ADiscountThatCannotBePostedRefusesTheWholeLine) {
  struct Case {
    const char* what;
    std::function<void(Ledger&)> fill;
    const char* terms;
    const char* message;
  };
  const Case cases[] = {
      {"255 slots used", [](Ledger& l) { l.link_record(2, {std::vector<int>(128, 2), std::vector<int>(127, 2)}); },
       "2%", item_refusal::customer_full},
      {"one free item record", [](Ledger& l) { l.item_file_of(32766); }, "2%", item_refusal::file_full},
      {"more than the charge", [](Ledger&) {}, "150   ", discount_over_charge},
  };
  for (const Case& c : cases) {
    Fixture fresh;
    Ledger l(fresh);
    testing::ticket_entry_ledger(fresh, l);
    std::string annex = fresh.record(annex_file_name, annex::record_length, 3);
    annex::discount_terms.set(annex, c.terms);
    fresh.write_record(annex_file_name, annex::record_length, 3, annex);
    l.post({.customer = 2, .ticket = "500", .date = "01/02/91", .amount = 100, .state_tax = 6});
    c.fill(l);
    const std::string before = fresh.file_bytes(aropen_file_name) + fresh.file_bytes(arolink_file_name) +
                               fresh.file_bytes(annex_file_name) + fresh.file_bytes(customer_file_name);
    RunResult r = fresh.run(tickent_main, "2{Enter}{Enter}P{Enter}500{Enter}");
    EXPECT_TRUE(r.shows(c.message)) << c.what << "\n" << r.screen();
    EXPECT_EQ(r.screen_row(6).substr(13, 8), std::string(8, ' ')) << c.what;
    r = fresh.run(tickent_main, "2{Enter}{Enter}P{Enter}500{Enter}END{Enter}");
    ASSERT_EQ(r.chained_to(), "HUBMENU") << c.what << "\n" << r.screen();
    EXPECT_EQ(fresh.file_bytes(aropen_file_name) + fresh.file_bytes(arolink_file_name) +
                  fresh.file_bytes(annex_file_name) + fresh.file_bytes(customer_file_name),
              before)
        << c.what;
  }
}

// The list occupies rows 3 to 20, which is 18 items, so the nineteenth opens a second page at row
// 3. The balance shown there covers both pages: 19 x 10.00 = 190.00.
TEST_F(Tickent, TheDiscountWindowPagesAfterEighteenItems) {
  for (int i = 1; i <= 19; ++i)
    ledger.post({.customer = 2, .ticket = "T" + std::to_string(i), .date = "01/02/91", .amount = 10});
  const std::string to_window = "2{Enter}{Enter}P{Enter}88{Enter}10.00  {Enter}D{Enter}";
  RunResult r = run(to_window);
  EXPECT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(23).substr(2, 24), "Press ENTER to continue ") << r.screen();
  EXPECT_EQ(r.screen_row(20).substr(19, 3), "T18") << r.screen();
  // Another key than Enter does not go on.
  r = run(to_window + "x");
  EXPECT_EQ(r.screen_row(23).substr(2, 24), "Press ENTER to continue ");
  r = run(to_window + "{Enter}");
  EXPECT_EQ(r.screen_row(3).substr(19, 3), "T19") << r.screen();
  EXPECT_TRUE(r.shows("OPEN BALANCE      $190.00")) << r.screen();
  EXPECT_TRUE(r.shows("TAKE DISCOUNT?"));
}

// Filling both 128-entry arrays leaves customer 1 no slot for another item. A contract line is
// refused as soon as its amount is entered, and five Escs step back out of it before END is
// accepted. The bytes of four files are compared because a refusal must come before the first
// write, or an item could exist with no link to it.
TEST_F(Tickent, AContractLineRefusedForAFullLinkRecordStaysAtItsAmount) {
  ledger.item_file_of(3);
  ledger.link_record(1, {std::vector<int>(128, 2), std::vector<int>(128, 2)});
  const std::string before = data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                             data.file_bytes(annex_file_name) + data.file_bytes(customer_file_name);
  RunResult r = run("1{Enter}{Enter}C{Enter}9{Enter}40.00  {Enter}");
  EXPECT_TRUE(r.shows(item_refusal::customer_full)) << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(51, 5), "40.00") << r.screen();
  r = run("1{Enter}{Enter}C{Enter}9{Enter}40.00  {Enter}{Esc}{Esc}{Esc}{Esc}{Esc}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_EQ(data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                data.file_bytes(annex_file_name) + data.file_bytes(customer_file_name),
            before);
}

// From the state field, Up goes back past the city to the address, so the next prompt after
// retyping it is the city again.
TEST_F(Tickent, BackFromTheQuickAddsStateGoesToTheAddress) {
  RunResult r = run("ADD{Enter}NEW GUY{Enter}1 ELM ST{Enter}TOWN{Enter}{Up}2 OAK ST{Enter}");
  EXPECT_EQ(r.screen_row(23).substr(2, 10), "ENTER CITY") << r.screen();
  EXPECT_TRUE(r.shows("2 OAK ST"));
}

TEST_F(Tickent, TheQuickAddFilesTheCustomerAndItsEmptyLinkRecord) {
  RunResult r = run("ADD{Enter}NEW GUY{Enter}1 ELM ST{Enter}TOWN{Enter}NY{Enter}12345{Enter}OIL{Enter}555-0000{Enter}"
                    "{Enter}P{Enter}1{Enter}5.00   {Enter}{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  const std::string c = data.record(customer_file_name, customer::record_length, 6);
  EXPECT_EQ(customer::client_name.get(c), fit("NEW GUY", 30));
  EXPECT_EQ(customer::customer_id.get(c), fit("555-0000", 12));
  EXPECT_EQ(customer::tank_size.get(c), 0);
  EXPECT_EQ(customer::header_next_record.get(data.record(customer_file_name, customer::record_length, 1)), 7);
  EXPECT_EQ(item::customer_rec.get(item(2)), 6);
  EXPECT_EQ(ledger.links_of(5).item_slots[1], 2);
  EXPECT_EQ(balance_of(5), -5);
  for (const char* link : {"CUSNAME.QZD", "CUSADDR.QZD"})
    EXPECT_EQ(data.record(link, 32, 2).substr(30, 2), std::string("\x06\x00", 2)) << link;
  EXPECT_EQ(data.record("CUSTID.QZD", 16, 2).substr(0, 8), "555-0000");
}

// A payment meets the refusal only after its OK question, and the line then waits there, so N is
// enough to abandon it; the contract line has to be backed out of with Esc.
TEST_F(Tickent, AFullLinkRecordRefusesTheLineWhichStaysToBeAbandoned) {
  ledger.item_file_of(3);
  ledger.link_record(1, {std::vector<int>(128, 2), std::vector<int>(128, 2)});
  const std::string before = data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                             data.file_bytes(annex_file_name) + data.file_bytes(customer_file_name);
  RunResult r = run("1{Enter}{Enter}P{Enter}7{Enter}5.00   {Enter}{Enter}");
  EXPECT_TRUE(r.shows(item_refusal::customer_full)) << r.screen();
  r = run("1{Enter}{Enter}P{Enter}7{Enter}5.00   {Enter}{Enter}N{Enter}END{Enter}");
  ASSERT_EQ(r.chained_to(), "HUBMENU");
  EXPECT_EQ(data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                data.file_bytes(annex_file_name) + data.file_bytes(customer_file_name),
            before);
}

// What a line shows besides its columns (the customer, the in-tank, a discount window)
// covers no stored row and no border.
TEST_F(Tickent, NothingOfALineIsDrawnOverAStoredRowOrABorder) {
  const std::string empty_row =
      utf8_to_cp437("║           │        │    │       │       │       │       │      │      │      ║");
  std::string payments;
  for (int i = 0; i < 15; ++i) payments += "1{Enter}{Enter}P{Enter}" + std::to_string(i) + "{Enter}1.00   {Enter}{Enter}";
  // The sixteenth row, at its in-tank field.
  RunResult r = run(payments + "1{Enter}{Enter}{Enter}150{Enter}");
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(21).substr(0, 13), utf8_to_cp437("║    1      │")) << r.screen();
  EXPECT_EQ(r.screen_row(22).substr(0, 79),
            utf8_to_cp437("╔") + std::string(77, '\xCD') + utf8_to_cp437("╗"));
  EXPECT_EQ(r.screen_text(2).substr(16, 5), "ADAMS");
  EXPECT_NE(r.screen_text(2).find("IN TANK"), std::string::npos);
  // A changed row's in-tank leaves the stored row below it alone.
  Fixture two;
  Ledger l(two);
  testing::ticket_entry_ledger(two, l);
  r = two.run(tickent_main, fuel_line + fuel_line + "{Up}{Up}{Enter}{Enter}{Enter}{Enter}");
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(7).substr(27, 7), "150    ") << r.screen();
  // The discount window gives back every row it covered.
  ledger.post({.customer = 2, .ticket = "500", .date = "01/02/91", .amount = 100, .state_tax = 6});
  r = run("2{Enter}{Enter}P{Enter}88{Enter}10.00  {Enter}D{Enter}N{Enter}");
  ASSERT_TRUE(r.keys_ran_out());
  for (int row = 8; row <= 21; ++row) EXPECT_EQ(r.screen_row(row), empty_row) << row << "\n" << r.screen();
}

// A diesel customer's diesel tax has no field of its own: it is shown in its column.
TEST_F(Tickent, ADieselTaxIsShownInItsColumn) {
  RunResult r = run("3{Enter}{Enter}{Enter}100{Enter}{Enter}7{Enter}1.5{Enter}{Enter}{Enter}");
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(6).substr(66, 6), " 32.50") << r.screen();
}

// The title shows the next item, and that there is none when the item file is full; a
// line is then refused with nothing written.
TEST_F(Tickent, TheTitleShowsTheNextItemOrThatTheFileIsFull) {
  EXPECT_EQ(run("").screen_row(2).substr(0, 14), "  2   Corvalen");
  ledger.item_file_of(item::last_record);
  const std::string before = data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name);
  RunResult r = run("1{Enter}{Enter}P{Enter}7{Enter}5.00   {Enter}{Enter}");
  EXPECT_EQ(r.screen_row(2).substr(0, 14), " FULL Corvalen") << r.screen();
  EXPECT_TRUE(r.shows(item_refusal::file_full)) << r.screen();
  EXPECT_EQ(data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name), before);
}

TEST_F(Tickent, UpOnTheFirstRowBeepsAndEndLeaves) {
  RunResult r = run("{Up}end{Enter}");
  EXPECT_EQ(r.chained_to(), "HUBMENU");
  EXPECT_GE(r.beeps, 1);
}

// The accepted line moves entry to row 7, and Up leaves that row unused. Row 8 has not been
// touched yet, so it serves as the pattern that row 7 must return to.
TEST_F(Tickent, UpFromAnEmptyRowLeavesItsRuleWhole) {
  RunResult r = run(fuel_line + "{Up}");
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(7), r.screen_row(8)) << r.screen();
}

// Lines run from row 6 to row 21. The sixteen payments take records 2 to 17, leaving 18 as the
// next, and a blank row 7 shows that the second line was cleared when the page started over.
TEST_F(Tickent, SixteenLinesFillThePageAndTheNextStartsOnRowSix) {
  std::string keys;
  for (int i = 0; i < 16; ++i) keys += "1{Enter}{Enter}P{Enter}" + std::to_string(i) + "{Enter}1.00   {Enter}{Enter}";
  RunResult r = run(keys);
  EXPECT_EQ(next_item(), 18);
  EXPECT_EQ(r.screen_row(7).substr(1, 11), std::string(11, ' ')) << r.screen();
}

}  // namespace
}  // namespace fd
