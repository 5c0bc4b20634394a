#include "programs/KEYORDER/keyorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "outside/JOINCLT/joinclt.h"
#include "programs/KEYORDER/sort_key.h"
#include "records/customer.h"
#include "records/number.h"
#include "records/sort_files.h"
#include "testing/fixture.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;

CustomerSpec named(std::string name) {
  CustomerSpec c;
  c.name = std::move(name);
  return c;
}

std::string line(int record, const std::string& key) {
  return sort_entry_line(record, key);
}

std::string padded(const std::string& s, std::size_t n = 20) {
  std::string t = s;
  t.resize(n, ' ');
  return t;
}

// The file name, then (field, selection) pairs ending in the field 0.
std::string sort_keys(const std::string& name, const std::vector<std::pair<int, std::string>>& keys) {
  std::string s = name + "{Enter}";
  for (const auto& [field, selection] : keys) s += std::to_string(field) + "{Enter}" + selection + "{Enter}";
  return s + "0{Enter}";
}

TEST(KeyorderKeys, SelectionRulesAndContributions) {
  CustomerSpec c = named("SMITH JOHN");
  c.tax_state = "NY";
  c.zip = "12345";
  c.customer_id = "555-1234";
  c.budget_limit = 150;
  c.k_factor = 1.1;
  const std::string m = testing::customer_record_bytes(c);
  std::string a = testing::annex_record_bytes(c);
  annex::age_class.set(a, "3");
  annex::age_amount.set(a, 42.5);
  struct Case {
    std::vector<keyorder::KeyDef> defs;
    std::optional<std::string> key;
  };
  const std::vector<Case> cases = {
      {{{1, "SM"}}, padded("SMITH JOHN")},
      {{{1, "sm"}}, std::nullopt},  // bytes compare exactly
      {{{15, "N"}}, std::nullopt},  // the state must equal the selection
      {{{15, "NY"}}, "NY"},
      {{{22, ">100"}}, " 150"},
      {{{22, "<100"}}, std::nullopt},
      {{{22, "=150"}}, " 150"},
      {{{22, "100"}}, " 150"},  // no operator keeps everyone
      {{{12, "1.1"}}, " 1.1"},  // a typed amount meets the stored single
      {{{12, "1.2"}}, std::nullopt},
      {{{23, "2"}}, "    42.5"},
      {{{23, "4"}}, std::nullopt},
      {{{1, ""}, {7, ""}}, padded("SMITH JOHN")},  // the ZIP never reaches the key
      {{{6, ""}, {7, "12"}}, padded("  12345", 12)},
      {{{2, ""}}, "555-1234"},
      {{}, ""},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(keyorder::build_key(m, a, k.defs), k.key) << k.defs.front().field << " " << k.defs.front().selection;
  }
  // A budget with cents against the same amount typed.
  c.budget_limit = 150.1;
  const std::string cents = testing::customer_record_bytes(c);
  EXPECT_EQ(keyorder::build_key(cents, a, {{22, "=150.1"}}), " 150.1");
  EXPECT_EQ(keyorder::build_key(cents, a, {{22, ">150.1"}}), std::nullopt);
  EXPECT_EQ(keyorder::build_key(cents, a, {{22, "<150.1"}}), std::nullopt);
}

TEST(KeyorderKeys, LineEndsAndTheEndMarkNeverReachTheSortFile) {
  const std::string m = testing::customer_record_bytes(named("A\r\nB\x1a\"C,D"));
  const std::string a = testing::annex_record_bytes(named(""));
  EXPECT_EQ(keyorder::build_key(m, a, {{1, ""}}), padded("A  B \"C,D"));
}

TEST(KeyorderKeys, PartitionSortOrdersAndKeepsItsOrderOfEqualKeys) {
  std::vector<std::string> keys = {"", "B", "A", "B", ""};
  std::vector<int> recs = {0, 1, 2, 3, 0};
  keyorder::partition_sort(keys, recs);
  EXPECT_EQ(std::vector<int>(recs.begin() + 1, recs.end() - 1), (std::vector<int>{2, 3, 1}));

  std::mt19937 gen(7);
  for (int n : {0, 1, 2, 17, 500}) {
    std::vector<std::string> k(1);
    std::vector<int> r(1);
    for (int i = 1; i <= n; ++i) {
      k.push_back(std::string(1, static_cast<char>('A' + gen() % 5)) + std::to_string(gen() % 50));
      r.push_back(i);
    }
    k.emplace_back();
    r.push_back(0);
    const std::vector<std::string> given = k;
    std::vector<std::string> expected(k.begin() + 1, k.end() - 1);
    std::sort(expected.begin(), expected.end());
    keyorder::partition_sort(k, r);
    EXPECT_EQ(std::vector<std::string>(k.begin() + 1, k.end() - 1), expected) << n;
    // Every record number travels with its key.
    std::vector<int> seen = std::vector<int>(r.begin() + 1, r.end() - 1);
    for (int i = 1; i <= n; ++i) EXPECT_EQ(k[static_cast<std::size_t>(i)], given[static_cast<std::size_t>(r[static_cast<std::size_t>(i)])]);
    std::sort(seen.begin(), seen.end());
    for (int i = 1; i <= n; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i - 1)], i);
  }
}

TEST(Keyorder, SelectedCustomersByNameInOnePass) {
  Fixture data;
  data.control();
  data.customer(1, named("SMITH JOHN"));
  data.customer(2, named("JONES MARY"));
  data.customer(3, named("SMALL ANN"));
  data.customer(4, named("smith lower"));
  data.write_file("OLD.SRT", "");
  EXPECT_TRUE(data.run(keyorder_main, "").shows("EXISTING FILES OLD.SRT"));
  auto run = data.run(keyorder_main, sort_keys("MY SORT.X", {{1, "SM"}}));
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(data.file_bytes("MY.SRT"), line(4, padded("SMALL ANN")) + line(2, padded("SMITH JOHN")));
  EXPECT_FALSE(data.file_exists("MY.S01"));
  // The field number printed with its spaces, then one more, then the name.
  EXPECT_EQ(run.screen_row(7).substr(20, 25), " 1  COMPANY            SM") << run.screen();
  EXPECT_EQ(run.screen_row(9).substr(0, 36), "SORTING, 2 RECORDS, PLEASE WAIT 10:3") << run.screen();

  // The key screen while key 1 is asked: "KEY  1 : " with the field's default "0  " at column 10.
  auto keys = data.run(keyorder_main, "{Enter}");
  EXPECT_TRUE(keys.keys_ran_out());
  EXPECT_EQ(keys.screen_row(7).substr(1, 11), "KEY  1 :0  ") << keys.screen();
  EXPECT_EQ(keys.screen_row(12).substr(1, 9), "KEY  6 : ") << keys.screen();
}

TEST(Keyorder, KeysThatGoBackToTheEarlierQuestions) {
  Fixture data;
  data.control();
  data.customer(1, named("SMITH JOHN"));
  data.customer(2, named("JONES MARY"));
  data.customer(3, named("SMALL ANN"));
  const std::string keys =
      "{Enter}"
      "6{Enter}{Left}"         // Left at the selection's first position: key 1's field again
      "1{Enter}{Enter}"        // key 1: field 1, every customer
      "7{Enter}{Up}"           // Up in key 2's selection: key 1's selection
      "SM{Enter}{Up}"          // Up in key 2's field: key 1's field ("1  ")
      "{Enter}{Enter}0{Enter}";  // key 1 as it stands (SM kept); 0 ends at one key
  auto run = data.run(keyorder_main, keys);
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(4, padded("SMALL ANN")) + line(2, padded("SMITH JOHN")));
  EXPECT_EQ(run.screen_row(7).substr(20, 25), " 1  COMPANY            SM") << run.screen();
  EXPECT_EQ(run.screen_row(8).substr(19, 1), std::string("\xC8")) << run.screen();  // one key: the box ends
}

TEST(Keyorder, NoKeysWritesEveryRecordAndAFieldAbove23IsAskedAgain) {
  Fixture data;
  data.control();
  data.customer(1, named("B"));
  data.customer(3, named("A"));  // customer 2's record was never written: zeros
  auto run = data.run(keyorder_main, "../x{Enter}24{Enter}.3{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  // Cut at "."; equal keys in the order the partition sort leaves them.
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(4, "") + line(2, "") + line(3, ""));
  EXPECT_GE(run.beeps, 2);  // 24 and .3 (which rounds to 0) name no field
  // The default name.
  auto again = data.run(keyorder_main, "{Enter}1{Enter}{Enter}0{Enter}");
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(3, std::string(20, '\0')) + line(4, padded("A")) + line(2, padded("B")));
}

TEST(Keyorder, NoCustomersLeaveAnEmptySortFileInPlaceOfTheOld) {
  Fixture data;
  data.control();
  data.customer_header(2);
  data.write_file("CUSTOMER.SRT", line(2, "OLD"));
  auto run = data.run(keyorder_main, "{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_TRUE(data.file_exists("CUSTOMER.SRT"));
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), "");
  EXPECT_FALSE(data.file_exists("CUSTOMER.S01"));
}

TEST(Keyorder, ManyCustomersSortInPassesThatTheMergeJoins) {
  Fixture data;
  std::filesystem::create_directory(data.path("data"));
  data.drives['B'] = data.path("data");
  data.control({.drive = 'B'});
  const int count = 6500;
  std::string master = customer_header_record(count + 2), annex = new_annex_record();
  std::vector<std::pair<std::string, int>> expected;
  for (int n = 1; n <= count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "N%05d", (n * 7919) % 100000);
    master += testing::customer_record_bytes(named(name));
    annex += testing::annex_record_bytes(named(name));
    expected.emplace_back(padded(name), n + 1);
  }
  data.write_file(std::string("data/") + customer_file_name, master);
  data.write_file(std::string("data/") + annex_file_name, annex);
  auto run = data.run(keyorder_main, sort_keys("BIG", {{1, ""}}));
  EXPECT_EQ(run.chained_to(), "JOINCLT") << run.screen();
  // Sort files, their parts and the hand-over stay in the current directory, where
  // every reader looks, whatever the data drive.
  EXPECT_TRUE(data.file_exists("BIG.S01"));
  EXPECT_TRUE(data.file_exists("BIG.S03"));
  EXPECT_FALSE(data.file_exists("data/BIG.S01"));
  EXPECT_EQ(data.file_bytes(merge_control_file_name), "BIG\r\n 3\r\n");
  // Passes of 3000, 3000 and 500 keys; every pass's count is on the one line below the box.
  EXPECT_EQ(run.screen_row(9).substr(0, 34), "SORTING, 500 RECORDS, PLEASE WAIT ") << run.screen();
  EXPECT_EQ(run.screen_row(13).substr(0, 7), "BIG.S03") << run.screen();
  const std::string loading = ". . . . L O A D I N G , Please wait.....";
  EXPECT_EQ(run.screen_row(14).substr(0, loading.size()), loading) << run.screen();

  auto merged = data.run(joinclt_main, "");
  EXPECT_EQ(merged.chained_to(), "HUBMENU") << merged.screen();
  std::sort(expected.begin(), expected.end());
  std::string want;
  for (const auto& [key, rec] : expected) want += line(rec, key);
  EXPECT_EQ(data.file_bytes("BIG.SRT"), want);
  EXPECT_FALSE(data.file_exists("BIG.S01"));
  EXPECT_FALSE(data.file_exists("BIG.S03"));
  EXPECT_FALSE(data.file_exists(merge_control_file_name));
}

TEST(Joinclt, MergesAnyNumberOfPartsIntoTheSortFile) {
  struct Case {
    const char* what;
    std::vector<std::string> parts;
    std::string sorted;
  };
  std::vector<Case> cases = {
      {"an empty part", {line(5, "A"), "", line(3, "B")}, line(5, "A") + line(3, "B")},
      {"one part", {line(9, "C") + line(4, "D")}, line(9, "C") + line(4, "D")},
      {"quotes and commas as the sort writes them",
       {line(2, "A\",B") + line(3, "B"), line(5, "A\",B") + line(4, "A,")},
       line(2, "A\",B") + line(5, "A\",B") + line(4, "A,") + line(3, "B")},
      {"all parts empty", {"", ""}, ""},
  };
  // 99 parts: part p holds the key 99 - p, and every part the key ZZ.
  Case many{"99 parts", {}, ""};
  std::string zz;
  for (int p = 1; p <= 99; ++p) {
    char key[8];
    std::snprintf(key, sizeof key, "K%02d", 99 - p);
    many.parts.push_back(line(p + 1, key) + line(p + 200, "ZZ"));
    many.sorted = line(p + 1, key) + many.sorted;
    zz += line(p + 200, "ZZ");
  }
  many.sorted += zz;
  cases.push_back(many);

  for (const Case& c : cases) {
    Fixture data;
    data.control();
    const int passes = static_cast<int>(c.parts.size());
    data.write_file(merge_control_file_name, "S\r\n" + number_to_text(dbl(passes)) + "\r\n");
    for (int p = 1; p <= passes; ++p) data.write_file(part_file_name("S", p), c.parts[static_cast<std::size_t>(p - 1)]);
    auto run = data.run(joinclt_main, "");
    EXPECT_EQ(run.chained_to(), "HUBMENU") << c.what << run.screen();
    EXPECT_EQ(data.file_bytes("S.SRT"), c.sorted) << c.what;
    for (int p = 1; p <= passes; ++p) EXPECT_FALSE(data.file_exists(part_file_name("S", p))) << c.what << p;
    EXPECT_FALSE(data.file_exists(merge_control_file_name)) << c.what;
  }
}

TEST(Joinclt, EqualKeysTakeTheEarlierPartFirst) {
  const auto p1 = read_sort_lines(line(5, "A") + line(2, "B") + line(9, "C"));
  const auto p2 = read_sort_lines(line(3, "B") + line(4, "B\"Q"));
  EXPECT_EQ(merge_parts({p1, p2}), line(5, "A") + line(2, "B") + line(3, "B") + line(4, "B\"Q") + line(9, "C"));
}

TEST(Joinclt, AMissingPartOrABadNameLeavesEverythingInPlace) {
  Fixture data;
  data.control();
  data.write_file(merge_control_file_name, "S\r\n 2\r\n");
  data.write_file("S.S01", line(2, "A"));
  auto run = data.run(joinclt_main, "{Enter}");
  EXPECT_TRUE(run.fatal());
  EXPECT_TRUE(data.file_exists("S.S01"));
  EXPECT_TRUE(data.file_exists(merge_control_file_name));
  EXPECT_FALSE(data.file_exists("S.SRT"));

  data.write_file(merge_control_file_name, "../S\r\n 1\r\n");
  EXPECT_TRUE(data.run(joinclt_main, "{Enter}").fatal());

  // A number of passes no int can hold is refused like 0 or 100.
  data.write_file(merge_control_file_name, "S\r\n 99999999999\r\n");
  EXPECT_TRUE(data.run(joinclt_main, "{Enter}").fatal());
  EXPECT_TRUE(data.file_exists("S.S01"));
  EXPECT_TRUE(data.file_exists(merge_control_file_name));

  // The sort file cannot be written: the parts and MRGCON stay for another try.
  data.write_file(merge_control_file_name, "S\r\n 1\r\n");
  std::filesystem::create_directory(data.path("S.SRT"));
  EXPECT_TRUE(data.run(joinclt_main, "{Enter}").fatal());
  EXPECT_TRUE(data.file_exists("S.S01"));
  EXPECT_TRUE(data.file_exists(merge_control_file_name));
}

}  // namespace
}  // namespace fd
