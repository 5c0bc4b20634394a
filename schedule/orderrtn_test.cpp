/*
 * Runs the delivery-order pop-up on scripted keys over a temporary data directory and checks what
 * reaches the schedule file, the screen and the host's state. `SetUp` writes three customers with
 * their name and ID links, `start` builds a machine and context on that directory, and a test then
 * calls the pop-up. When a script runs out in mid-dialogue the keyboard throws `KeysExhausted`,
 * which leaves the pop-up on the screen to be read. Customer n sits in record n + 1 throughout, so
 * typed numbers and expected record numbers differ by one.
 */
#include "schedule/orderrtn.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/editor.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "records/customer.h"
#include "records/data_file.h"
#include "records/tables.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "testing/screen_cells.h"
#include "testing/virtual_platform.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;

// A data directory with three customers and a machine to call the pop-up on.
class OrderPopUp : public ::testing::Test {
 protected:
  void SetUp() override {
    data.control();
    CustomerSpec smith;
    smith.name = "SMITH JOHN";
    smith.address_1 = "12 MAIN ST";
    smith.city = "SPRINGFIELD";
    smith.state = "MA";
    smith.zip = "01101";
    smith.phone_2 = "555-9876";
    smith.last_delivery = "12/20/90";
    smith.fuel_type = "NO 2 OIL";
    smith.open_balance = 123.45;
    // Customers 1 to 3 land in records 2 to 4, which makes 5 the next free record and 4 the lowest
    // customer number that must be refused.
    data.customer(1, smith);
    CustomerSpec adams;
    adams.name = "ADAMS MARY";
    adams.customer_id = "555-1234";
    data.customer(2, adams);
    CustomerSpec smythe;
    smythe.name = "SMYTHE ANN";
    data.customer(3, smythe);
    Ledger ledger(data);
    // The links hold record numbers, not customer numbers, and must agree with the customers
    // written above: ADAMS MARY is customer 2, so 3 here.
    ledger.name_link({{"ADAMS MARY", 3}, {"SMITH JOHN", 2}, {"SMYTHE ANN", 4}});
    ledger.id_link({{"555-1234", 3}});
  }

  // A second call in the same test gets a fresh screen and keyboard, but files written by the
  // first run stay. The reference returned is good only until the next call.
  Context& start(std::string_view keys) {
    vp = std::make_unique<testing::VirtualPlatform>(data.dir(), keys, data.clock);
    ctx = std::make_unique<Context>(vp->platform);
    return *ctx;
  }

  // Counts the header too, so one order gives 2; a schedule file that does not exist gives 0.
  int schedule_records() const {
    return static_cast<int>(data.file_bytes(schedule_file_name).size() / order::record_length);
  }
  // Counted from 1: the header is record 1 and the first order in a new file is record 2.
  std::string schedule_record(int n) const { return data.record(schedule_file_name, order::record_length, n); }

  // Members are destroyed in reverse, so the context goes before the platform it was built on, and
  // the directory goes last.
  Fixture data;
  std::unique_ptr<testing::VirtualPlatform> vp;
  std::unique_ptr<Context> ctx;
};

// An order starting with F in either case keeps its letters and is cut or padded to four, so
// "Fillup" becomes "Fill". Gallons are trimmed first and then padded, so "250" becomes "250 ".
TEST_F(OrderPopUp, OrdersAreWrittenAsTyped) {
  struct Case {
    const char* typed;
    const char* written;
  };
  for (const Case& c : {Case{"fill", "fill"}, Case{"F", "F   "}, Case{"FILL", "FILL"}, Case{"250", "250 "},
                        Case{"Fillup", "Fill"}, Case{"9999", "9999"}}) {
    SCOPED_TRACE(c.typed);
    // Each case needs a new schedule file; otherwise the second order would go to record 3 and the
    // count and header below would not hold.
    std::remove(data.path(schedule_file_name).c_str());
    delivery_order(start(std::string("1{Enter}") + c.typed + "{Enter}1.859{Enter}"));
    ASSERT_EQ(schedule_records(), 2);
    const std::string header = schedule_record(1);
    // The header takes record 1 and the order record 2, so the next free one is 3.
    EXPECT_EQ(order::header_next_free.get(header), 3);
    const std::string r = schedule_record(2);
    EXPECT_EQ(order::customer_rec.get(r), 2);
    EXPECT_EQ(order::date_taken.get(r), "01-15-91");
    EXPECT_EQ(order::order_text.get(r), c.written);
    EXPECT_FLOAT_EQ(order::price.get(r), 1.859f);
  }
}

// The first three scripts close the pop-up at the customer, the other four at the order.
// `ask_order` judges by the text alone: "abc" has no F and no number of 1 or more, and Esc leaves
// the field blank, which counts as 0.
TEST_F(OrderPopUp, NothingIsWrittenWhenTheOrderIsCancelled) {
  for (const char* keys : {"{Esc}", "{Enter}", "0{Enter}", "1{Enter}{Enter}", "1{Enter}0{Enter}",
                           "1{Enter}abc{Enter}", "1{Enter}{Esc}"}) {
    SCOPED_TRACE(keys);
    delivery_order(start(keys));
    // No keys left over means the pop-up closed on the last key of the script and not sooner.
    EXPECT_EQ(vp->keyboard.remaining(), 0u);
    EXPECT_FALSE(data.file_exists(schedule_file_name));
  }
}

TEST_F(OrderPopUp, ShowsTheCustomerAndAsksForTheOrder) {
  // The keys run out at the price: the pop-up is left as it stands.
  EXPECT_THROW(delivery_order(start("1{Enter}FILL{Enter}")), KeysExhausted);
  auto text = [&](int row, int col, int len) { return vp->screen.text(row, col, len); };
  EXPECT_EQ(text(3, 10, 2), std::string("╔═"_cp437));
  // The box's width and height count the inside only: from row 3, column 10, the far corner is at
  // row 3 + 7 + 1 = 11 and column 10 + 60 + 1 = 71.
  EXPECT_EQ(text(11, 70, 2), std::string("═╝"_cp437));
  EXPECT_EQ(text(4, 13, 13), "CUSTOMER:  1 ");
  EXPECT_EQ(text(5, 13, 10), "SMITH JOHN");
  EXPECT_EQ(text(6, 13, 10), "12 MAIN ST");
  // The city is cut two blanks after its text, so the state follows closely instead of after the
  // field's full padding.
  EXPECT_EQ(text(8, 13, 22), "SPRINGFIELD  MA 01101 ");
  // The phone keeps its field's padding, unlike the city, so the date starts at column 26.
  EXPECT_EQ(text(9, 13, 21), "555-9876     12/20/90");
  EXPECT_EQ(text(6, 44, 14), "FUEL: NO 2 OIL");
  EXPECT_EQ(text(7, 44, 12), "OPEN BALANCE");
  // The mask `######.##` is nine columns wide, so 123.45 comes out with three blanks before it.
  EXPECT_EQ(text(8, 44, 9), "   123.45");
  EXPECT_EQ(text(10, 44, 13), "ORDER: FILL  ");
  EXPECT_EQ(text(10, 60, 6), "PRICE:");
  EXPECT_EQ(text(23, 3, 55), "Enter FILL  or quantity ordered, Press ENTER  to cancel");
  EXPECT_EQ(vp->screen.cell(5, 13).attr, make_attr(15, 4));
}

// The answer has more than five characters and does not read as a number below 1, so it is looked
// up as an ID. The link gives record 3 directly, with no 1 added. The last Enter leaves the price
// blank, which does not cancel the order.
TEST_F(OrderPopUp, AnIdFindsItsCustomer) {
  delivery_order(start("555-1234{Enter}100{Enter}{Enter}"));
  EXPECT_EQ(order::customer_rec.get(schedule_record(2)), 3);
  EXPECT_EQ(order::order_text.get(schedule_record(2)), "100 ");
}

// A name opens the pick list; the ticket then asks again for the number read from it.
TEST_F(OrderPopUp, ANameShowsThePickListThenAsksAgain) {
  EXPECT_THROW(delivery_order(start("SM{Enter}")), KeysExhausted);
  // The prefix SM matches two of the three names, and the list shows them from row 4 on.
  EXPECT_NE(vp->screen.text(4, 11, 60).find("SMITH JOHN"), std::string::npos);
  EXPECT_NE(vp->screen.text(5, 11, 60).find("SMYTHE ANN"), std::string::npos);

  // The second Enter leaves the list; the 3 is then typed at the ticket and means record 4.
  delivery_order(start("SM{Enter}{Enter}3{Enter}FILL{Enter}2{Enter}"));
  EXPECT_EQ(order::customer_rec.get(schedule_record(2)), 4);
}

// A name nobody has says so until the next key, which the customer asked again takes.
TEST_F(OrderPopUp, ANameNobodyHasSaysSoAndAsksAgain) {
  EXPECT_THROW(delivery_order(start("JONES{Enter}")), KeysExhausted);
  ASSERT_EQ(vp->keyboard.held().size(), 1u);
  // The held screen is one string with 81 characters to a row, so 22 * 81 + 2 is row 23, column 3.
  EXPECT_EQ(vp->keyboard.held()[0].substr(22 * 81 + 2, 27), "NO CUSTOMER FOUND FOR JONES");
  delivery_order(start("JONES{Enter}3{Enter}FILL{Enter}2{Enter}"));
  EXPECT_EQ(order::customer_rec.get(schedule_record(2)), 4);
}

// Cut to four characters, 12000 would be filed as 1200 gallons. It is refused with one beep, and
// the 1200 typed next is accepted without another.
TEST_F(OrderPopUp, GallonsThatDoNotFitAreAskedAgain) {
  delivery_order(start("1{Enter}12000{Enter}1200{Enter}1{Enter}"));
  EXPECT_EQ(vp->screen.beeps(), 1);
  EXPECT_EQ(order::order_text.get(schedule_record(2)), "1200");
}

// The file ends after its header, yet the order goes to record 5 and the header moves on to 6: the
// place comes from the header and not from the file's length.
TEST_F(OrderPopUp, TheHeaderNextFreeRecordIsTrusted) {
  std::string header(order::record_length, ' ');
  order::header_next_free.set(header, 5);
  data.write_record(schedule_file_name, order::record_length, 1, header);
  delivery_order(start("1{Enter}FILL{Enter}{Enter}"));
  EXPECT_EQ(order::customer_rec.get(schedule_record(5)), 2);
  EXPECT_EQ(order::header_next_free.get(schedule_record(1)), 6);
}

// Host values are chosen to differ from the pop-up's own (white on red, its field positions, its
// customer), so anything not put back shows up.
TEST_F(OrderPopUp, TheHostIsGivenBackExactly) {
  Context& c = start("1{Enter}FILL{Enter}1.5{Enter}");
  testing::paint_screen(vp->screen);
  c.settings.fg_colour = 14;
  c.settings.bg_colour = 1;
  // The screen's current colours differ from the settings on purpose: `normal_colours` at the end
  // of the pop-up would leave 14 on 1, and only restoring the host's state brings back 3 on 2.
  c.colour(3, 2);
  c.current_record = 7;
  c.editor = EditorState{
      .edit_row = 12, .edit_col = 30, .edit_text = "HOST TEXT", .edit_result = 25, .edit_key = "\x0f"};
  vp->screen.set_cursor(12, 33);
  // Taken after painting and placing the cursor, as the last step before the call, so it holds
  // exactly what the host had.
  const auto before = testing::screen_cells(vp->screen);
  delivery_order(c);
  EXPECT_TRUE(testing::same_cells(testing::screen_cells(vp->screen), before));
  EXPECT_EQ(c.settings.fg_colour, 14);
  EXPECT_EQ(c.settings.bg_colour, 1);
  EXPECT_EQ(vp->screen.fg(), 3);
  EXPECT_EQ(vp->screen.bg(), 2);
  EXPECT_EQ(c.current_record, 7);
  EXPECT_EQ(c.editor.edit_row, 12);
  EXPECT_EQ(c.editor.edit_col, 30);
  EXPECT_EQ(c.editor.edit_text, "HOST TEXT");
  EXPECT_EQ(c.editor.edit_result, 25);
  EXPECT_EQ(vp->screen.cursor_row(), 12);
  EXPECT_EQ(vp->screen.cursor_col(), 33);
  // Shows that an order really was taken, and that the host was not left intact merely because the
  // pop-up closed early.
  EXPECT_EQ(schedule_records(), 2);
}

// Only customers in the file are ordered for: a number past the last customer, or a
// long answer that is nobody's ID (a mistyped phone number is not a customer number), is
// refused with a message and the customer asked again.
TEST_F(OrderPopUp, CustomersNotInTheFileAreRefused) {
  // Up to five characters are read as a customer number: 4 means record 5, which is not below the
  // next free record 5. Longer answers are tried as IDs even when all digits, as 123456 is.
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"999", "*** NO CUSTOMER 999 IN THE FILE - Press ESC to cancel"},
      {"4", "*** NO CUSTOMER 4 IN THE FILE - Press ESC to cancel"},  // the next free number
      {"555-9999", "*** NO CUSTOMER HAS THE ID 555-9999 - Press ESC to cancel"},
      {"123456", "*** NO CUSTOMER HAS THE ID 123456 - Press ESC to cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The second run below expects exactly a header and one order, so the previous case's file has
    // to go.
    std::remove(data.path(schedule_file_name).c_str());
    EXPECT_THROW(delivery_order(start(std::string(c.typed) + "{Enter}")), KeysExhausted);
    // Padding to the full 75 columns also catches remains of a longer message.
    EXPECT_EQ(vp->screen.text(23, 3, 75), fit(c.message, 75));
    EXPECT_EQ(vp->screen.beeps(), 1);
    EXPECT_EQ(vp->screen.text(5, 13, 10), std::string(10, ' '));  // no customer shown
    // Asked again, an existing customer takes the order.
    delivery_order(start(std::string(c.typed) + "{Enter}3{Enter}FILL{Enter}{Enter}"));
    ASSERT_EQ(schedule_records(), 2);
    EXPECT_EQ(order::customer_rec.get(schedule_record(2)), 4);
  }
}

// What the pop-up shows while it holds its last message, the key script's hold taking no time.
struct WatchingKeyboard : Keyboard {
  WatchingKeyboard(std::string_view keys, Screen& s) : script(keys), screen(s) {}
  std::string read_key(bool wait) override { return script.read_key(wait); }
  // `run` calls this right after drawing its confirmation, so the message row is copied while it
  // is still up, before the pop-up restores the screen.
  void hold(int) override { held.push_back(screen.text(23, 3, 75)); }
  ScriptKeyboard script;
  Screen& screen;
  std::vector<std::string> held;
};

TEST_F(OrderPopUp, AWrittenOrderIsConfirmed) {
  // Only the screen, files, printer, clock and programs of this machine are used; the platform
  // below swaps in the watching keyboard.
  start("");
  // One script serves both calls: the first takes everything up to the blank price, the second
  // names customer 1 and cancels with an empty order.
  WatchingKeyboard keys("2{Enter}FILL{Enter}{Enter}1{Enter}{Enter}", vp->screen);
  Platform p{vp->screen, keys, vp->printer, vp->files, vp->clock, vp->programs};
  Context c(p);
  delivery_order(c);
  // The message gives the customer number 2, not the record number 3.
  EXPECT_EQ(keys.held, std::vector<std::string>{fit("ORDER WRITTEN FOR CUSTOMER 2", 75)});
  delivery_order(c);  // cancelled: nothing to confirm
  EXPECT_EQ(keys.held.size(), 1u);
  EXPECT_EQ(schedule_records(), 2);
}

// From a form: its customer is shown as the form holds it, and the file is not touched.
TEST_F(OrderPopUp, TheFormsCustomerIsShownAsTheFormHoldsIt) {
  const std::string master = data.record(customer_file_name, customer::record_length, 2);
  // The form's copy is changed in memory only, so form and file disagree on name and balance, and
  // the screen tells which one was read.
  CustomerOnForm form{2, master, data.record(annex_file_name, annex::record_length, 2)};
  customer::client_name.set(form.master, "SMITH JANE");
  annex::open_balance.set(form.annex, "99.5");
  const std::string files_before = data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name);
  EXPECT_THROW(delivery_order_from_form(start("1{Enter}FILL{Enter}"), form), KeysExhausted);
  EXPECT_EQ(vp->screen.text(5, 13, 10), "SMITH JANE");
  EXPECT_EQ(vp->screen.text(8, 44, 9), "    99.50");
  EXPECT_EQ(data.file_bytes(customer_file_name) + data.file_bytes(annex_file_name), files_before);
  // Another customer still comes from the file.
  EXPECT_THROW(delivery_order_from_form(start("2{Enter}FILL{Enter}"), form), KeysExhausted);
  EXPECT_EQ(vp->screen.text(5, 13, 10), "ADAMS MARY");
}

// A host field loop: a field with text, Ctrl+O takes an order, the field opens again
// with its text and Enter hands that text back.
TEST_F(OrderPopUp, TheInterruptedFieldOpensAgainWithItsText) {
  // AB overtypes the first two letters of SMITH, the keys after Ctrl+O belong to the pop-up, and
  // the last Enter ends the host's field.
  Context& c = start("AB{Ctrl+O}1{Enter}FILL{Enter}2{Enter}{Enter}");
  c.at(1, 1, "HOST SCREEN");
  HotKeys keys{{edit::ctrl('O'), [&] { delivery_order(c); }}};
  const std::string host_row = vp->screen.row_text(1);
  EXPECT_EQ(ask_field(c, 6, 20, "SMITH     ", keys).code, edit::enter);
  EXPECT_EQ(c.editor.edit_text, "ABITH     ");
  EXPECT_EQ(vp->screen.text(6, 20, 10), "ABITH     ");
  EXPECT_EQ(vp->screen.row_text(1), host_row);
  // The ticket's customer prompt stood here, so blanks show that the box was lifted.
  EXPECT_EQ(vp->screen.text(4, 13, 10), std::string(10, ' '));
  EXPECT_EQ(order::order_text.get(schedule_record(2)), "FILL");
}

}  // namespace
}  // namespace fd
