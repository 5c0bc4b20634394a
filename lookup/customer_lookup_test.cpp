#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "common/editor.h"
#include "common/frame.h"
#include "lookup/namrtn.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "records/customer.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "testing/machine.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;
using testing::LinkSpec;
using testing::RunResult;

// A customer prompt reduced to the lookup: the answer is looked up, the record found
// is kept, and the program goes back to the menu.
std::string probe_answer;
int probe_found = -1;
void lookup_probe(Context& ctx) {
  start_program(ctx, "PROBE");
  LookupVars v;
  probe_found = lookup_customer(ctx, v, probe_answer);
  exit_to_menu(ctx);
}

std::string two_digits(int i) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", i);
  return buf;
}

// Twenty SMITHs (customers 1-20, addresses 1-20 MAIN ST) and three others, filed in the
// name and address links; ADAMS is filed twice.
class CustomerLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    data.control();
    std::vector<LinkSpec> names, addresses;
    auto add = [&](int number, const std::string& name, const std::string& address,
                   const std::string& id = "") {
      CustomerSpec c;
      c.name = name;
      c.address_1 = address;
      c.customer_id = id;
      data.customer(number, c);
      names.push_back({name, number + 1});
      addresses.push_back({address, number + 1});
    };
    for (int i = 1; i <= 20; ++i) add(i, "SMITH " + two_digits(i), std::to_string(i) + " MAIN ST");
    add(21, "ADAMS", "4 ELM ST", "555-1234");
    add(22, "TAYLOR", "MAINE ROAD", "7");
    add(23, "ZZTOP", "9 OAK ST");
    names.push_back({"ADAMS", 22});
    Ledger ledger(data);
    ledger.name_link(names);
    ledger.address_link(addresses);
    ledger.id_link({{"555-1234", 22}, {"7", 23}});
  }

  RunResult look_up(const std::string& answer, const std::string& keys) {
    probe_answer = answer;
    probe_found = -1;
    return data.run(lookup_probe, keys);
  }

  // A pick-list row as shown from column 11: the number and the name and address.
  static std::string row(const RunResult& r, int n) { return r.screen_row(n).substr(10, 60); }
  static std::string listed(int number, const std::string& name, const std::string& address) {
    std::string num = std::to_string(number);
    return fit(std::string(4 - num.size(), ' ') + num + " " + name + "   " + address, 60);
  }
  static std::string box_line(const std::string& text) {
    return std::string("║"_cp437) + fit(text, 60) + std::string("║"_cp437);
  }
  static std::string smith(int i) {
    return listed(i, "SMITH " + two_digits(i), std::to_string(i) + " MAIN ST");
  }

  Fixture data;
};

TEST_F(CustomerLookup, NamePrefixShowsSixteenAPageAndPagesBothWays) {
  RunResult first = look_up("SMITH", "");
  ASSERT_TRUE(first.keys_ran_out());
  EXPECT_EQ(first.screen_row(3).substr(9, 62), box_line("  SEARCHING FOR SMITH"));
  EXPECT_EQ(first.screen_row(4).substr(15, 55), smith(1).substr(5));  // the cursor row holds the edit field
  EXPECT_EQ(first.screen_row(4).substr(10, 5), "1    ");
  for (int r = 5; r <= 19; ++r) EXPECT_EQ(row(first, r), smith(r - 3)) << "row " << r;

  RunResult second = look_up("SMITH", "{PgDn}");
  EXPECT_EQ(second.screen_row(4).substr(15, 55), smith(17).substr(5));
  for (int r = 5; r <= 7; ++r) EXPECT_EQ(row(second, r), smith(r + 13));
  for (int r = 8; r <= 19; ++r) EXPECT_EQ(row(second, r), std::string(60, ' '));
  EXPECT_EQ(second.screen_row(8).substr(9, 1), "║"_cp437.view());

  // Page Down past the last page stays; Page Up goes back to the first page.
  RunResult back = look_up("SMITH", "{PgDn}{PgDn}{PgUp}");
  for (int r = 5; r <= 19; ++r) EXPECT_EQ(row(back, r), smith(r - 3));
  RunResult again = look_up("SMITH", "{PgUp}");
  EXPECT_EQ(row(again, 19), smith(16));
}

TEST_F(CustomerLookup, EnterPicksTheCursorRowAndTheScreenIsRestored) {
  RunResult r = look_up("SMITH", "{Down}{Down}{Enter}");
  EXPECT_EQ(r.chained_to(), "HUBMENU");
  EXPECT_EQ(probe_found, 4);  // SMITH 03
  EXPECT_FALSE(r.shows("SEARCHING FOR"));

  look_up("SMITH", "{PgDn}{Down}{Enter}");
  EXPECT_EQ(probe_found, 19);  // SMITH 18
  // Down on the last row goes on to the next page.
  std::string downs;
  for (int i = 0; i < 17; ++i) downs += "{Down}";
  look_up("SMITH", downs + "{Enter}");
  EXPECT_EQ(probe_found, 19);
  // Up and Left go back a row, not above the first.
  look_up("SMITH", "{Down}{Down}{Up}{Left}{Up}{Down}{Enter}");
  EXPECT_EQ(probe_found, 3);
}

TEST_F(CustomerLookup, EmptyRowEscAndNoMatchGiveNotFound) {
  look_up("SMITH", "{PgDn}{Down}{Down}{Down}{Down}{Enter}");
  EXPECT_EQ(probe_found, 0);
  look_up("SMITH", "{Esc}");
  EXPECT_EQ(probe_found, 0);
  RunResult none = look_up("JONES", "x");  // the key after the message
  EXPECT_EQ(none.chained_to(), "HUBMENU");
  EXPECT_EQ(probe_found, 0);
  look_up(std::string(31, 'Z'), "x");  // longer than any key
  EXPECT_EQ(probe_found, 0);
}

// A search that matches nobody says so, naming the answer, until the next key (which is
// left for the prompt: no key is added), and then gives the screen back; a pick list left
// without a pick has shown its customers and says nothing more.
TEST_F(CustomerLookup, NobodyFoundIsSaidUntilTheNextKey) {
  for (const std::string answer : {"JONES", "*NOWHERE", "0", "*"}) {
    RunResult shown = look_up(answer, "");
    EXPECT_EQ(shown.chained_to(), "HUBMENU") << answer;  // no key was taken
    ASSERT_EQ(shown.held.size(), 1u) << answer;
    EXPECT_EQ(shown.held[0].substr(22 * 81 + 2, 22 + answer.size() + 1), "NO CUSTOMER FOUND FOR " + answer + " ")
        << answer;
    EXPECT_FALSE(shown.shows("NO CUSTOMER FOUND")) << shown.screen();  // the screen given back
    EXPECT_GT(shown.beeps, 0);
    EXPECT_EQ(probe_found, 0);
  }
  for (const std::string keys : {"{Esc}", "{PgDn}{Down}{Down}{Down}{Down}{Enter}"}) {
    RunResult r = look_up("SMITH", keys);
    EXPECT_EQ(r.chained_to(), "HUBMENU") << keys;  // no key was waited for
    EXPECT_FALSE(r.shows("NO CUSTOMER FOUND")) << keys;
    EXPECT_FALSE(r.showed_while_held("NO CUSTOMER FOUND")) << keys;
  }
  // Enter alone, or blanks, is no search: nothing is said.
  for (const std::string blank : {"", "   "}) {
    RunResult r = look_up(blank, "");
    EXPECT_TRUE(r.held.empty()) << "[" << blank << "]";
    EXPECT_EQ(r.beeps, 0) << "[" << blank << "]";
  }
  // A long answer is cut to the box.
  RunResult r = look_up(std::string(70, 'Q'), "");
  ASSERT_EQ(r.held.size(), 1u);
  EXPECT_EQ(r.held[0].substr(22 * 81 + 2, 75), "NO CUSTOMER FOUND FOR " + std::string(53, 'Q'));
}

TEST_F(CustomerLookup, ACallerThatSearchesOnCanKeepTheLookupQuiet) {
  testing::VirtualPlatform vp(data.dir(), "", DateTime{});
  Context ctx(vp.platform);
  LookupVars v;
  v.tell_not_found = false;
  EXPECT_EQ(read_customer_answer(ctx, v, "JONES", "JONES").record, 0);
  EXPECT_EQ(vp.screen.row_text(23), std::string(80, ' '));
}

TEST_F(CustomerLookup, OnlyTheLastEntryMatches) {
  RunResult r = look_up("ZZ", "{Enter}");
  EXPECT_EQ(probe_found, 24);
  RunResult shown = look_up("ZZ", "");
  EXPECT_EQ(shown.screen_row(4).substr(15, 55), listed(23, "ZZTOP", "9 OAK ST").substr(5));
  EXPECT_EQ(row(shown, 5), std::string(60, ' '));
}

TEST_F(CustomerLookup, StarSearchesTheAddressLinkInAddressOrder) {
  RunResult r = look_up("*MAIN", "");
  EXPECT_EQ(r.screen_row(3).substr(9, 62), box_line("  SEARCHING FOR MAIN"));
  EXPECT_EQ(r.screen_row(4).substr(15, 55), listed(22, "TAYLOR", "MAINE ROAD").substr(5));
  EXPECT_EQ(row(r, 5), std::string(60, ' '));
  look_up("*1", "{Down}{Enter}");
  EXPECT_EQ(probe_found, 11);  // "1 MAIN ST", "10 MAIN ST", ...: the second is customer 10
}

// The address rebuild stores 10 characters; a longer answer still finds those entries,
// and a full key that disagrees past the tenth character is not listed.
TEST_F(CustomerLookup, LongAddressAnswerMatchesShortStoredKeys) {
  Ledger(data).link_file_as_is(cusaddr_file_name, LinkKind::Name,
                               {{"1 MAIN ST", 2}, {"10 MAIN ST", 11}, {"10 MAIN STREET 9", 3}, {"10 MAIN STREET 12", 4},
                                {"11 MAIN ST", 12}});
  RunResult r = look_up("*10 MAIN STREET 12", "");
  EXPECT_EQ(row(r, 4).substr(5), smith(10).substr(5)) << r.screen();  // the cursor row is in the editor
  EXPECT_EQ(row(r, 5), smith(3));
  EXPECT_EQ(row(r, 6), std::string(60, ' '));
  look_up("*10 MAIN STREET 12", "{Down}{Enter}");
  EXPECT_EQ(probe_found, 4);
  look_up("*10 MAIN STR", "{Enter}");
  EXPECT_EQ(probe_found, 11);
  look_up("*10 MAIN STREET 7", "{Down}{Enter}");
  EXPECT_EQ(probe_found, 0);  // only the short key agrees; the second row is empty
}

TEST_F(CustomerLookup, IdsNumbersAndNames) {
  struct Case {
    const char* answer;
    const char* keys;
    int found;
  };
  for (const Case& c : {
           Case{"555-1234", "", 22},         // the ID
           Case{"5", "", 6},                 // customer number 5
           Case{"7", "", 23},                // an ID that looks like a number hides customer 7
           Case{"0", "x", 0},                // no ID 0, no name 0 (a key after the message)
           Case{"ADA", "{Down}{Enter}", 0},  // ADAMS is filed twice and listed once
           Case{"*", "x", 0},                // "*" alone is a name search for "*"
       }) {
    RunResult r = look_up(c.answer, c.keys);
    EXPECT_EQ(r.chained_to(), "HUBMENU") << c.answer;
    EXPECT_EQ(probe_found, c.found) << c.answer;
  }
}

TEST(FindById, EmptyLinkAndNulsInIds) {
  Fixture data;
  data.customer(6, {});  // records up to 7
  testing::VirtualPlatform vp(data.dir(), "", DateTime{});
  Context ctx(vp.platform);
  EXPECT_EQ(find_by_id(ctx, "555-1234"), 0);

  // An ID still holding the NULs of a new record is found by its blank form.
  Ledger(data).link_file_as_is(custid_file_name, LinkKind::Id,
                               {{"111", 5}, {std::string("222\0\0\0", 6), 6}, {"333", 7}, {"444", 8}});
  EXPECT_EQ(find_by_id(ctx, "222"), 6);
  EXPECT_EQ(find_by_id(ctx, std::string("333\0", 4)), 7);
  EXPECT_EQ(find_by_id(ctx, ""), 0);  // the header is not an entry
  // Past the customer file: left by an addition that stopped before its master record.
  EXPECT_EQ(find_by_id(ctx, "444"), 0);
}

// Every ID of a long file is found, from the first to the last, and none between them:
// the search's last steps read a stretch of the file at once, wherever it falls.
TEST(FindById, EveryEntryOfALongFileAndNoneBetween) {
  for (const int entries : {3, 255, 256, 257, 700}) {
    Fixture data;
    data.customer(entries + 1, {});
    std::vector<LinkSpec> ids;
    for (int i = 0; i < entries; ++i) ids.push_back({"ID" + std::to_string(10000 + 2 * i), i + 2});
    Ledger(data).link_file_as_is(custid_file_name, LinkKind::Id, ids);
    testing::VirtualPlatform vp(data.dir(), "", DateTime{});
    Context ctx(vp.platform);
    for (int i = 0; i < entries; ++i) {
      ASSERT_EQ(find_by_id(ctx, "ID" + std::to_string(10000 + 2 * i)), i + 2) << entries << " " << i;
      ASSERT_EQ(find_by_id(ctx, "ID" + std::to_string(10001 + 2 * i)), 0) << entries << " " << i;
    }
    EXPECT_EQ(find_by_id(ctx, "ID0"), 0);
    EXPECT_EQ(find_by_id(ctx, "ZZ"), 0);
  }
}

// An addition stopped before its master record leaves its entries naming the record
// past the file: the pick list shows no row for them.
TEST_F(CustomerLookup, EntriesPastTheCustomerFileAreNotListed) {
  Ledger(data).name_link({{"ZZTOP", 24}, {"ZZTOP 2", 25}});
  RunResult shown = look_up("ZZ", "");
  EXPECT_EQ(shown.screen_row(4).substr(15, 55), listed(23, "ZZTOP", "9 OAK ST").substr(5));
  EXPECT_EQ(row(shown, 5), std::string(60, ' '));
  look_up("ZZ", "{Down}{Enter}");
  EXPECT_EQ(probe_found, 0);  // the empty row below it
}

// Number, name and address of the longest kind stay inside the 60 columns of the box.
TEST(PickListRows, TheLongestRowFitsTheBox) {
  Fixture data;
  data.control();
  std::vector<LinkSpec> names;
  for (int n = 1; n <= 2; ++n) {
    CustomerSpec c;
    c.name = std::string(29, 'N') + std::to_string(n);
    c.address_1 = std::string(30, 'A');
    data.customer(n, c);
    names.push_back({c.name, n + 1});
  }
  Ledger(data).name_link(names);
  probe_answer = "NNN";
  RunResult r = data.run(lookup_probe, "");
  ASSERT_TRUE(r.keys_ran_out()) << r.screen();
  EXPECT_EQ(r.screen_row(5).substr(10, 61),
            "   2 " + std::string(29, 'N') + "2   " + std::string(22, 'A') + std::string("║"_cp437));
  EXPECT_EQ(r.screen_row(4).substr(70, 1), "║"_cp437.view());
}

// The program's own hot keys work inside the pick list: its dispatcher handles them
// and edits the field again.
TEST_F(CustomerLookup, HotKeysGoThroughTheCallersDispatcher) {
  testing::VirtualPlatform vp(data.dir(), "{Down}{Ctrl+P}{Down}{Enter}", DateTime{});
  Context ctx(vp.platform);
  int hot = 0;
  LookupVars v;
  v.hot_keys = {{edit::ctrl('P'), [&] {
                   ++hot;
                   ctx.at(25, 1, "TOOLS");
                 }}};
  EXPECT_EQ(lookup_customer(ctx, v, "SMITH"), 4);
  EXPECT_EQ(hot, 1);
  EXPECT_EQ(vp.screen.text(25, 1, 5), "TOOLS");
}

TEST_F(CustomerLookup, ThePickListReadsThroughTheCallersCustomerBuffer) {
  testing::VirtualPlatform vp(data.dir(), "{Enter}", DateTime{});
  Context ctx(vp.platform);
  CustomerFiles files(vp.files);
  LookupVars v;
  v.customer_handle = &files;
  EXPECT_EQ(lookup_customer(ctx, v, "SMITH 1"), 11);
  // Left holding the last customer shown.
  EXPECT_EQ(customer::client_name.get(files.record()).substr(0, 8), "SMITH 19");
}

// Each rule of the reading against the answers it decides. IDs "*", "*MAIN" and a name
// starting "*STAR" are filed so that an answer's way through the readings shows in the
// record it ends at.
TEST_F(CustomerLookup, AnswerRulesDecideTheReading) {
  using Rules = CustomerAnswerRules;
  Ledger ledger(data);
  ledger.id_link({{"*", 4}, {"*MAIN", 6}, {"555-1234", 22}, {"7", 23}});
  ledger.name_link({{"*STAR", 5}, {"SMITH 01", 2}});
  const Rules entry;
  const Rules standard{.lone_star_is_address = false,
                       .numbers = Rules::Numbers::above_zero,
                       .highest_record = 32767,
                       .overflow_past_highest = true};
  const Rules id_first{.address = Rules::Address::after_id, .numbers = Rules::Numbers::record_from_two};
  struct Case {
    const char* what;
    Rules rules;
    std::string answer, id_key, keys;
    int record;
    bool typed;
  };
  const Case cases[] = {
      {"a lone star picks nobody", entry, "*", "*", "", 0, false},
      {"a lone star is an ID", standard, "*", "*", "", 4, false},
      {"a star answer is only an address", entry, "*MAIN", "*MAIN", "{Enter}", 23, false},
      {"the ID before the address", id_first, "*MAIN", "*MAIN", "", 6, false},
      {"an address missed is read on as a name", id_first, "*STAR", "*STAR", "{Enter}", 5, false},
      {"an address missed is nobody", entry, "*STAR", "*STAR", "", 0, false},
      {"an ID", entry, "555-1234", "555-1234", "", 22, false},
      {"an ID at the limit is read as a number", {.id_limit = 22}, "555-1234", "555-1234", "", 556, true},
      {"the ID searched is the key given", entry, "7", "7  X", "", 8, true},
      {"a number", entry, "5", "5", "", 6, true},
      {".4 names the header", standard, ".4", ".4", "", 1, true},
      {".4 is a name", entry, ".4", ".4", "", 0, false},
      {".4 is a name when rounded", id_first, ".4", ".4", "", 0, false},
      {".6 is a name", entry, ".6", ".6", "", 0, false},
      {".6 rounds to customer 1", id_first, ".6", ".6", "", 2, true},
      {"-5 is a name", id_first, "-5", "-5", "", 0, false},
      {"a number held to the highest", {.highest_record = 32767}, "99999", "99999", "", 32767, true},
      {"a name", entry, "SMITH", "SMITH", "{Enter}", 2, false},
  };
  for (const Case& c : cases) {
    testing::VirtualPlatform vp(data.dir(), c.keys, DateTime{});
    Context ctx(vp.platform);
    LookupVars v;
    const CustomerAnswer a = read_customer_answer(ctx, v, c.answer, c.id_key, c.rules);
    EXPECT_EQ(a.record, c.record) << c.what;
    EXPECT_EQ(a.typed, c.typed) << c.what;
    EXPECT_TRUE(vp.keyboard.exhausted()) << c.what;
    // Nobody found is said (and takes no key); a pick or a number says nothing.
    EXPECT_EQ(vp.keyboard.held().size(), a.record == 0 ? 1u : 0u) << c.what;
  }

  // The standard reading fails past the highest record rather than naming it.
  testing::VirtualPlatform vp(data.dir(), "", DateTime{});
  Context ctx(vp.platform);
  LookupVars v;
  try {
    read_customer_answer(ctx, v, "32767", "32767", standard);
    FAIL() << "no overflow";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::overflow);
  }
  EXPECT_EQ(read_customer_answer(ctx, v, "32766", "32766", standard).record, 32767);
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

// The message names the directory and keeps its end when the directory is long.
TEST(NoCustomerFile, MessageNamesTheDirectoryAndFitsTheBox) {
  testing::Machine m;
  const std::string short_message = no_customer_file_message(m.ctx);
  EXPECT_EQ(short_message, "*** NO CUSTOMER FILE IN " + m.dir.path() + "/");
  const std::string deep = m.dir.path() + "/" + std::string(60, 'd') + "/data";
  std::filesystem::create_directories(deep);
  testing::VirtualPlatform vp(m.dir.path(), "", DateTime{}, {{'C', deep}});
  Context ctx(vp.platform);
  ctx.settings.data_drive = "C:";
  const std::string long_message = no_customer_file_message(ctx);
  EXPECT_EQ(long_message.size(), 75u);
  EXPECT_EQ(long_message.substr(0, 27), "*** NO CUSTOMER FILE IN ...");
  EXPECT_EQ(long_message.substr(long_message.size() - 6), "/data/");
}

}  // namespace
}  // namespace fd
