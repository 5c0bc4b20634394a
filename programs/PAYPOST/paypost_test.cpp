/*
 * Runs the whole program on scripted keystrokes over files made for the test, then checks the
 * screen and the stored records. Many tests run twice: first with keys that stop inside a line, to
 * see what is offered there, then with the rest of the keys, to see what is posted. Runs of one
 * test share its files, so a line posted by an earlier run is still there for the next. Record 1
 * of the open-item file is its header, so the first item is record 2, and customer 57 is kept in
 * record 58.
 */
#include "programs/PAYPOST/paypost.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/discount.h"
#include "ledger/open_item_files.h"
#include "platform/cp437.h"
#include "records/customer.h"
#include "records/links.h"
#include "records/tables.h"
#include "ledger/posting.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerNo;
using testing::CustomerSpec;
using testing::Fixture;
using testing::item_header_bytes;
using testing::item_record_bytes;
using testing::ItemSpec;
using testing::Ledger;
using testing::RunResult;

// Names in braces are single keys to the test's keyboard; other text is typed character by
// character.
const std::string enter = "{Enter}";
const std::string page = "{Enter}{Enter}";  // today's date (01-15-91) and truck 1
const std::string date = "01-15-91";

// Typed over a default: the text, then the rest of the field deleted.
std::string over(const std::string& text, int width = 8) {
  // The deletes clear what the default leaves to the right of the typed text. Typing 5 over 109.90
  // must not leave digits of the old figure behind.
  std::string k = text;
  for (int i = 0; i < width; ++i) k += "{Del}";
  return k + enter;
}
// Replaces the offered received amount with zero. The line then skips the check number and goes
// straight to OK, which is why the key strings follow this with a single Enter.
const std::string nothing_received = over("0");

std::string check_text_of(const std::string& item) {
  // A payment keeps its check number in the ticket field, which is padded, so the padding is taken
  // off before comparing.
  return used_part(item::ticket.get(item));
}

// Prices and amounts are compared as single precision. 1.099 has no exact binary form, so the
// double and the float differ; figures such as 32.5 or 3.5 are exact in both and are written
// without this.
float f(double v) {
  return static_cast<float>(v);
}

// Gives each test a fresh set of files with known prices, one state tax rate and a customer to
// adapt. A test changes smith first and then files him with customer(), since later changes to
// smith do not reach the files.
class Paypost : public ::testing::Test {
 protected:
  Fixture data;
  // Built from data, so it has to be declared after it: members are constructed in the order they
  // are declared.
  Ledger ledger{data};
  CustomerSpec smith;

  void SetUp() override {
    data.control();
    smith.name = "SMITH JOHN";
    smith.address_1 = "12 OAK ST";
    smith.last_paid = "12/01/90";
    smith.last_delivery = "11/20/90";
    RememberedPrices p;
    // The price, the cost and the fuel kinds all have different figures, so a line that takes the
    // wrong one shows up in the stored item.
    p.last_price_fuel = f(1.099);
    p.last_price_diesel = 1.0;
    p.last_price_kero = f(1.50);
    p.last_cost_fuel = f(0.70);
    p.last_cost_diesel = f(0.95);
    p.last_cost_kero = f(0.80);
    // Record 1 is the header itself, so the first item posted by a test lands in record 2.
    ledger.item_header({.next_item = 2, .prices = p});
    // There is a rate for NY and no DI entry, so diesel tax falls back to 0.325 a gallon unless a
    // test writes another table.
    data.write_file(statetax_file_name, "NY,.07\r\n");
  }

  void customer(int number, const CustomerSpec& c) {
    data.customer(number, c);
    // Posting enters each item in the customer's link record, so a customer who is to be posted to
    // needs an empty one first.
    ledger.empty_link_record(number);
  }
  RunResult run(const std::string& keys) { return data.run(paypost_main, keys); }

  std::string item(int record) { return ledger.item_bytes(record); }
  std::string header() { return data.record(aropen_file_name, item::record_length, 1); }
  std::string master(testing::CustomerNo c) { return data.master(c); }
  // Annex records are numbered from 1 and customers from 0, hence the one added: customer 57 is in
  // record 58.
  std::string annex_of(int number) { return data.record(annex_file_name, annex::record_length, number + 1); }
  std::string balance(int number) { return annex::open_balance.get(annex_of(number)); }
  // Items are 64 bytes each and the header takes one record. A file of 192 bytes gives 192 / 64 -
  // 1 = 2 items.
  int items_in_file() { return static_cast<int>(data.file_bytes(aropen_file_name).size() / 64) - 1; }
  std::vector<int> slots(int number) {
    ItemLinks l = ledger.links_of(number);
    // Slot 0 is passed over, and the used slots run from 1 to last_slot. With last_slot 2 this
    // gives elements 1 and 2, and with 0 it gives an empty list.
    return {l.item_slots.begin() + 1, l.item_slots.begin() + 1 + l.last_slot};
  }
};

// Part of the example sheet: ticket 1234 for customer 57, 100 gallons at the remembered
// 1.099, nothing collected. The next ticket prompt finds the line posted in full.
TEST_F(Paypost, DeliveryPostsItemLinkHeaderCustomerAndBalanceBeforeTheNextLine) {
  smith.open_balance = 20;
  customer(57, smith);
  // The bare Enters after the gallons take the fuel in the tank and the offered amount, and the
  // last Enter answers OK. There is no END, so the run stops at the next ticket prompt with the
  // program still going; what the files hold by then was written by the line itself.
  auto r = run(page + "1234" + enter + "57" + enter + "100" + enter + enter + enter + nothing_received + enter);
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(36, 8), "109.9   ");
  // The price per gallon is worked back from the amount, 109.9 / 100 in single precision, and not
  // copied from the remembered 1.099. An expected value of f(1.099) could differ in the last bit.
  EXPECT_EQ(item(2), item_record_bytes({.customer = 57,
                                        .ticket = "1234",
                                        .date = date,
                                        .type = "I",
                                        .amount = f(109.9),
                                        .truck = "1 ",
                                        .price_per_gal = f(f(109.9) / 100.0f),
                                        .gallons = 100,
                                        .cost_per_gal = f(0.70)}));
  EXPECT_EQ(items_in_file(), 1);
  EXPECT_EQ(slots(57), std::vector<int>{2});
  EXPECT_EQ(item_header::next_item.get(header()), 3);
  // The header remembers the price worked out from the posted line, the same figure as in the
  // item.
  EXPECT_EQ(item_header::last_price_fuel.get(header()), f(f(109.9) / 100.0f));
  // The balance is text, right-aligned in eight characters: 20 owed before plus 109.9 charged.
  EXPECT_EQ(balance(57), "   129.9");
  EXPECT_EQ(customer::last_delivery.get(master(CustomerNo{57})), date);
  // Nothing was received, so the date paid stays as it was while the delivery date moves.
  EXPECT_EQ(customer::last_paid.get(master(CustomerNo{57})), "12/01/90");
  // The second line is being asked on the next row.
  EXPECT_NE(r.screen_text(23).find("Enter TICKET #"), std::string::npos);
}

// The letter P picks the kind of line and is not stored. Enter alone at the check number leaves
// the payment with 1001 from the ticket, and 100 less 50 leaves 50 owing. END at the ticket prompt
// leaves for the menu.
TEST_F(Paypost, PaymentLinePostsOnePaymentWithTheCheckNumber) {
  smith.open_balance = 100;
  customer(57, smith);
  auto r = run(page + "P1001" + enter + "57" + enter + over("50", 7) + enter + enter + "END" + enter);
  EXPECT_EQ(r.chained_to(), "HUBMENU");
  EXPECT_EQ(items_in_file(), 1);
  EXPECT_EQ(item(2), item_record_bytes({.customer = 57, .ticket = "1001", .date = date, .type = "P",
                                        .amount = 50, .truck = "1 "}));
  EXPECT_EQ(slots(57), std::vector<int>{2});
  EXPECT_EQ(balance(57), "      50");
  EXPECT_EQ(customer::last_paid.get(master(CustomerNo{57})), date);
  EXPECT_EQ(customer::last_delivery.get(master(CustomerNo{57})), "11/20/90");
}

// Zero received asks for no check number, so the two Enters after the customer are the amount and
// OK. The line still counts as posted, because the date paid is written.
TEST_F(Paypost, PaymentOfNothingWritesNoItemButSetsTheDatePaid) {
  smith.open_balance = 100;
  customer(57, smith);
  run(page + "P" + enter + "57" + enter + enter + enter + "END" + enter);
  EXPECT_EQ(items_in_file(), 0);
  EXPECT_EQ(slots(57), std::vector<int>{});
  EXPECT_EQ(customer::last_paid.get(master(CustomerNo{57})), date);
  EXPECT_EQ(balance(57), "     100");
}

// Cash with the delivery: .10G on 100 gallons takes 10.00 off 120.00; the charge is
// stored with 110.00, the payment with what was re-offered, both linked in one record.
TEST_F(Paypost, CashWithTheDeliveryEarnsTheDiscountAndPostsChargeAndPayment) {
  smith.discount_terms = ".10G";
  smith.discount_days = "10";
  customer(57, smith);
  // These keys stop once the 120.00 received has earned the discount and 110.00 is offered in its
  // place. OK is not reached, so nothing is posted and the next run starts from the same files.
  auto r = run(page + "88" + enter + "57" + enter + "100" + enter + enter + over("120") + enter);
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(6).substr(36, 9), "   110.00") << r.screen();
  EXPECT_EQ(r.screen_row(21).substr(29, 15), "DISCOUNTED .10G");
  EXPECT_EQ(r.screen_row(6).substr(63, 7), "110.00 ");
  // The extra Enter takes the 110.00 that is offered again; without it CK9 would be typed into the
  // received field.
  r = run(page + "88" + enter + "57" + enter + "100" + enter + enter + over("120") + enter + enter + "CK9" + enter +
          enter + "END" + enter);
  // The price stays that of the delivery before the discount, 120 / 100 = 1.2, although the amount
  // stored is 110. The discount therefore does not lower the price per gallon.
  EXPECT_EQ(item(2), item_record_bytes({.customer = 57, .ticket = "88", .date = date, .type = "I", .amount = 110,
                                        .truck = "1 ", .price_per_gal = 1.2f, .gallons = 100,
                                        .cost_per_gal = f(0.70)}));
  // The payment is an item of its own after the charge, with the check number as its ticket and no
  // price, gallons or cost.
  EXPECT_EQ(item(3), item_record_bytes({.customer = 57, .ticket = "CK9", .date = date, .type = "P",
                                        .amount = 110, .truck = "1 "}));
  EXPECT_EQ(slots(57), (std::vector<int>{2, 3}));
  EXPECT_EQ(balance(57), "       0");
  EXPECT_EQ(customer::last_paid.get(master(CustomerNo{57})), date);
  EXPECT_EQ(customer::last_delivery.get(master(CustomerNo{57})), date);
}

// The received amount offered again after the discount keeps its cents above 10,000:
// 10,010.07 less 10.00 is paid as 10,000.07, and nothing is left owing.
TEST_F(Paypost, TheTotalOfferedAfterTheDiscountKeepsItsCents) {
  // The terms take 0.10 x 100 gallons = 10.00, whatever the size of the amount.
  smith.discount_terms = ".10G";
  smith.discount_days = "10";
  customer(57, smith);
  const std::string line =
      page + "88" + enter + "57" + enter + "100" + enter + enter + "10010.07" + enter + enter;
  auto r = run(line);
  ASSERT_TRUE(r.keys_ran_out());
  // 10000.07 fills the eight characters of the field. It needs seven significant digits, so a
  // format with six would drop the cents and leave 7 cents between charge and payment.
  EXPECT_EQ(r.screen_row(6).substr(63, 8), "10000.07") << r.screen();
  r = run(line + enter + "CK9" + enter + enter + "END" + enter);
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(3))), 10000.07f);
  EXPECT_EQ(balance(57), "       0");
}

// "2%" is two percent, as the customer screen asks for it: 109.90 paid at once leaves
// 107.70 charged and paid, not the whole delivery given away.
TEST_F(Paypost, PercentTermsTakeThatPercentOfTheAmount) {
  // Two percent of 109.90 is 2.198, which leaves 107.70 in whole cents. Reading the 2 as a factor
  // of the amount would take more than the charge.
  smith.discount_terms = "2%";
  smith.discount_days = "10";
  customer(57, smith);
  // After the gallons, the four bare Enters take the fuel in the tank, the amount, the 109.90
  // received and the 107.70 offered after the discount.
  auto r = run(page + "88" + enter + "57" + enter + "100" + enter + enter + enter + enter + enter + "CK9" + enter +
               enter + "END" + enter);
  ASSERT_EQ(r.chained_to(), "HUBMENU") << r.screen();
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(2))), 107.7f);
  EXPECT_EQ(item::item_type.get(item(3)), "P");
  EXPECT_FLOAT_EQ(static_cast<float>(item::amount.get(item(3))), 107.7f);
  EXPECT_EQ(balance(57), "       0");
}

// Terms that would take more than the charge refuse the line: nothing is posted and the
// row is keyed again.
TEST_F(Paypost, ADiscountMoreThanTheChargeRefusesTheLine) {
  smith.discount_terms = ".10G";
  smith.discount_days = "10";
  customer(57, smith);
  const std::string before = data.file_bytes(annex_file_name) + data.file_bytes(customer_file_name) +
                             data.file_bytes(arolink_file_name);
  // The discount is 0.10 x 100 = 10.00 against a charge of 5.00. Paying the 5.00 is what brings
  // the terms into play, so the refusal comes after the received amount.
  auto r = run(page + "88" + enter + "57" + enter + "100" + enter + enter + over("5.00") + over("5.00", 7));
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  EXPECT_NE(r.screen_text(23).find(discount_over_charge), std::string::npos) << r.screen();
  // Columns 10 to 25 hold the customer's name; blank again, they show that the row was emptied for
  // a new start.
  EXPECT_EQ(r.screen_row(6).substr(10, 16), std::string(16, ' ')) << r.screen();
  EXPECT_EQ(items_in_file(), 0);
  EXPECT_EQ(data.file_bytes(annex_file_name) + data.file_bytes(customer_file_name) +
                data.file_bytes(arolink_file_name),
            before);
}

// The discount belongs to a delivery: a payment line keeps what was received.
TEST_F(Paypost, PaymentLineTakesNoDiscount) {
  // The customer has terms, days and a balance, so the kind of line is what keeps the discount
  // away. The 200 received is stored whole and clears the 200 owed.
  smith.discount_terms = ".02%";
  smith.discount_days = "10";
  smith.open_balance = 200;
  customer(57, smith);
  run(page + "P7" + enter + "57" + enter + over("200", 7) + enter + enter + "END" + enter);
  EXPECT_EQ(item::amount.get(item(2)), 200);
  EXPECT_EQ(balance(57), "       0");
}

// No "DI" entry: a diesel line is taxed 0.325 a gallon besides the state's 7 percent.
TEST_F(Paypost, DieselLineCarriesStateAndDieselTax) {
  smith.tax_state = "NY";
  customer(57, smith);
  // The four bare Enters after the gallons are the fuel in the tank, the amount, the state tax and
  // the diesel tax.
  auto r = run(page + "D55" + enter + "57" + enter + "100" + enter + enter + enter + enter + enter +
               nothing_received + enter);
  ASSERT_TRUE(r.keys_ran_out());
  // 100 gallons at the remembered 1.00 give 100. State tax is 7 percent, 7.00, and diesel tax is
  // 0.325 x 100 = 32.50, so the customer owes 139.50. The cost is the diesel one.
  EXPECT_EQ(item(2), item_record_bytes({.customer = 57, .ticket = "55", .date = date, .type = "D", .amount = 100,
                                        .truck = "1 ", .price_per_gal = 1, .gallons = 100, .state_tax = 7,
                                        .diesel_tax = 32.5, .cost_per_gal = f(0.95)}));
  EXPECT_EQ(balance(57), "   139.5");
}

// Each case sells 100 gallons at 1.00, so a state rate of .07 shows as 7.00 and a diesel rate of
// .20 a gallon as 20.00. Blanks in the second column mean that the line has no diesel tax.
TEST_F(Paypost, TaxDefaultsByCustomerAndTable) {
  struct Case {
    const char* name;
    std::string tax_state, fuel_type, state_tax_file, ticket;
    std::string state_default, second_default;  // as shown at columns 47 and 55
  };
  // The order of the tax file matters: reading ends at the customer's own state. DI ahead of NY
  // gives 0.20 x 100 = 20.00, while DI after NY is not reached and the 0.325 rate gives 32.50. A
  // customer whose own state is DI is offered no state tax, since that entry is a rate per gallon.
  const Case cases[] = {
      {"taxable sale in NY", "NY", "", "NY,.07\r\n", "T9", "7.00   ", "       "},
      {"taxable sale of a diesel customer", "NY", "DIESEL", "NY,.07\r\n", "T9", "7.00   ", "32.50  "},
      {"customer in the DI state", "DI", "", "DI,.20\r\n", "T9", "0      ", "       "},
      {"diesel customer, DI rate read first", "NY", "DIESEL", "DI,.20\r\nNY,.06\r\n", "9", "6.00   ", "20.00  "},
      {"DI after the state is not read", "NY", "DIESEL", "NY,.06\r\nDI,.20\r\n", "9", "6.00   ", "32.50  "},
  };
  for (const Case& c : cases) {
    // Each case needs a tax file and customer of its own, so it gets separate files instead of the
    // shared ones.
    Fixture fx;
    fx.control();
    Ledger l(fx);
    RememberedPrices p;
    p.last_price_fuel = 1;
    p.last_price_diesel = 1;
    l.item_header({.next_item = 2, .prices = p});
    fx.write_file(statetax_file_name, c.state_tax_file);
    CustomerSpec s;
    s.name = "X";
    s.tax_state = c.tax_state;
    s.fuel_type = c.fuel_type;
    fx.customer(1, s);
    // The keys end before OK and nothing is posted, so this customer can do without a link record.
    auto r = fx.run(paypost_main, page + c.ticket + enter + "1" + enter + "100" + enter + enter + enter + enter);
    // The expected columns count from 1 and the string from 0, so column 47 is offset 46 and
    // column 55 is offset 54.
    EXPECT_EQ(r.screen_row(6).substr(46, 7), c.state_default) << c.name << "\n" << r.screen();
    EXPECT_EQ(r.screen_row(6).substr(54, 7), c.second_default) << c.name << "\n" << r.screen();
  }
}

// A taxable sale of a diesel customer carries diesel tax and is stored as T, also when
// the user steps back over the taxes.
TEST_F(Paypost, TaxableSaleOfADieselCustomerIsStoredAsT) {
  smith.tax_state = "NY";
  smith.fuel_type = "DIESEL";
  customer(57, smith);
  // Up from the received amount goes back to the delivery amount, so the same three Enters are
  // needed a second time.
  const std::string taxes = enter + enter + enter;  // amount, state tax, diesel tax
  run(page + "T9" + enter + "57" + enter + "100" + enter + enter + taxes + "{Up}" + taxes + nothing_received +
      enter + "END" + enter);
  // The type stays T although the fuel is diesel, and the price and cost are the diesel ones.
  // Going through the taxes twice must not add them twice: the item holds 7 and 32.5 once each.
  EXPECT_EQ(item(2), item_record_bytes({.customer = 57, .ticket = "9", .date = date, .type = "T", .amount = 100,
                                        .truck = "1 ", .price_per_gal = 1, .gallons = 100, .state_tax = 7,
                                        .diesel_tax = 32.5, .cost_per_gal = f(0.95)}));
  EXPECT_EQ(item_header::last_price_diesel.get(header()), 1);
  EXPECT_EQ(balance(57), "   139.5");
}

// A product's taxes: 0.05 a gallon and 2 percent of 300.00 on 200 gallons.
TEST_F(Paypost, ProductTableGivesTheSecondTax) {
  // A rate ending in G is per gallon and a plain one is a part of the amount: 0.05 x 200 = 10 and
  // 0.02 x 300 = 6, together 16.
  ledger.products({{.code = "I", .taxable = "N", .name = "FUEL OIL", .tax = {".05G", ".02", "", ""}}});
  customer(57, smith);
  auto r = run(page + "4" + enter + "57" + enter + "200" + enter + enter + over("300") + enter +
               nothing_received + enter);
  ASSERT_TRUE(r.keys_ran_out());
  // Both product taxes are summed into the one diesel tax field. With the 300 charged, the balance
  // comes to 316.
  EXPECT_EQ(item::diesel_tax.get(item(2)), 16);
  EXPECT_EQ(item::state_tax.get(item(2)), 0);
  EXPECT_EQ(item::cost_per_gal.get(item(2)), 0);
  EXPECT_EQ(balance(57), "     316");
}

// There are no gallons, so no price is worked out. The tax is 7 percent of 50, 3.50, and the
// balance 53.50. The cost stored is the remembered fuel cost.
TEST_F(Paypost, ServiceChargeIsAmountOnlyAndTaxed) {
  smith.tax_state = "NY";
  customer(57, smith);
  auto r = run(page + "S12" + enter + "57" + enter + "50" + enter + enter + nothing_received + enter);
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  EXPECT_EQ(item(2), item_record_bytes({.customer = 57, .ticket = "12", .date = date, .type = "S", .amount = 50,
                                        .truck = "1 ", .state_tax = 3.5, .cost_per_gal = f(0.70)}));
  EXPECT_EQ(balance(57), "    53.5");
}

// A balance past eight characters is refused before the line is written: 10 plus
// 99,531,975 would have been stored as another figure.
TEST_F(Paypost, AServiceChargeTheBalanceCannotHoldIsRefused) {
  // 50,000,000 plus 99,531,975 is 149,531,975 even before tax, nine digits where the field has
  // eight.
  smith.open_balance = 50000000;
  customer(57, smith);
  // The whole item file is compared, header included, so the refusal must come before the item
  // number is moved on or a price remembered.
  const std::string before = data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) +
                             annex_of(57) + master(CustomerNo{57});
  auto r = run(page + "S12" + enter + "57" + enter + "99531975" + enter + enter + nothing_received + enter);
  EXPECT_NE(r.screen_text(23).find(balance_refusal), std::string::npos) << r.screen();
  EXPECT_EQ(data.file_bytes(aropen_file_name) + data.file_bytes(arolink_file_name) + annex_of(57) +
                master(CustomerNo{57}),
            before);
}

// A mistyped amount answered N changes no price: neither the header's nor the one the
// next line is offered.
TEST_F(Paypost, NoAtOkAsksTheRowAgainAndLeavesTheRememberedPrices) {
  customer(57, smith);
  const std::string before = header();
  // 150 on 100 gallons would make the price 1.50. After the N, P starts a new line on the same
  // row, which shows that the row was not used up.
  auto r = run(page + "1" + enter + "57" + enter + "100" + enter + enter + over("150") + nothing_received + "N" +
               enter + "P" + enter);
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(items_in_file(), 0);
  // The header is compared byte for byte, so neither a price nor the next item number may have
  // moved.
  EXPECT_EQ(header(), before);
  EXPECT_EQ(balance(57), "       0");
  // The row was emptied and the next line typed on it.
  EXPECT_EQ(r.screen_row(6).substr(0, 9), "\xBAP       ") << r.screen();
  // This is the gallons column, where the dropped line had shown 100.
  EXPECT_EQ(r.screen_row(6).substr(27, 8), "        ");
}

TEST_F(Paypost, AfterALineAnsweredNTheNextIsOfferedTheOldPriceAndPostingRemembersItsOwn) {
  customer(57, smith);
  // Had the dropped line left its price of 1.50 behind, the next 100 gallons would be offered at
  // 150 instead of 109.9.
  const std::string dropped = "1" + enter + "57" + enter + "100" + enter + enter + over("150") + nothing_received +
                              "N" + enter;
  auto r = run(page + dropped + "2" + enter + "57" + enter + "100" + enter + enter);
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(6).substr(36, 8), "109.9   ") << r.screen();
  // Posted, a line leaves its price in the header, and the next line is offered it.
  r = run(page + dropped + "2" + enter + "57" + enter + "100" + enter + enter + over("120") + nothing_received +
          enter + "3" + enter + "57" + enter + "10" + enter + enter);
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(items_in_file(), 1);
  // The posted 120 on 100 gallons makes the price 1.20, and 10 gallons on the third line are then
  // offered at 12. The remembered cost stays at 0.70.
  EXPECT_EQ(item_header::last_price_fuel.get(header()), f(120.0f / 100.0f));
  EXPECT_EQ(item_header::last_cost_fuel.get(header()), f(0.70));
  EXPECT_EQ(r.screen_row(7).substr(36, 8), "12      ") << r.screen();
}

// A payment keyed after another offers no check number of its own: the clerk types it.
TEST_F(Paypost, TheCheckNumberStartsBlankOnEveryLine) {
  customer(57, smith);
  // The first line posts a payment with ticket 1001. The second is a delivery paid at once, and
  // the keys stop at its check number, so it is not posted.
  auto r = run(page + "P1001" + enter + "57" + enter + over("50", 7) + enter + enter + "1" + enter + "57" + enter +
               "10" + enter + enter + over("12") + enter);
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_NE(r.screen_text(23).find("Enter CHECK #"), std::string::npos) << r.screen();
  EXPECT_EQ(r.screen_row(7).find("1001"), std::string::npos) << r.screen();  // not the last payment's
  r = run(page + "1" + enter + "57" + enter + "10" + enter + enter + over("12") + enter + enter + enter);
  // The run before left its payment in item 2, so this run's charge is item 3 and its payment item
  // 4. Enter on the blank check number stores a blank ticket.
  EXPECT_EQ(item::item_type.get(item(4)), "P");
  EXPECT_EQ(used_part(item::ticket.get(item(4))), "");
}

// What is offered is what is stored, to the cent: the amount of 5 gallons at 27.12332
// and a typed 14693.68 are received in full, and the customer owes nothing after.
TEST_F(Paypost, AmountAndReceivedKeepTheCents) {
  struct Case {
    const char* gallons;
    std::string amount_keys;
    float amount;
    const char* received_shown;
  };
  // 5 x 27.12332 is 135.6166, offered as 135.62. The second amount needs seven digits, about as
  // many as single precision holds.
  const Case cases[] = {
      {"5", enter, 135.62f, "135.62  "},
      {"1000", "14693.68" + enter, 14693.68f, "14693.68"},
  };
  for (const Case& c : cases) {
    Fixture fx;
    fx.control();
    Ledger l(fx);
    RememberedPrices p;
    p.last_price_fuel = f(27.12332);
    l.item_header({.next_item = 2, .prices = p});
    fx.write_file(statetax_file_name, "NY,.07\r\n");
    fx.customer(57, smith);
    l.empty_link_record(57);
    const std::string line = page + "1" + enter + "57" + enter + c.gallons + enter + enter + c.amount_keys;
    // Stops at the received amount, to see what is offered; the run after it repeats the line,
    // takes the offer and posts both items.
    auto r = fx.run(paypost_main, line);
    EXPECT_EQ(r.screen_row(6).substr(63, 8), c.received_shown) << c.gallons << "\n" << r.screen();
    fx.run(paypost_main, line + enter + "CK1" + enter + enter);
    const std::string charge = l.item_bytes(2), payment = l.item_bytes(3);
    EXPECT_EQ(item::amount.get(charge), c.amount) << c.gallons;
    EXPECT_EQ(item::amount.get(payment), c.amount) << c.gallons;
    // Charge and payment must be the same figure, as a rounding difference between them would stay
    // on the account as a balance of a fraction.
    EXPECT_EQ(annex::open_balance.get(fx.record(annex_file_name, annex::record_length, 58)), "       0")
        << c.gallons;
  }
}

// A figure typed over a number's default replaces it: 50 over 164.85 is 50.
TEST_F(Paypost, TypedAmountReplacesTheOfferedOne) {
  customer(57, smith);
  // No deletes follow the 50: the first character typed is enough to clear the offered 164.85. The
  // received amount is then offered from the new figure.
  auto r = run(page + "1" + enter + "57" + enter + "150" + enter + enter + "50" + enter);
  EXPECT_EQ(r.screen_row(6).substr(36, 8), "50      ") << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(63, 8), "50.00   ") << r.screen();
  // The 0 replaces the offered 50.00 in the same way, so the charge stays owing in full.
  run(page + "1" + enter + "57" + enter + "150" + enter + enter + "50" + enter + "0" + enter + enter);
  EXPECT_EQ(item::amount.get(item(2)), 50);
  EXPECT_EQ(balance(57), "      50");
}

// A ticket that would be stored beginning with KILL reads as a deleted item everywhere:
// it is refused before anything is asked for it, and the ticket is asked again.
TEST_F(Paypost, KillTicketIsRefusedAndTheTicketAskedAgain) {
  smith.open_balance = 100;
  customer(57, smith);
  // What counts is the ticket as it would be stored, without its type letter and in either case:
  // TKILL1 would become KILL1, and Skill would become kill.
  for (const char* ticket : {"KILL", "kill12", "TKILL1", "PKILL", "Skill"}) {
    auto r = run(page + ticket + enter);
    EXPECT_NE(r.screen_text(23).find("DELETE ITEMS IN THE OPEN-ITEM EDIT"), std::string::npos)
        << ticket << "\n"
        << r.screen();
    EXPECT_GT(r.beeps, 0) << ticket;
  }
  // The P typed after the refusal is taken as a new ticket, so nothing of TKILL1 remains: the item
  // is a payment with a blank ticket.
  auto r = run(page + "TKILL1" + enter + "P" + enter + "57" + enter + over("5") + enter + enter);
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  EXPECT_EQ(items_in_file(), 1);
  EXPECT_EQ(item(2),
            item_record_bytes({.customer = 57, .date = date, .type = "P", .amount = 5, .truck = "1 "}));
  EXPECT_EQ(balance(57), "      95");
}

// The check number becomes the payment's ticket: KILL there is refused the same way.
TEST_F(Paypost, KillCheckNumberIsRefusedAndAskedAgain) {
  smith.open_balance = 100;
  customer(57, smith);
  auto r = run(page + "P" + enter + "57" + enter + over("5") + "KILL" + enter);
  // The refusal comes at the check number itself, before OK, so no item has been written by then.
  EXPECT_NE(r.screen_text(23).find("DELETE ITEMS IN THE OPEN-ITEM EDIT"), std::string::npos) << r.screen();
  EXPECT_EQ(items_in_file(), 0);
  // CK1 goes into the same field after the refusal, and the 5 keyed earlier still stands: 100 less
  // 5 leaves 95.
  run(page + "P" + enter + "57" + enter + over("5") + "KILL" + enter + "CK1" + enter + enter);
  EXPECT_EQ(check_text_of(item(2)), "CK1");
  EXPECT_EQ(balance(57), "      95");
}

// The fuel type decides only fuel lines: a service call of a diesel customer and a
// contract charge of a kerosene customer keep their letters, are asked no gallons, and
// leave the remembered diesel price alone.
TEST_F(Paypost, ServiceAndContractLinesKeepTheirTypeWhateverTheFuel) {
  struct Case {
    const char* fuel_type;
    const char* ticket;
    std::string after_amount;  // the tax fields the line has, then nothing received and OK
    const char* type;
  };
  // The service line has a state tax field, passed by the first Enter; the contract line goes
  // straight from its amount to the received amount.
  const Case cases[] = {
      {"DIESEL", "S77", enter + nothing_received + enter, "S"},
      {"KEROSENE", "C5", nothing_received + enter, "C"},
  };
  for (const Case& c : cases) {
    Fixture fx;
    fx.control();
    Ledger l(fx);
    RememberedPrices p;
    p.last_price_diesel = f(1.25);
    l.item_header({.next_item = 2, .prices = p});
    fx.write_file(statetax_file_name, "NY,.07\r\n");
    CustomerSpec s = smith;
    s.fuel_type = c.fuel_type;
    fx.customer(57, s);
    l.empty_link_record(57);
    // Stops right after the customer: the charge prompt there shows that the fuel type did not
    // turn the line into a fuel sale, which would ask for gallons.
    auto r = fx.run(paypost_main, page + c.ticket + enter + "57" + enter);
    EXPECT_NE(r.screen_text(23).find("Enter AMOUNT of CONTRACT or SERVICE CALL"), std::string::npos)
        << c.ticket << "\n"
        << r.screen();
    r = fx.run(paypost_main, page + c.ticket + enter + "57" + enter + "40" + enter + c.after_amount);
    ASSERT_TRUE(r.keys_ran_out()) << c.ticket << "\n" << r.screen();
    const std::string it = l.item_bytes(2);
    EXPECT_EQ(item::item_type.get(it), c.type) << c.ticket;
    EXPECT_EQ(item::amount.get(it), 40) << c.ticket;
    EXPECT_EQ(item::gallons.get(it), 0) << c.ticket;
    EXPECT_EQ(item::diesel_tax.get(it), 0) << c.ticket;
    const std::string header = fx.record(aropen_file_name, item::record_length, 1);
    // A diesel line would have put its own price here. Still 1.25, it shows that the charge was
    // not taken for a price.
    EXPECT_EQ(item_header::last_price_diesel.get(header), f(1.25)) << c.ticket;
  }
}

TEST_F(Paypost, CustomerNumberWithoutARecordIsRefusedAndAskedAgain) {
  customer(57, smith);  // records up to 58
  // Customer 58 would be record 59, one past the end of the file.
  auto r = run(page + "P" + enter + "58" + enter);
  EXPECT_NE(r.screen_text(23).find("*** NO CUSTOMER 58 ON FILE"), std::string::npos) << r.screen();
  EXPECT_GT(r.beeps, 0);
  r = run(page + "P" + enter + "58" + enter + "57" + enter + over("5", 7) + enter + enter);
  // The stored 58 is the record of customer 57, the number typed second, and not the refused
  // number 58.
  EXPECT_EQ(item::customer_rec.get(item(2)), 58);
  // Both files still end at record 58, so the refused number added no record to either.
  EXPECT_EQ(data.file_bytes(customer_file_name).size(), 58u * 256);
  EXPECT_EQ(data.file_bytes(annex_file_name).size(), 58u * 128);
}

// A customer whose link record is full: neither the charge nor the payment is posted.
TEST_F(Paypost, FullLinkRecordRefusesTheWholeLine) {
  smith.open_balance = 10;
  customer(57, smith);
  // The item file is given 300 items so that the slots filled below point at records that exist.
  ledger.item_file_of(300);
  // Two lists of 128 slots each leave no room, so neither of the line's two items can be linked.
  ledger.link_record(57, {std::vector<int>(128, 5), std::vector<int>(128, 6)});
  const std::string aropen = data.file_bytes(aropen_file_name);
  const std::string arolink = data.file_bytes(arolink_file_name);
  const std::string before = annex_of(57) + master(CustomerNo{57});
  auto r = run(page + "77" + enter + "57" + enter + "10" + enter + enter + over("10") + enter + "1" + enter + enter);
  EXPECT_NE(r.screen_text(23).find(item_refusal::customer_full), std::string::npos) << r.screen();
  // The first 64 bytes, the header, are left out of this comparison; the items after it must be
  // untouched.
  EXPECT_EQ(data.file_bytes(aropen_file_name).substr(64), aropen.substr(64));
  EXPECT_EQ(data.file_bytes(arolink_file_name), arolink);
  EXPECT_EQ(annex_of(57) + master(CustomerNo{57}), before);
  // The line stays on screen at its OK question; N abandons it and the row is asked again.
  EXPECT_EQ(r.screen_row(6).substr(1, 2), "77") << r.screen();
  // The Enter at OK is refused and the question stays, so the N that follows answers the same
  // question.
  r = run(page + "77" + enter + "57" + enter + "10" + enter + enter + over("10") + enter + "1" + enter + enter + "N" +
          enter);
  EXPECT_EQ(r.screen_row(6).substr(2, 7), std::string(7, ' ')) << r.screen();
  EXPECT_NE(r.screen_text(23).find("Enter TICKET #"), std::string::npos) << r.screen();
  EXPECT_EQ(data.file_bytes(aropen_file_name).substr(64), aropen.substr(64));
  EXPECT_EQ(data.file_bytes(arolink_file_name), arolink);
  EXPECT_EQ(annex_of(57) + master(CustomerNo{57}), before);
}

// Up leads back where the field's place on the sheet says; on the ticket and at OK it
// takes the answer as Enter does.
TEST_F(Paypost, UpLeadsBackFieldByField) {
  smith.tax_state = "NY";
  customer(57, smith);
  const std::string up = "{Up}";
  struct Case {
    const char* name;
    std::string keys;
    const char* asked;  // the prompt shown once the keys ran out
  };
  // Up does not simply go to the field before. From the amount it passes over the fuel in the tank
  // to the gallons, from a delivery's state tax it also goes to the gallons, and from the discount
  // days it goes to the phone. A field added to a line needs its own way back and a case here.
  const Case cases[] = {
      {"ticket: taken", "1234" + up, "Enter Customer #"},
      {"customer: the ticket", "1234" + enter + up, "Enter TICKET #"},
      {"gallons: the customer", "1" + enter + "57" + enter + up, "Enter Customer #"},
      {"in the tank: the gallons", "1" + enter + "57" + enter + "100" + enter + up,
       "Enter AMOUNT of FUEL DELIVERED"},
      {"delivery amount: the gallons", "1" + enter + "57" + enter + "100" + enter + enter + up,
       "Enter AMOUNT of FUEL DELIVERED"},
      {"service amount: the customer", "S1" + enter + "57" + enter + up, "Enter Customer #"},
      {"state tax: the gallons", "T9" + enter + "57" + enter + "100" + enter + enter + enter + up,
       "Enter AMOUNT of FUEL DELIVERED"},
      {"service's state tax: its amount", "S1" + enter + "57" + enter + "40" + enter + up,
       "Enter AMOUNT of CONTRACT or SERVICE CALL"},
      {"received on a delivery: the amount", "1" + enter + "57" + enter + "100" + enter + enter + enter + up,
       "Enter TOTAL AMOUNT"},
      {"received on a payment: the customer", "P1" + enter + "57" + enter + up, "Enter Customer #"},
      {"check: the received", "P1" + enter + "57" + enter + over("5", 7) + up, "Enter AMOUNT of PAYMENT"},
      {"load gallons: the fuel", "L1" + enter + "4" + enter + "D" + enter + up, "Enter TYPE of FUEL LOADED"},
      {"load cost: the gallons", "L1" + enter + "4" + enter + "D" + enter + "10" + enter + up,
       "Enter AMOUNT of FUEL LOADED"},
      {"quick add's name: taken", "P1" + enter + "ADD" + enter + "JONES" + up, "Enter ADDRESS"},
      {"quick add's discount days: the phone",
       "P1" + enter + "ADD" + enter + "J" + enter + "A" + enter + "C" + enter + "MA" + enter + "1" + enter +
           "5" + enter + "2%" + enter + up,
       "Enter PHONE"},
  };
  for (const Case& c : cases) {
    // The files are shared by the cases, which works because none of the key strings gets as far
    // as posting; the item count after the loop checks that.
    auto r = run(page + c.keys);
    ASSERT_TRUE(r.keys_ran_out()) << c.name << "\n" << r.screen();
    EXPECT_NE(r.screen_text(23).find(c.asked), std::string::npos) << c.name << "\n" << r.screen();
  }
  EXPECT_EQ(items_in_file(), 0);
  // Up at OK posts the line as Enter does.
  auto r = run(page + "P1" + enter + "57" + enter + over("5", 7) + enter + up);
  EXPECT_EQ(item(2),
            item_record_bytes(
                {.customer = 57, .ticket = "1", .date = date, .type = "P", .amount = 5, .truck = "1 "}));
  EXPECT_NE(r.screen_text(23).find("Enter TICKET #"), std::string::npos) << r.screen();
}

TEST_F(Paypost, QuestionMarkIsNoHelpKeyAndAcceptsTheFieldLikeEnter) {
  customer(57, smith);
  // No Enter is sent: each ? ends its field, which brings the line to the gallons, and the ticket
  // is kept without the mark.
  auto r = run(page + "1234?" + "57?");
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  EXPECT_NE(r.screen_text(23).find("Enter AMOUNT of FUEL DELIVERED"), std::string::npos) << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(1, 4), "1234");
  EXPECT_FALSE(r.shows("HELP"));
}

TEST_F(Paypost, EscDropsTheLineAndStartsThePageAgain) {
  customer(57, smith);
  // Esc falls on the delivery amount, after the customer's name was drawn, so the blank name
  // columns show that the page was cleared.
  auto r = run(page + "1" + enter + "57" + enter + "100" + enter + "{Esc}");
  EXPECT_EQ(items_in_file(), 0);
  EXPECT_NE(r.screen_text(23).find("enter ENTRY DATE"), std::string::npos) << r.screen();
  EXPECT_EQ(r.screen_row(6).substr(10, 16), std::string(16, ' '));
  // The page goes on after a new date and truck: the line on row 6 posts.
  r = run(page + "1" + enter + "{Esc}" + "02-01-91" + enter + "7 " + enter + "P" + enter + "57" + enter +
          over("5", 7) + enter + enter);
  EXPECT_EQ(item(2), item_record_bytes({.customer = 57, .date = "02-01-91", .type = "P", .amount = 5,
                                        .truck = "7 "}));
}

TEST_F(Paypost, AfterRow21ANewPageAsksTheDateAgain) {
  customer(57, smith);
  std::string keys = page;
  // Lines go on rows 6 to 21, which makes 16. Payments of nothing fill them, as they use up a row
  // without writing an item.
  for (int i = 0; i < 16; ++i) keys += "P" + enter + "57" + enter + enter + enter;
  auto r = run(keys);
  EXPECT_NE(r.screen_text(23).find("enter ENTRY DATE"), std::string::npos) << r.screen();
  EXPECT_EQ(r.screen_row(21).substr(10, 16), std::string(16, ' '));
  EXPECT_EQ(r.screen_row(6).substr(10, 16), std::string(16, ' '));
}

TEST_F(Paypost, DateIsCheckedAndKeepsItsSeparators) {
  customer(57, smith);
  // Month 13 is refused with a message of its own; the shorter "INVALID" looked for below fits the
  // other refusals as well.
  auto r = run("13/01/91" + enter);
  EXPECT_NE(r.screen_text(23).find("INVALID MONTH"), std::string::npos) << r.screen();
  // Only real calendar dates: the message stays while the date is asked again.
  for (const char* bad : {"02/30/26", "02/29/26", "00/00/00", "ab      ", "1/5     "}) {
    // Neither 1926 nor 2026 is a leap year, so 02/29/26 is refused whichever century is meant.
    r = run(bad + enter);
    EXPECT_TRUE(r.keys_ran_out());
    EXPECT_NE(r.screen_text(23).find("INVALID"), std::string::npos) << bad << "\n" << r.screen();
  }
  // The date is taken at the first Enter and the second one is the truck. The checker has filled
  // in the zeros, and the item is stored with 01-05-91.
  r = run("1-5-91" + enter + enter + "P" + enter + "57" + enter + over("5", 7) + enter + enter);
  EXPECT_EQ(item::item_date.get(item(2)), "01-05-91");
}

TEST_F(Paypost, OrderAndToolsKeysReopenTheField) {
  customer(57, smith);
  // The pop-up keys are pressed in the middle of the ticket. P12 must still be in the field
  // afterwards, so that one Enter takes it.
  run(page + "P12{Ctrl+O}{Ctrl+P}" + enter + "57" + enter + over("5", 7) + enter + enter);
  EXPECT_EQ(check_text_of(item(2)), "12");
}

TEST_F(Paypost, MissingStateTaxFileEndsTheProgramThroughTheTrap) {
  // The file is removed after SetUp wrote it. A taxable line for an NY customer needs its rate, so
  // the program stops on the error before an item is written.
  std::remove(data.path(statetax_file_name).c_str());
  smith.tax_state = "NY";
  customer(57, smith);
  auto r = run(page + "T1" + enter + "57" + enter + "10" + enter + enter + enter);
  EXPECT_TRUE(r.fatal());
  EXPECT_TRUE(r.shows("FILE ACCESS ERROR")) << r.screen();
  EXPECT_EQ(items_in_file(), 0);
}

// ---------------------------------------------------------------- truck loads

TEST_F(Paypost, TruckLoadWritesPayableAndLoadItemAndNoCustomerRecord) {
  customer(4, smith);
  customer(7, smith);
  // Loads take their number from the vendors. Customer 4 is filed as well, so a load posted to the
  // customer of that number by mistake would show.
  ledger.vendor(4, "NORTHEAST TERMINAL");
  const std::string before = master(CustomerNo{4}) + annex_of(4) + data.file_bytes(arolink_file_name);
  // Load L78 of diesel for vendor 4: 1000 gallons at the remembered 0.95 offer 950.
  auto r = run(page + "L78" + enter + "4" + enter + "D" + enter + "1000" + enter + over("1.05"));
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(r.screen_row(4).substr(30, 18), "NORTHEAST TERMINAL") << r.screen();
  EXPECT_EQ(r.screen_row(9).substr(30, 8), "1050    ");
  r = run(page + "L78" + enter + "4" + enter + "D" + enter + "1000" + enter + enter + enter +
          // Then L77 of kerosene on the same row, and a line whose posting takes the prices
          // to the header (for another customer, so customer 4 stays untouched).
          "L77" + enter + "-1" + enter + "K" + enter + "10" + enter + over("2") + over("20") + "1" + enter + "7" +
          enter + "1" + enter + enter + enter + nothing_received + enter);
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  // Payables have a header in record 1 like the items, so the first load is in record 2.
  const std::string payable = data.record(pyopen_file_name, payable::record_length, 2);
  // Vendor 4 is stored as record 5, and the number -1 in the second load gives record 0.
  EXPECT_EQ(payable::vendor_rec.get(payable), 5);
  EXPECT_EQ(payable::ticket.get(payable), "78      ");
  EXPECT_EQ(payable::date.get(payable), date);
  EXPECT_EQ(payable::amount.get(payable), 950);
  // The two loads took payable records 2 and 3, so 4 is the next free one.
  EXPECT_EQ(payable::header_next_free.get(data.record(pyopen_file_name, payable::record_length, 1)), 4);
  // The item's ticket is the fuel letter and the number, D78, while the payable keeps the number
  // alone. The load's cost goes into the price field, and the amount stays zero because the money
  // is on the payable.
  EXPECT_EQ(item(2), item_record_bytes({.customer_rec = 5, .ticket = "D78", .date = date, .type = "L",
                                        .truck = "1 ", .price_per_gal = f(0.95), .gallons = 1000,
                                        .load_product = "DL"}));
  EXPECT_EQ(item(3), item_record_bytes({.customer_rec = 0, .ticket = "K77", .date = date, .type = "L",
                                        .truck = "1 ", .price_per_gal = 2, .gallons = 10, .load_product = "KL"}));
  EXPECT_EQ(items_in_file(), 3);
  EXPECT_EQ(item::customer_rec.get(item(4)), 8);
  EXPECT_EQ(item_header::next_item.get(header()), 5);
  // The link file is compared up to record 5, customer 4's own, since the delivery to customer 7
  // rightly changes record 8.
  EXPECT_EQ(master(CustomerNo{4}) + annex_of(4) + data.file_bytes(arolink_file_name).substr(0, 5 * 512),
            before.substr(0, 256 + 128 + 5 * 512));
  EXPECT_EQ(item_header::last_cost_kero.get(header()), 2);
  EXPECT_EQ(item_header::last_cost_diesel.get(header()), f(0.95));
}

// A load's cost is remembered by the load's own posting: a run that ends after it keeps it.
TEST_F(Paypost, ALoadRemembersItsCostWhenPosted) {
  ledger.vendor(4, "NORTHEAST TERMINAL");
  const double kero_before = item_header::last_cost_kero.get(header());
  // Cost 2 has been typed but the amount is still open, so the header must keep the old cost.
  auto r = run(page + "L77" + enter + "4" + enter + "K" + enter + "10" + enter + over("2"));
  ASSERT_TRUE(r.keys_ran_out());
  EXPECT_EQ(item_header::last_cost_kero.get(header()), kero_before);  // keyed, not posted
  r = run(page + "L77" + enter + "4" + enter + "K" + enter + "10" + enter + over("2") + over("20"));
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  EXPECT_EQ(items_in_file(), 1);
  EXPECT_EQ(item_header::last_cost_kero.get(header()), 2);
}

TEST_F(Paypost, EscInTheLoadWritesNothing) {
  ledger.vendor(4, "NORTHEAST TERMINAL");
  auto r = run(page + "L78" + enter + "4" + enter + "D" + enter + "{Esc}");
  // The payables file does not even exist yet, so Esc came before anything was opened for writing
  // there.
  EXPECT_FALSE(data.file_exists(pyopen_file_name));
  EXPECT_EQ(items_in_file(), 0);
  EXPECT_NE(r.screen_text(23).find("enter ENTRY DATE"), std::string::npos) << r.screen();
}

// ---------------------------------------------------------------- quick add

TEST_F(Paypost, QuickAddFilesTheNewCustomerAndPostsToIt) {
  customer(57, smith);
  const std::string add = "ADD" + enter + "JONES MARY" + enter + "9 ELM ST" + enter + "SPRINGFIELD" + enter + "MA" +
                          enter + "01101" + enter + "555-0101" + enter + "2%" + enter + "10" + enter;
  // After the add, Enter takes nothing received and N drops the line. The customer stays on file,
  // as the add is written when its last field is taken and does not wait for the line.
  auto r = run(page + "P" + enter + add + enter + "N" + enter);
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  // Starting from an empty record makes the comparison cover the fields that the quick add does
  // not ask for. The phone is stored as the customer's id.
  std::string expected = new_customer_record();
  customer::client_name.set(expected, "JONES MARY");
  customer::address_1.set(expected, "9 ELM ST");
  customer::city_line.set(expected, "SPRINGFIELD");
  customer::state.set(expected, "MA");
  customer::zip.set(expected, "01101");
  customer::customer_id.set(expected, "555-0101");
  EXPECT_EQ(master(CustomerNo{58}), expected);
  // The open balance is eight NULs, not a new annex record's spaces.
  const Annex added{.open_balance = std::string(8, '\0'), .discount_terms = "2%", .discount_days = "10"};
  EXPECT_EQ(annex_of(58), encode(added));
  // Eight NULs must read as zero, because the first posting adds to this balance.
  EXPECT_EQ(text_to_number(annex::open_balance.get(annex_of(58))), 0);
  // Customer 58 took record 59, so the next free record is 60.
  EXPECT_EQ(customer::header_next_record.get(data.record(customer_file_name, customer::record_length, 1)),
            60);
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 59), std::string(512, ' '));
  EXPECT_EQ(r.screen_row(25).substr(1, 7), std::string(7, ' '));
  // Filed by name, address and phone: the next run finds it by each.
  for (const std::string& answer : {std::string("JON"), std::string("*9 EL"), std::string("555-0101")}) {
    // Enter takes the customer found and the keys end there; nothing is posted, so the payment
    // below is still item 2.
    auto found = run(page + "P" + enter + answer + enter + enter);
    EXPECT_TRUE(found.shows("JONES MARY")) << answer << "\n" << found.screen();
  }
  // Posting to the new customer.
  run(page + "P" + enter + "58" + enter + over("12", 7) + enter + enter);
  // Nothing was owed, so a payment of 12 leaves a credit of 12, shown with its minus sign.
  EXPECT_EQ(balance(58), "     -12");
  EXPECT_EQ(slots(58), std::vector<int>{2});
}

// Esc on the empty name, or in a later field, leaves the add: nothing is written and the
// customer is asked again, on the same line.
TEST_F(Paypost, EscInTheQuickAddWritesNothingAndAsksTheCustomerAgain) {
  customer(57, smith);
  // The two index files are watched too: a name or phone filed there without its customer would be
  // found by a search.
  const std::vector<std::string> files = {customer_file_name, annex_file_name, arolink_file_name,
                                          custid_file_name, cusname_file_name};
  int posted = 0;
  for (const std::string& typed : {std::string("{Esc}"), "JONES" + enter + "9 ELM ST" + enter + "{Esc}",
                                   "JONES" + enter + "9 ELM" + enter + "X" + enter + "MA" + enter + "1" + enter +
                                       "555" + enter + "2%" + enter + "{Esc}"}) {
    std::vector<std::string> before;
    // Read afresh for each case, as the payment posted at the end of the case before has changed
    // the annex and the links.
    for (const std::string& name : files) before.push_back(data.file_bytes(name));
    auto r = run(page + "P" + enter + "ADD" + enter + typed);
    ASSERT_TRUE(r.keys_ran_out()) << typed;
    EXPECT_NE(r.screen_text(23).find("Enter Customer #"), std::string::npos) << typed << "\n" << r.screen();
    EXPECT_EQ(r.screen_row(25).substr(1, 7), std::string(7, ' ')) << typed;
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(data.file_bytes(files[i]), before[i]) << files[i];
    // The line goes on with a customer named at the prompt.
    r = run(page + "P" + enter + "ADD" + enter + typed + "57" + enter + over("5", 7) + enter + enter);
    ++posted;
    EXPECT_EQ(items_in_file(), posted) << typed;
    // Each round adds one item after the header, so this round's payment is in record posted + 1.
    EXPECT_EQ(item::customer_rec.get(item(posted + 1)), 58);
  }
}

TEST_F(Paypost, ASearchThatFindsNobodySaysSoUntilAKeyAndAsksAgain) {
  customer(57, smith);
  auto r = run(page + "P" + enter + "NOBODY" + enter);
  ASSERT_TRUE(r.keys_ran_out());
  // By the time the keys run out the message is gone and the customer is being asked again, so it
  // has to be looked for on the screen as it was during the hold.
  EXPECT_TRUE(r.showed_while_held("NO CUSTOMER FOUND FOR NOBODY"));
  r = run(page + "P" + enter + "*NOWHERE" + enter);
  EXPECT_TRUE(r.showed_while_held("NO CUSTOMER FOUND FOR *NOWHERE"));
  EXPECT_NE(r.screen_text(23).find("Enter Customer #"), std::string::npos) << r.screen();
  EXPECT_FALSE(r.shows("NO CUSTOMER FOUND"));
  // 57 is typed right after the hold and must arrive whole: record 58 is customer 57, so neither
  // digit was lost in clearing the message.
  r = run(page + "P" + enter + "NOBODY" + enter + "57" + enter + over("5", 7) + enter + enter);
  EXPECT_EQ(item::customer_rec.get(item(2)), 58);
}

}  // namespace
}  // namespace fd
