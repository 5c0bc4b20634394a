#include "programs/CLNTEDIT/clntedit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cp437.h"
#include "records/customer.h"
#include "records/links.h"
#include "records/open_items.h"
#include "records/tables.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "testing/screen_cells.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;
using testing::RecordNo;
using testing::RunResult;
using testing::same_cells;
using testing::screen_cells;

// Also serves for the address link, which is filed in the Name layout. With thirty tildes and
// record 0 it builds the sentinel that stands last in such a link after a removal.
std::string name_entry(const std::string& key, int rec) {
  return link_entry(LinkKind::Name, key, rec);
}

class Clntedit : public ::testing::Test {
 protected:
  void SetUp() override { data.control(); }
  std::string master(testing::RecordNo r) const { return data.master(r); }
  std::string annex(testing::RecordNo r) const { return data.annex(r); }
  // Two customers, each filed in the name, ID and address links.
  void two_customers() {
    CustomerSpec a;
    a.name = "ADAMS";
    a.address_1 = "4 ELM ST";
    a.customer_id = "555-1234";
    CustomerSpec b;
    b.name = "BAKER";
    b.address_1 = "9 OAK ST";
    b.customer_id = "12";
    data.customer(1, a);
    data.customer(2, b);
    Ledger ledger(data);
    ledger.name_link({{"ADAMS", 2}, {"BAKER", 3}});
    ledger.id_link({{"555-1234", 2}, {"12", 3}});
    ledger.address_link({{"4 ELM ST", 2}, {"9 OAK ST", 3}});
  }
  Fixture data;
};

// A search that finds nobody says so until the next key, then asks for the customer again.
TEST_F(Clntedit, ASearchThatFindsNobodySaysSo) {
  two_customers();
  for (const std::string answer : {"JONES", "*NOWHERE"}) {
    auto r = data.run(clntedit_main, "1{Enter}" + answer + "{Enter}");
    ASSERT_TRUE(r.keys_ran_out()) << answer;
    EXPECT_TRUE(r.showed_while_held("NO CUSTOMER FOUND FOR " + answer)) << r.screen();
    r = data.run(clntedit_main, "1{Enter}" + answer + "{Enter}END{Enter}0{Enter}");
    EXPECT_EQ(r.chained_to(), "HUBMENU") << answer << "\n" << r.screen();
  }
}

// The date items take a real date MM/DD/YY or a blank for none; anything else is asked
// again under its message.
TEST_F(Clntedit, DateItemsAreRealDatesOrBlank) {
  two_customers();
  struct Case {
    const char* item;
    int row, col;
  };
  for (const Case& c : {Case{"10", 7, 72}, Case{"18", 18, 5}, Case{"20", 18, 33}})
    for (const char* bad : {"02/30/26", "ab      ", "00/00/00", "1/5     "}) {
      auto r =
          data.run(clntedit_main, std::string("1{Enter}#1{Enter}") + c.item + "{Enter}" + bad + "{Enter}");
      EXPECT_TRUE(r.keys_ran_out());
      EXPECT_NE(r.screen_text(23).find("INVALID"), std::string::npos) << c.item << " " << bad << "\n"
                                                                      << r.screen();
      EXPECT_EQ(r.screen_row(c.row).substr(static_cast<std::size_t>(c.col - 1), 8), bad) << c.item;
    }
  data.run(clntedit_main,
           "1{Enter}#1{Enter}18{Enter}02/30/26{Enter}030126  {Enter}20{Enter}1-5-26  {Enter}10{Enter}" +
               std::string(8, ' ') + "{Enter}0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(customer::last_delivery.get(master(RecordNo{2})), "03/01/26");
  EXPECT_EQ(customer::last_paid.get(master(RecordNo{2})), "01/05/26");
  EXPECT_EQ(annex::contract_expiry.get(annex(RecordNo{2})), std::string(8, ' '));
}

TEST_F(Clntedit, AddingIntoAnEmptyFileWritesEveryFileAndTheLinks) {
  data.write_file(customer_file_name, "");
  auto run = data.run(clntedit_main, "1{Enter}ADD{Enter}SMITH{Enter}1 MAIN ST{Enter}{Enter}@0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  std::string expected = new_customer_record();
  customer::client_name.set(expected, "SMITH");
  customer::address_1.set(expected, "1 MAIN ST");
  EXPECT_EQ(master(RecordNo{1}), customer_header_record(3));
  EXPECT_EQ(master(RecordNo{2}), expected);
  EXPECT_EQ(data.file_bytes(customer_file_name).size(), 512u);
  EXPECT_EQ(annex(RecordNo{2}), new_annex_record());
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 2), empty_link_record());
  EXPECT_EQ(data.file_bytes(cusname_file_name), link_header(LinkKind::Name, 3) + name_entry("SMITH", 2));
  EXPECT_EQ(data.file_bytes(cusaddr_file_name), link_header(LinkKind::Name, 3) + name_entry("1 MAIN ST", 2));
  EXPECT_EQ(data.file_bytes(custid_file_name),
            link_header(LinkKind::Id, 3) + link_entry(LinkKind::Id, std::string(12, '\0'), 2));
}

// With a data drive, the customer files and their links live there; the new customer's
// item link record goes to AROLINK.QZD in the current directory, where every program that
// posts or reads items keeps it.
TEST_F(Clntedit, AddingUnderADataDriveKeepsTheItemLinksHere) {
  std::filesystem::create_directory(data.path("data"));
  data.drives['B'] = data.path("data");
  // The control data must name drive B as well as the fixture mapping it to a directory; the
  // customer files are then opened through that prefix.
  data.control({.drive = 'B'});
  data.write_file("data/CUSTOMER.QZD", "");
  auto run = data.run(clntedit_main, "1{Enter}ADD{Enter}SMITH{Enter}@0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(data.record("data/CUSTOMER.QZD", customer::record_length, 1), customer_header_record(3));
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 2), empty_link_record());
  EXPECT_FALSE(data.file_exists("data/AROLINK.QZD"));
  EXPECT_TRUE(data.file_exists("data/CUSNAME.QZD"));
}

// A new data set is started only when asked: a run in the wrong directory, or with the
// data drive unmapped, creates nothing.
TEST_F(Clntedit, NoCustomerFileIsCreatedOnlyWhenAsked) {
  auto run = data.run(clntedit_main, "1{Enter}N{Enter}0{Enter}");
  EXPECT_FALSE(data.file_exists(customer_file_name));
  EXPECT_EQ(run.chained_to(), "HUBMENU");
  run = data.run(clntedit_main, "1{Enter}");
  EXPECT_TRUE(run.shows("*** NO CUSTOMER FILE IN")) << run.screen();
  EXPECT_TRUE(run.shows("START A NEW CUSTOMER FILE (Y/N)")) << run.screen();
  run = data.run(clntedit_main, "1{Enter}Y{Enter}ADD{Enter}SMITH{Enter}@0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(master(RecordNo{1}), customer_header_record(3));
  EXPECT_EQ(used_part(customer::client_name.get(master(RecordNo{2}))), "SMITH");
  EXPECT_EQ(data.file_bytes(annex_file_name).size(), 2u * 128);
}

// An addition is written when it is saved: given up with Esc, or cut short by keys that
// run out (a lost terminal), it leaves every file byte for byte as it was.
TEST_F(Clntedit, AbandonedAdditionLeavesNothingBehind) {
  two_customers();
  data.write_record(arolink_file_name, item_link::record_length, 3, empty_link_record());
  const char* files[] = {customer_file_name, annex_file_name,  arolink_file_name,
                         cusname_file_name,  custid_file_name, cusaddr_file_name};
  std::vector<std::string> before;
  for (const char* f : files) before.push_back(data.file_bytes(f));
  for (const char* keys :
       {"1{Enter}ADD{Enter}CARTER{Enter}1 ASH RD{Enter}{Enter}{Enter}{Esc}END{Enter}0{Enter}",
        "1{Enter}ADD{Enter}CARTER{Enter}@",
        "1{Enter}ADD{Enter}CARTER{Enter}1 ASH RD{Enter}{Enter}{Enter}{Enter}{Enter}555-0000{Enter}"}) {
    data.run(clntedit_main, keys);
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(data.file_bytes(files[i]), before[i]) << files[i] << " after " << keys;
  }
  // The next addition takes the number the abandoned one showed.
  auto run =
      data.run(clntedit_main, "1{Enter}ADD{Enter}{Esc}ADD{Enter}DOYLE{Enter}@0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(data.file_bytes(customer_file_name).size(), 4u * 256);
  EXPECT_EQ(master(RecordNo{1}), customer_header_record(5));
  EXPECT_EQ(used_part(customer::client_name.get(master(RecordNo{4}))), "DOYLE");
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 4), empty_link_record());
  EXPECT_EQ(data.file_bytes(cusname_file_name), link_header(LinkKind::Name, 5) + name_entry("ADAMS", 2) +
                                                    name_entry("BAKER", 3) + name_entry("DOYLE", 4));
}

TEST_F(Clntedit, NameChangeLeavesOneEntryAndSparesNamesakes) {
  two_customers();
  CustomerSpec c;
  c.name = "ADAMS";
  data.customer(3, c);
  Ledger(data).name_link({{"ADAMS", 2}, {"ADAMS", 4}, {"BAKER", 3}});
  // Customer 3 (record 4) renamed; the ID search runs first, so "#" is used.
  data.run(clntedit_main, "1{Enter}#3{Enter}1{Enter}ZEBRA{Enter}0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(data.file_bytes(cusname_file_name), link_header(LinkKind::Name, 6) + name_entry("ADAMS", 2) +
                                                    name_entry("BAKER", 3) + name_entry("ZEBRA", 4) +
                                                    name_entry(std::string(30, '~'), 0));
  EXPECT_EQ(used_part(customer::client_name.get(master(RecordNo{4}))), "ZEBRA");
}

// The links follow a change when it is saved, not before: Esc, or keys that run out
// before saving, leave master and link files byte for byte as they were.
TEST_F(Clntedit, LinksChangeOnlyWhenTheCustomerIsSaved) {
  two_customers();
  const char* files[] = {customer_file_name, cusname_file_name, custid_file_name, cusaddr_file_name};
  std::vector<std::string> before;
  for (const char* f : files) before.push_back(data.file_bytes(f));
  const std::string edits = "1{Enter}#1{Enter}1{Enter}ZORRO{Enter}7{Enter}999{Enter}2{Enter}1 NEW RD{Enter}";
  for (const std::string end : {"{Esc}END{Enter}0{Enter}", "", "{Ctrl+A}{Enter}", "{Ctrl+L}{Enter}"}) {
    auto run = data.run(clntedit_main, edits + end);
    for (std::size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(data.file_bytes(files[i]), before[i]) << files[i] << " after " << end << "\n" << run.screen();
  }
  auto run = data.run(clntedit_main, edits + "0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(used_part(customer::client_name.get(master(RecordNo{2}))), "ZORRO");
  EXPECT_EQ(data.file_bytes(cusname_file_name), link_header(LinkKind::Name, 5) + name_entry("BAKER", 3) +
                                                    name_entry("ZORRO", 2) +
                                                    name_entry(std::string(30, '~'), 0));
  EXPECT_EQ(data.file_bytes(custid_file_name), link_header(LinkKind::Id, 4) +
                                                   link_entry(LinkKind::Id, "12", 3) +
                                                   link_entry(LinkKind::Id, "999-1234", 2));  // typed over
  EXPECT_EQ(data.file_bytes(cusaddr_file_name), link_header(LinkKind::Name, 5) + name_entry("1 NEW RD", 2) +
                                                    name_entry("9 OAK ST", 3) +
                                                    name_entry(std::string(30, '~'), 0));
  // Saved unchanged, a customer's links are not written at all.
  before.clear();
  for (const char* f : files) before.push_back(data.file_bytes(f));
  data.run(clntedit_main, "1{Enter}#1{Enter}1{Enter}{Enter}7{Enter}{Enter}0{Enter}END{Enter}0{Enter}");
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(data.file_bytes(files[i]), before[i]) << files[i];
}

// An ID above "~" in the code page, then another customer's ID changed: every customer
// keeps its entry in CUSTID.QZD and is found by it.
TEST_F(Clntedit, AnIdAboveTildeSurvivesAnotherIdChange) {
  two_customers();
  CustomerSpec c;
  c.name = "CARTER";
  c.customer_id = "555-7777";
  data.customer(3, c);
  Ledger(data).id_link({{"12", 3}, {"555-1234", 2}, {"555-7777", 4}});
  data.run(
      clntedit_main,
      "1{Enter}#2{Enter}7{Enter}Ñ1{Enter}0{Enter}#3{Enter}7{Enter}555-8888{Enter}0{Enter}END{Enter}0{Enter}");
  for (auto [id, row1] :
       {std::pair{"Ñ1", "CUSTOMER    2"}, {"555-8888", "CUSTOMER    3"}, {"555-1234", "CUSTOMER    1"}}) {
    auto run = data.run(clntedit_main, std::string("1{Enter}") + id + "{Enter}");
    EXPECT_EQ(run.screen_text(1).substr(0, 13), row1) << id << "\n" << run.screen();
  }
}

TEST_F(Clntedit, IdAndAddressLinksFollowAChange) {
  two_customers();
  // The address rebuild keeps 10 characters: that short entry is the one replaced.
  Ledger(data).link_file_as_is(cusaddr_file_name, LinkKind::Name, {{"4 ELM ST", 2}, {"9 OAK STRE", 3}});
  CustomerSpec b;
  b.name = "BAKER";
  b.address_1 = "9 OAK STREET";
  b.customer_id = "12";
  data.customer(2, b);
  // BAK is a partial name, and the second Enter accepts the customer found. The two blanks after 1
  // ASH LANE cover the end of the twelve-character address already in the field.
  data.run(clntedit_main, "1{Enter}BAK{Enter}{Enter}2{Enter}1 ASH LANE  {Enter}7{Enter}777{Enter}0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(data.file_bytes(cusaddr_file_name), link_header(LinkKind::Name, 5) + name_entry("1 ASH LANE", 3) +
                                                    name_entry("4 ELM ST", 2) + name_entry(std::string(30, '~'), 0));
  // Here a removal leaves no sentinel: taking out 12 and filing 777 brings the header back to 4,
  // the record after two entries.
  EXPECT_EQ(data.file_bytes(custid_file_name), link_header(LinkKind::Id, 4) + link_entry(LinkKind::Id, "555-1234", 2) +
                                                   link_entry(LinkKind::Id, "777", 3));  // the ID link trusts its header
}

TEST_F(Clntedit, AnswersAtTheCustomerPrompt) {
  two_customers();
  struct Case {
    const char* keys;
    const char* row1;
  } cases[] = {
      {"#2{Enter}", "CUSTOMER    2"},  // "#": the number, not the ID 12
      {"12{Enter}", "CUSTOMER    2"},  // ID 12 is customer 2
      {"555-1234{Enter}", "CUSTOMER    1"},   {"*9 OAK{Enter}{Enter}", "CUSTOMER    2"},
      {"BAK{Enter}{Enter}", "CUSTOMER    2"}, {"{PgUp}", "CUSTOMER    1"},
  };
  for (const Case& c : cases) {
    auto run = data.run(clntedit_main, std::string("1{Enter}") + c.keys);
    EXPECT_EQ(run.screen_text(1).substr(0, 13), c.row1) << c.keys << "\n" << run.screen();
  }
  auto run = data.run(clntedit_main, "1{Enter}#2{Enter}");
  EXPECT_EQ(run.screen_row(3).substr(13, 5), "BAKER");
  // A blank answer and an unknown name ask again, and nothing is added.
  const std::size_t size = data.file_bytes(customer_file_name).size();
  run = data.run(clntedit_main, "1{Enter}{Enter}NOBODY{Enter}{Esc}");
  EXPECT_TRUE(run.shows("ENTER #, CUSTOMER ID, NAME, *ADDRESS or (ADD or END)"));
  EXPECT_EQ(data.file_bytes(customer_file_name).size(), size);
}

// A number past the last customer names nobody: it is refused in place of the prompt,
// and nothing is shown, added or written.
TEST_F(Clntedit, NumbersPastTheFileAreRefused) {
  two_customers();
  Ledger(data).id_link({{"12", 3}, {"555-1234", 2}, {"555-9999", 9}});  // a stale entry
  const std::string files = data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name);
  struct Case {
    const char* keys;
    const char* refusal;
  } cases[] = {
      {"50{Enter}", "*** NO CUSTOMER 50 IN THE FILE - TRY AGAIN"},
      {"#3{Enter}", "*** NO CUSTOMER 3 IN THE FILE - TRY AGAIN"},
      {"#2{Enter}0{Enter}{PgDn}", "*** NO CUSTOMER 3 IN THE FILE - TRY AGAIN"},  // Page Down on the last
      {"LIMIT{Enter}100{Enter}#50{Enter}", "*** NO CUSTOMER 50 IN THE FILE - TRY AGAIN"},
      // The stale entry names no one: the answer is read as a number, like any unknown ID.
      {"555-9999{Enter}", "*** NO CUSTOMER 555 IN THE FILE - TRY AGAIN"},
  };
  for (const Case& c : cases) {
    auto run = data.run(clntedit_main, std::string("1{Enter}") + c.keys);
    // In place of the prompt, before its field at column 57.
    EXPECT_EQ(run.screen_row(23).substr(2, 54), fit(c.refusal, 54)) << c.keys << "\n" << run.screen();
    EXPECT_EQ(run.screen_text(1).substr(0, 13), "CUSTOMER     ") << c.keys;
    EXPECT_GE(run.beeps, 1) << c.keys;
    EXPECT_EQ(data.file_bytes(customer_file_name).substr(256) + data.file_bytes(annex_file_name),
              files.substr(256))
        << c.keys;
    // The prompt takes the next answer as usual.
    run = data.run(clntedit_main, std::string("1{Enter}") + c.keys + "#1{Enter}");
    EXPECT_EQ(run.screen_text(1).substr(0, 13), "CUSTOMER    1") << c.keys;
  }
}

// Customer numbers stop at 9999: with customer 9999 in the file ADD is refused.
TEST_F(Clntedit, TheTenThousandthCustomerIsRefused) {
  CustomerSpec last;
  last.name = "LAST";
  data.customer(9999, last);
  const std::size_t size = data.file_bytes(customer_file_name).size();
  auto run = data.run(clntedit_main, "1{Enter}ADD{Enter}");
  EXPECT_TRUE(run.shows("*** THE FILE HOLDS 9999 CUSTOMERS - NO MORE FIT")) << run.screen();
  EXPECT_TRUE(run.keys_ran_out());
  EXPECT_EQ(data.file_bytes(customer_file_name).size(), size);
  run = data.run(clntedit_main, "1{Enter}#9999{Enter}");
  EXPECT_EQ(run.screen_text(1).substr(0, 13), "CUSTOMER 9999") << run.screen();
}

TEST_F(Clntedit, UpOnItemSevenEditsTheNameThenGoesOnWithItemEight) {
  data.write_file(customer_file_name, "");
  auto run = data.run(clntedit_main, "1{Enter}ADD{Enter}N{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Up}M{Enter}X");
  EXPECT_EQ(run.screen_row(5).substr(57, 1), "X") << run.screen();
  EXPECT_EQ(run.screen_row(3).substr(13, 2), "M ");
}

TEST_F(Clntedit, OutOfRangeValuesShowAndSaveAsZero) {
  CustomerSpec c;
  c.name = "ODD";
  c.tank_size = 200;
  c.reserve = 300;
  c.k_factor = 51;
  c.budget_limit = 4000.5;
  c.discount_terms = "0";
  data.customer(1, c);
  std::string r = master(RecordNo{2});
  r.replace(144, 2, "  ");  // bill-to of two spaces reads 8224
  data.write_record(customer_file_name, customer::record_length, 2, r);
  data.run(clntedit_main, "1{Enter}#1{Enter}0{Enter}END{Enter}0{Enter}");
  const std::string m = master(RecordNo{2});
  EXPECT_EQ(customer::reserve.get(m), 0);
  EXPECT_EQ(customer::tank_size.get(m), 200);
  EXPECT_EQ(customer::k_factor.get(m), 0);
  EXPECT_EQ(customer::budget_limit.get(m), 0);
  EXPECT_EQ(customer::bill_to.get(m), 0);
  EXPECT_EQ(annex::discount_terms.get(annex(RecordNo{2})), "      ");
}

TEST_F(Clntedit, ItemsStoreTheirValues) {
  CustomerSpec c;
  c.name = "ODD";
  data.customer(1, c);
  data.run(clntedit_main,
           "1{Enter}#1{Enter}13{Enter}275{Enter}100{Enter}9{Enter}4.5{Enter}17{Enter}NY{Enter}1{Enter}"
           "15{Enter}99999{Enter}22{Enter}2%{Enter}0{Enter}END{Enter}0{Enter}");
  const std::string m = master(RecordNo{2});
  EXPECT_EQ(customer::tank_size.get(m), 275);
  EXPECT_EQ(customer::reserve.get(m), 100);
  EXPECT_FLOAT_EQ(static_cast<float>(customer::k_factor.get(m)), 4.5f);
  EXPECT_EQ(customer::tax_state.get(m), "NY");
  EXPECT_EQ(customer::bill_to.get(m), 1);
  EXPECT_EQ(customer::delivery_days.get(m), 999);  // the field holds three digits
  EXPECT_EQ(annex::discount_terms.get(annex(RecordNo{2})), "2%    ");
  // A bill-to beyond an int16 leaves the field as it was.
  data.run(clntedit_main, "1{Enter}#1{Enter}17{Enter}{Enter}40000{Enter}0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(customer::bill_to.get(master(RecordNo{2})), 1);
}

// A figure typed over a number item replaces it; the tail of the old one stays nowhere.
TEST_F(Clntedit, TypedNumbersReplaceTheItemsShown) {
  CustomerSpec c;
  c.name = "ODD";
  c.tank_size = 1000;
  c.reserve = 200;
  c.k_factor = 12.5;
  c.discount_days = "30";
  data.customer(1, c);
  data.run(clntedit_main,
           "1{Enter}#1{Enter}13{Enter}275{Enter}50{Enter}9{Enter}4{Enter}23{Enter}5{Enter}0{Enter}END{Enter}"
           "0{Enter}");
  const std::string m = master(RecordNo{2});
  EXPECT_EQ(customer::tank_size.get(m), 275);
  EXPECT_EQ(customer::reserve.get(m), 50);
  EXPECT_FLOAT_EQ(static_cast<float>(customer::k_factor.get(m)), 4);
  EXPECT_EQ(annex::discount_days.get(annex(RecordNo{2})), "5 ");
}

TEST_F(Clntedit, HotKeysKeepTheCustomerOnScreenAndReopenTheField) {
  two_customers();
  int order_record = -1;
  std::string order_saw, file_held;
  data.pop_ups.order = [&](Context&, const CustomerOnForm* form) {
    order_record = form ? form->record : 0;
    order_saw = form ? used_part(customer::client_name.get(form->master)) : "";
    file_held = data.record(customer_file_name, customer::record_length, 2).substr(26, 5);
  };
  // Name changed, then Ctrl+A's list and Ctrl+O's pop-up before saving: the pop-up is
  // handed the form's record, the file is not written.
  auto run = data.run(clntedit_main, "1{Enter}#1{Enter}1{Enter}ZORRO{Enter}{Ctrl+A}{Enter}{Ctrl+O}4");
  EXPECT_EQ(order_record, 2);
  EXPECT_EQ(order_saw, "ZORRO");
  EXPECT_EQ(file_held, "ADAMS");
  EXPECT_EQ(master(RecordNo{2}).substr(26, 5), "ADAMS");             // not saved yet
  EXPECT_EQ(run.screen_row(23).substr(73, 1), "4") << run.screen();  // the item prompt again
  EXPECT_EQ(run.screen_row(3).substr(13, 5), "ZORRO");
  // The lists show the unsaved name, where the name link files the customer until it is saved.
  auto list = data.run(clntedit_main, "1{Enter}#1{Enter}1{Enter}ZORRO{Enter}{Ctrl+A}");
  EXPECT_EQ(list.screen_row(4).substr(9, 13), std::string(" ║    1 ZORRO"_cp437)) << list.screen();
  EXPECT_EQ(list.screen_row(5).substr(9, 13), std::string(" ║    2 BAKER"_cp437));
  list = data.run(clntedit_main, "1{Enter}#1{Enter}1{Enter}ZORRO{Enter}{Ctrl+N}");
  EXPECT_EQ(list.screen_row(4).substr(9, 13), std::string(" ║    1 ZORRO"_cp437));
  // No customer of the file on the form (the prompt, an addition): the pop-up gets none.
  for (const char* keys :
       {"1{Enter}{Ctrl+O}", "1{Enter}#1{Enter}0{Enter}{Ctrl+O}", "1{Enter}ADD{Enter}X{Enter}{Ctrl+O}"}) {
    order_record = -1;
    data.run(clntedit_main, keys);
    EXPECT_EQ(order_record, 0) << keys;
  }
  // After the order Esc still drops the change, and 0 still saves it.
  data.pop_ups.order = [](Context&, const CustomerOnForm*) {};
  data.run(clntedit_main, "1{Enter}#1{Enter}1{Enter}ZORRO{Enter}{Ctrl+O}{Esc}END{Enter}0{Enter}");
  EXPECT_EQ(used_part(customer::client_name.get(master(RecordNo{2}))), "ADAMS");
  data.run(clntedit_main, "1{Enter}#1{Enter}1{Enter}ZORRO{Enter}{Ctrl+O}0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(used_part(customer::client_name.get(master(RecordNo{2}))), "ZORRO");
}

// Another terminal writes the customer while it is on the form (here from the order
// pop-up, standing in for it): a posting's dates and balance, a clerk's comment. Saving
// asks; Y saves the form over it but keeps the dates and the balance the posting wrote,
// N leaves the file as the other terminal left it.
TEST_F(Clntedit, ACustomerChangedOnAnotherTerminalIsAskedAboutAndKeepsWhatPostingsWrote) {
  for (bool save_mine : {true, false}) {
    SCOPED_TRACE(save_mine ? "Y" : "N");
    two_customers();
    data.pop_ups.order = [&](Context&, const CustomerOnForm*) {
      std::string m = master(RecordNo{2});
      customer::last_delivery.set(m, "01/14/91");
      customer::comments.set(m, "THEIRS");
      data.write_record(customer_file_name, customer::record_length, 2, m);
      std::string a = annex(RecordNo{2});
      annex::open_balance.set(a, "  123.45");
      data.write_record(annex_file_name, annex::record_length, 2, a);
    };
    auto run = data.run(clntedit_main, std::string("1{Enter}#1{Enter}12{Enter}MINE{Enter}22{Enter}3%{Enter}"
                                                   "{Ctrl+O}0{Enter}") +
                                           (save_mine ? "Y" : "N") + "{Enter}END{Enter}0{Enter}");
    EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
    const std::string m = master(RecordNo{2}), a = annex(RecordNo{2});
    EXPECT_EQ(used_part(customer::comments.get(m)), save_mine ? "MINE" : "THEIRS");
    EXPECT_EQ(used_part(annex::discount_terms.get(a)), save_mine ? "3%" : "");
    EXPECT_EQ(customer::last_delivery.get(m), "01/14/91");
    EXPECT_EQ(annex::open_balance.get(a), "  123.45");
  }
  // Unchanged since it was shown: saved without a question.
  data.pop_ups.order = [](Context&, const CustomerOnForm*) {};
  auto run =
      data.run(clntedit_main, "1{Enter}#1{Enter}12{Enter}OTHERS{Enter}{Ctrl+O}0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(used_part(customer::comments.get(master(RecordNo{2}))), "OTHERS");
}

// Each hot key over each kind of field: the field comes back with the screen exactly as
// it was, hint and typed text included, and takes the next key.
TEST_F(Clntedit, HotKeysFromEveryFieldGiveItBack) {
  two_customers();
  struct Field {
    const char* name;
    const char* keys;
  } fields[] = {
      {"customer prompt", "1{Enter}"},
      {"item prompt", "1{Enter}#1{Enter}"},
      {"item 5 while adding", "1{Enter}ADD{Enter}CARTER{Enter}{Enter}{Enter}{Enter}"},
      {"bill-to part of item 17", "1{Enter}#2{Enter}17{Enter}NY{Enter}"},
      {"pick list", "1{Enter}A{Enter}"},
  };
  // Each run starts from the same files.
  std::vector<std::pair<const char*, std::string>> files;
  for (const char* name : {customer_file_name, annex_file_name, cusname_file_name, custid_file_name})
    files.push_back({name, data.file_bytes(name)});
  auto fresh_run = [&](const std::string& keys) {
    for (const auto& [name, bytes] : files) data.write_file(name, bytes);
    return data.run(clntedit_main, keys);
  };
  for (const Field& f : fields) {
    const auto before = fresh_run(f.keys);
    for (const char* hot : {"{Ctrl+A}{Enter}", "{Ctrl+N}{Enter}", "{Ctrl+L}{Enter}", "{Ctrl+O}{Esc}",
                            "{Ctrl+P}0{Enter}"}) {
      auto after = fresh_run(std::string(f.keys) + hot);
      ASSERT_TRUE(after.keys_ran_out()) << f.name << hot << "\n" << after.screen();
      EXPECT_TRUE(same_cells(screen_cells(after), screen_cells(before)))
          << f.name << " " << hot << "\n" << after.screen();
    }
  }
  // The bill-to part still takes its answer after the lists.
  fresh_run( "1{Enter}#2{Enter}17{Enter}NY{Enter}{Ctrl+N}{Enter}1{Enter}0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(customer::bill_to.get(master(RecordNo{3})), 1);
  EXPECT_EQ(customer::tax_state.get(master(RecordNo{3})), "NY");
}

TEST_F(Clntedit, ListViewerModes) {
  two_customers();
  auto run = data.run(clntedit_main, "1{Enter}{Ctrl+N}");
  EXPECT_EQ(run.screen_row(4).substr(9, 20), std::string(" ║    1 ADAMS"_cp437) + "       ") << run.screen();
  EXPECT_EQ(run.screen_row(5).substr(9, 13), std::string(" ║    2 BAKER"_cp437));
  run = data.run(clntedit_main, "1{Enter}{Ctrl+L}");
  // IDs sort as text, so 12 stands before 555-1234 and customer 2 heads this list.
  const std::string by_id = " ║    2 12           BAKER 9 OAK ST   "_cp437;
  EXPECT_EQ(run.screen_row(4).substr(9, by_id.size()), by_id);
  // The ID list and the help text give the prompt back; no help file says so.
  run = data.run(clntedit_main, "1{Enter}{Ctrl+L}{Enter}?");
  EXPECT_TRUE(run.shows("NO HELP")) << run.screen();
  EXPECT_TRUE(run.shows("ENTER #, CUSTOMER ID"));
}

// Ctrl+T orders only for a customer of the file on the form, and says what it did.
TEST_F(Clntedit, SchedulingTicketOnlyForACustomerShown) {
  two_customers();
  struct Case {
    const char* keys;
    const char* says;
  } refused[] = {
      {"1{Enter}{Ctrl+T}", "*** NO CUSTOMER ON THE FORM - NO TICKET WRITTEN"},
      {"1{Enter}#2{Enter}0{Enter}{Ctrl+T}",
       "*** NO CUSTOMER ON THE FORM - NO TICKET WRITTEN"},  // saved, form cleared
      {"1{Enter}#2{Enter}{Esc}{Ctrl+T}", "*** NO CUSTOMER ON THE FORM - NO TICKET WRITTEN"},
      {"1{Enter}ADD{Enter}CARTER{Enter}{Ctrl+T}", "*** SAVE THE NEW CUSTOMER FIRST - NO TICKET WRITTEN"},
      {"1{Enter}ADD{Enter}CARTER{Enter}{Esc}{Ctrl+T}", "*** NO CUSTOMER ON THE FORM - NO TICKET WRITTEN"},
  };
  for (const Case& c : refused) {
    auto run = data.run(clntedit_main, c.keys);
    EXPECT_TRUE(run.shows(c.says)) << c.keys << "\n" << run.screen();
    EXPECT_TRUE(run.keys_ran_out()) << c.keys;
    EXPECT_FALSE(data.file_exists(schedule_file_name)) << c.keys;
  }
  auto run = data.run(clntedit_main, "1{Enter}#2{Enter}{Ctrl+T}");
  EXPECT_EQ(run.screen_row(23).substr(2, 31), "SCHEDULING TICKET FOR 2 WRITTEN") << run.screen();
  const std::string r = data.record(schedule_file_name, 32, 2);
  EXPECT_EQ(r.substr(0, 2), std::string("\x03\x00", 2));
  EXPECT_EQ(r.substr(11, 4), "FILL");
}

// Row 25 names each hot key in reverse video, one plain column between labels.
TEST_F(Clntedit, RowTwentyFiveNamesTheHotKeys) {
  two_customers();
  auto run = data.run(clntedit_main, "1{Enter}#1{Enter}");
  const std::string labels =
      " ?-HELP   ^A-ALPHA LIST   ^N-# LIST   ^L-PHONE#   ^T-TICKET   ^O-ORDER   ^P-POP ";
  EXPECT_EQ(run.screen_row(25), labels) << run.screen();
  const std::string& attrs = run.attrs[25];
  for (std::size_t gap : {8u, 24u, 36u, 48u, 60u, 71u}) {
    EXPECT_EQ(attrs[gap], run.attrs[24][0]) << "column " << gap + 1;
    EXPECT_EQ(attrs[gap - 1], attrs[0]) << "column " << gap;
    EXPECT_NE(attrs[gap], attrs[0]) << "column " << gap + 1;
  }
  EXPECT_EQ(attrs[79], attrs[0]);
}

TEST_F(Clntedit, LimitSetsTheNextFreeRecord) {
  two_customers();
  data.run(clntedit_main, "1{Enter}LIMIT{Enter}9{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(master(RecordNo{1}), customer_header_record(9));
  // An addition given up, then a raised limit: the next addition follows the file's last
  // record, leaving no unwritten records between.
  data.run(clntedit_main, "1{Enter}ADD{Enter}{Esc}LIMIT{Enter}9{Enter}ADD{Enter}EVANS{Enter}@0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(data.file_bytes(customer_file_name).size(), 4u * 256);
  EXPECT_EQ(used_part(customer::client_name.get(master(RecordNo{4}))), "EVANS");
  EXPECT_EQ(master(RecordNo{1}), customer_header_record(5));
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

class Listing : public ::testing::Test {
 protected:
  void SetUp() override {
    data.control();
    // Eight customers are one more than a screen page holds, so a listing to the screen has to
    // pause before the last.
    for (int n = 1; n <= 8; ++n) {
      testing::CustomerSpec c;
      c.name = "CUST " + std::to_string(n);
      c.city = "TROY";
      c.state = "NY";
      c.zip = "12180";
      c.fuel_type = "OIL";
      c.comments = "GATE  LOCKED";
      data.customer(n, c);
    }
  }
  testing::Fixture data;
};

TEST_F(Listing, ScreenPausesAfterSevenCustomersOnlyForCapitalS) {
  auto run = data.run(clntedit_main, "2{Enter}S{Enter}N{Enter}");
  EXPECT_EQ(run.screen_text(1).substr(0, 12), "   1 CUST 1 ") << run.screen();
  EXPECT_EQ(run.screen_text(1).substr(53), "TROY NY 12180");
  // The comment is cut short before LOCKED, and the fuel type follows it.
  EXPECT_EQ(run.screen_text(2), std::string(42, ' ') + "GATE  OIL");  // ID, phone and type are blank
  // Three rows go to each customer: the seventh starts at 1 + 6 * 3 = 19 and the pause stands at
  // 22. With a small s the pause comes after the first customer, at row 4.
  EXPECT_EQ(run.screen_text(19).substr(0, 10), "   7 CUST ");
  EXPECT_EQ(run.screen_text(22), "Press any key to continue, Esc to EXIT");
  run = data.run(clntedit_main, "2{Enter}s{Enter}N{Enter}");
  EXPECT_EQ(run.screen_text(4), "Press any key to continue, Esc to EXIT") << run.screen();
}

TEST_F(Listing, EscAtAPauseGoesBackToTheMenuAtOnce) {
  auto run = data.run(clntedit_main, "2{Enter}S{Enter}N{Enter}{Esc}");
  EXPECT_TRUE(run.shows("ENTER SELECTION:")) << run.screen();
  EXPECT_FALSE(run.shows("CUST 8"));
  // The same script with a further 0 shows that the menu is really taking input after Esc and not
  // just drawn.
  run = data.run(clntedit_main, "2{Enter}S{Enter}N{Enter}{Esc}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
}

TEST_F(Listing, SortFileOrderSkipsTheHeaderAndRecordsPastTheEnd) {
  // The numbers are record numbers: 3 is customer 2, 1 is the header, 99 lies past the end and 2
  // is customer 1. The printout is therefore customer 2, then customer 1, and customers the sort
  // file does not name are left out.
  testing::Ledger(data).sort_file("BYCITY.SRT", {{3, "A"}, {1, "B"}, {99, "C"}, {2, "D"}});
  auto run = data.run(clntedit_main, "2{Enter}P{Enter}N{Enter}Y{Enter}BYCITY{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  const std::string& out = run.printer;
  EXPECT_EQ(out.substr(0, 3), " \r\n");
  EXPECT_EQ(out.substr(3, 12), "   2 CUST 2 ");
  const std::size_t second = out.find("   1 CUST 1 ");
  EXPECT_NE(second, std::string::npos);
  EXPECT_EQ(out.find("CUST 3"), std::string::npos);
  EXPECT_EQ(out.back(), '\f');  // the exact answer P ends with a form feed
}

// A sort file that is not there, or a name no file can have, is named in the message box;
// Enter goes back to the menu.
TEST_F(Listing, AMissingSortFileIsNamedAndTheMenuComesBack) {
  for (const char* name : {"NOSUCH", "NO/SUCH/DIR"}) {
    const std::string to_question = std::string("2{Enter}S{Enter}Y{Enter}") + name + "{Enter}";
    auto run = data.run(clntedit_main, to_question);
    EXPECT_TRUE(run.keys_ran_out()) << name << "\n" << run.screen();
    const std::string message = std::string("THE SORT FILE ") + name + ".SRT IS MISSING - Press ENTER ";
    EXPECT_EQ(run.screen_row(23).substr(2, message.size()), message) << run.screen();
    run = data.run(clntedit_main, to_question + "{Enter}0{Enter}");
    EXPECT_EQ(run.chained_to(), "HUBMENU") << name << "\n" << run.screen();
  }
}

TEST_F(Listing, LowerCasePrinterAnswerHasNoClosingFormFeedAndFaultsRetry) {
  // Makes one print attempt fail, so the listing has to get past it and still reach customer 8.
  data.printer_failures = 1;
  auto run = data.run(clntedit_main, "2{Enter}p{Enter}{Enter}{Enter}N{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(run.printer.substr(0, 1), "\f");
  EXPECT_NE(run.printer.back(), '\f');
  EXPECT_NE(run.printer.find("   8 CUST 8 "), std::string::npos);
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// The real pop-ups from the customer form: an order is taken and the form comes back
// exactly, with the interrupted field; the tools pop-up's shell round trip likewise.
TEST(ClnteditPopUps, OrderAndToolsGiveTheFormBackExactly) {
  testing::Fixture data;
  data.control();
  testing::CustomerSpec c;
  c.name = "ADAMS";
  data.customer(1, c);
  const std::string to_form = "1{Enter}#1{Enter}";
  auto plain = data.run(clntedit_main, to_form);
  auto order = data.run(clntedit_main, to_form + "{Ctrl+O}1{Enter}FILL{Enter}1.5{Enter}");
  auto tools = data.run(clntedit_main, to_form + "{Ctrl+P}5{Enter}0{Enter}");
  for (const auto* run : {&order, &tools})
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(run->screen_row(row), plain.screen_row(row)) << "row " << row << "\n" << run->screen();
      EXPECT_EQ(run->attrs[static_cast<std::size_t>(row)], plain.attrs[static_cast<std::size_t>(row)]) << row;
    }
  EXPECT_EQ(data.record(schedule_file_name, order::record_length, 2).substr(11, 4), "FILL");
  EXPECT_EQ(tools.children, std::vector<std::string>{"SHELL"}) << tools.screen();
  // An unsaved name is what the ticket shows; the run ending inside the pop-up leaves
  // the file holding the saved one.
  auto cut_short = data.run(clntedit_main, to_form + "1{Enter}ZORRO{Enter}{Ctrl+O}1{Enter}");
  EXPECT_TRUE(cut_short.keys_ran_out());
  EXPECT_EQ(cut_short.screen_row(5).substr(12, 5), "ZORRO") << cut_short.screen();
  EXPECT_EQ(used_part(customer::client_name.get(data.record(customer_file_name, customer::record_length, 2))),
            "ADAMS");
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

class ClnteditMore : public ::testing::Test {
 protected:
  void SetUp() override { data.control(); }
  std::string master(testing::RecordNo r) const { return data.master(r); }
  std::string annex(testing::RecordNo r) const { return data.annex(r); }
  Fixture data;
};

// The city takes its 28 characters while adding as while changing; the state's field
// keeps to its box.
TEST_F(ClnteditMore, CityAndStateFieldsAreAsWideAsWhatIsStored) {
  const std::string city = "NORTH TONAWANDA HEIGHTS EAST";
  ASSERT_EQ(city.size(), 28u);
  data.write_file(customer_file_name, "");
  auto run = data.run(clntedit_main, "1{Enter}ADD{Enter}N{Enter}{Enter}{Enter}" + city +
                                         "{Enter}NY{Enter}@0{Enter}END{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(customer::city.get(master(RecordNo{2})), city);
  EXPECT_EQ(customer::state.get(master(RecordNo{2})), "NY");
  for (const char* item : {"4", "5"}) {
    run = data.run(clntedit_main, std::string("1{Enter}#1{Enter}") + item + "{Enter}");
    EXPECT_EQ(run.screen_row(9).substr(13, 30), city + "  ") << run.screen();
    EXPECT_EQ(run.screen_row(9).substr(43, 1), "│"_cp437.view()) << item;
    EXPECT_EQ(run.screen_row(9).substr(57, 1), "│"_cp437.view()) << item << "\n" << run.screen();
  }
}

// A number shown with its leading blank is one column wider than the digits of its
// field: after a change the old value leaves no digit behind.
TEST_F(ClnteditMore, ChangedNumbersLeaveNoOldDigits) {
  CustomerSpec c;
  c.name = "ODD";
  c.tank_size = 5000;
  c.reserve = 1000;
  c.gl_account = 4010;
  data.customer(1, c);
  struct Case {
    const char* keys;
    int row, col;
    std::string shown;
  };
  for (const Case& k : {Case{"13{Enter}500 {Enter}{Enter}", 12, 64, " 500  "},
                        Case{"13{Enter}{Enter}50  {Enter}", 12, 75, " 50  "},
                        Case{"13{Enter}{Enter}50{Up}", 12, 75, " 1000"},  // back from the reserve part
                        Case{"19{Enter}401 {Enter}", 18, 17, " 401  "}}) {
    auto run = data.run(clntedit_main, std::string("1{Enter}#1{Enter}") + k.keys);
    EXPECT_EQ(run.screen_row(k.row).substr(static_cast<std::size_t>(k.col - 1), k.shown.size()), k.shown)
        << k.keys << "\n"
        << run.screen();
  }
}

// "?" in the pick list gives the customer prompt back with the answer being looked up.
TEST_F(ClnteditMore, HelpInThePickListKeepsTheTypedAnswer) {
  CustomerSpec c;
  c.name = "ADAMS";
  data.customer(1, c);
  Ledger(data).name_link({{"ADAMS", 2}});
  auto run = data.run(clntedit_main, "1{Enter}AD{Enter}?");
  EXPECT_TRUE(run.shows("NO HELP")) << run.screen();
  EXPECT_TRUE(run.shows("SEARCHING FOR AD"));
  EXPECT_EQ(run.screen_row(23).substr(56, 3), "AD ") << run.screen();
}

// Every item typed in turn while adding: each lands in its own bytes, nothing else moves.
TEST_F(ClnteditMore, FullAdditionStoresEveryItem) {
  CustomerSpec a;
  a.name = "ADAMS";
  data.customer(1, a);
  const char* items[] = {"SMITH JOHN", "12 MAIN ST", "APT 4", "TROY", "NY", "12180", "518-555-0101",
                         "518-555-0199", "2.5", "12/31/91", "AUTO", "GATE LOCKED", "275", "50", "HOT AIR",
                         "30", "#2 OIL", "NJ", "1", "01/10/91", "4010", "01/12/91", "350", "2%", "10",
                         "CALL FIRST", "DOG IN YARD"};
  std::string keys = "1{Enter}ADD{Enter}";
  for (const char* item : items) keys += std::string(item) + "{Enter}";
  auto run = data.run(clntedit_main, keys + "END{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  std::string m = new_customer_record();
  customer::client_name.set(m, "SMITH JOHN");
  customer::address_1.set(m, "12 MAIN ST");
  customer::address_2.set(m, "APT 4");
  customer::city.set(m, "TROY");
  customer::state.set(m, "NY");
  customer::zip.set(m, "12180");
  customer::customer_id.set(m, "518-555-0101");
  customer::phone_2.set(m, "518-555-0199");
  customer::k_factor.set(m, 2.5);
  customer::customer_type.set(m, "AUTO");
  customer::comments.set(m, "GATE LOCKED");
  customer::tank_size.set(m, 275);
  customer::reserve.set(m, 50);
  customer::furnace_type.set(m, "HOT AIR");
  customer::delivery_days.set(m, 30);
  customer::fuel_type.set(m, "#2 OIL");
  customer::tax_state.set(m, "NJ");
  customer::bill_to.set(m, 1);
  customer::last_delivery.set(m, "01/10/91");
  customer::gl_account.set(m, 4010);
  customer::last_paid.set(m, "01/12/91");
  customer::budget_limit.set(m, 350);
  const std::string got = master(RecordNo{3});
  for (std::size_t i = 0; i < m.size(); ++i)
    EXPECT_EQ(static_cast<int>(got[i]), static_cast<int>(m[i])) << "master byte " << i;
  std::string x = new_annex_record();
  annex::contract_expiry.set(x, "12/31/91");
  annex::discount_terms.set(x, "2%");
  annex::discount_days.set(x, "10");
  annex::comments_2.set(x, "CALL FIRST");
  annex::comments_3.set(x, "DOG IN YARD");
  EXPECT_EQ(annex(RecordNo{3}), x);
  EXPECT_EQ(master(RecordNo{1}), customer_header_record(4));
  EXPECT_EQ(data.record(arolink_file_name, item_link::record_length, 3), std::string(512, ' '));
  EXPECT_EQ(data.file_bytes(custid_file_name),
            link_header(LinkKind::Id, 3) + link_entry(LinkKind::Id, "518-555-0101", 3));
  EXPECT_EQ(data.file_bytes(cusname_file_name), link_header(LinkKind::Name, 3) + name_entry("SMITH JOHN", 3));
  EXPECT_EQ(data.file_bytes(cusaddr_file_name), link_header(LinkKind::Name, 3) + name_entry("12 MAIN ST", 3));
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// Sixteen customers: one page of fourteen and a second of two, in every list.
class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    data.control();
    std::vector<testing::LinkSpec> names, ids;
    for (int n = 1; n <= 16; ++n) {
      CustomerSpec c;
      // The zero in N01 to N09 keeps text order equal to number order, and IDs run from ID101 to
      // ID116 for the same reason, so one set of row checks fits all three lists.
      c.name = "N" + std::string(n < 10 ? "0" : "") + std::to_string(n);
      c.address_1 = "ST " + std::to_string(n);
      c.customer_id = "ID" + std::to_string(100 + n);
      data.customer(n, c);
      names.push_back({c.name, n + 1});
      if (n == 3) names.push_back({c.name, n + 1});  // filed twice: shown once
      ids.push_back({c.customer_id, n + 1});
    }
    Ledger ledger(data);
    ledger.name_link(names);
    ledger.id_link(ids);
  }
  // Cuts the five columns that hold the customer number inside the list's frame.
  std::string number_at(const RunResult& run, int row) const { return run.screen_row(row).substr(12, 5); }
  Fixture data;
};

TEST_F(Viewer, EachListPagesFourteenCustomersAndGivesTheFieldBack) {
  const auto before = data.run(clntedit_main, "1{Enter}");
  for (const char* key : {"{Ctrl+N}", "{Ctrl+A}", "{Ctrl+L}"}) {
    const std::string to_list = std::string("1{Enter}") + key;
    auto first = data.run(clntedit_main, to_list);
    EXPECT_EQ(number_at(first, 4), "   1 ") << key << "\n" << first.screen();
    // Rows 4 to 17 are the fourteen places of a page. Had the second entry for customer 3 been
    // shown, the name list would end this page with 13.
    EXPECT_EQ(number_at(first, 17), "  14 ") << key;
    EXPECT_EQ(first.screen_row(18).substr(9, 2), std::string(" ╚"_cp437)) << key;
    EXPECT_EQ(first.screen_row(19).substr(9, 29), "Press any key, or ESC to exit") << key;
    auto second = data.run(clntedit_main, to_list + "x");
    EXPECT_EQ(number_at(second, 4), "  15 ") << key << "\n" << second.screen();
    EXPECT_EQ(number_at(second, 5), "  16 ") << key;
    // The second page holds two customers, so the rows below must be blanked inside the frame or
    // names from the first page would remain.
    EXPECT_EQ(second.screen_row(6).substr(9, 64), std::string(" ║"_cp437) + std::string(60, ' ') + std::string("║ "_cp437));
    EXPECT_EQ(second.screen_row(19).substr(9, 22), "Press a return to EXIT") << key;
    // Enter on the last page or Esc at a pause: the form and its prompt come back as they were.
    for (const char* leave : {"x{Enter}", "{Esc}"}) {
      // The list is left once from the last page and once from the first pause; both ways must
      // restore the prompt exactly.
      auto back = data.run(clntedit_main, to_list + leave);
      for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(back.screen_row(row), before.screen_row(row)) << key << leave << " row " << row << "\n"
                                                                << back.screen();
      EXPECT_TRUE(back.keys_ran_out());
    }
  }
  auto by_id = data.run(clntedit_main, "1{Enter}{Ctrl+L}");
  EXPECT_EQ(by_id.screen_row(4).substr(9, 30), std::string(" ║    1 ID101        N01 ST 1 "_cp437));
}

}  // namespace
}  // namespace fd
