#include "programs/KEYORDER/keyorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "outside/JOINCLT/joinclt.h"
#include "programs/KEYORDER/sort_key.h"
#include "records/customer.h"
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
    std::vector<std::string> expected(k.begin() + 1, k.end() - 1);
    std::sort(expected.begin(), expected.end());
    keyorder::partition_sort(k, r);
    EXPECT_EQ(std::vector<std::string>(k.begin() + 1, k.end() - 1), expected) << n;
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
  EXPECT_TRUE(run.shows("1 COMPANY")) << run.screen();
}

TEST(Keyorder, NoKeysWritesEveryRecordAndAFieldAbove23IsAskedAgain) {
  Fixture data;
  data.control();
  data.customer(1, named("B"));
  data.customer(3, named("A"));  // customer 2's record was never written: zeros
  auto run = data.run(keyorder_main, "../x{Enter}24{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  // Cut at "."; equal keys in the order the partition sort leaves them.
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(4, "") + line(2, "") + line(3, ""));
  EXPECT_GE(run.beeps, 1);
  // The default name.
  auto again = data.run(keyorder_main, "{Enter}1{Enter}{Enter}0{Enter}");
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(3, std::string(20, '\0')) + line(4, padded("A")) + line(2, padded("B")));
}

TEST(Keyorder, ManyCustomersSortInPassesThatTheMergeJoins) {
  Fixture data;
  data.control();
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
  data.write_file(customer_file_name, master);
  data.write_file(annex_file_name, annex);
  auto run = data.run(keyorder_main, sort_keys("BIG", {{1, ""}}));
  EXPECT_EQ(run.chained_to(), "JOINCLT") << run.screen();
  EXPECT_TRUE(data.file_exists("BIG.S01"));
  EXPECT_TRUE(data.file_exists("BIG.S03"));
  EXPECT_EQ(data.file_bytes(merge_control_file_name), "BIG\r\n 3\r\n");

  auto merged = data.run(joinclt_main, "");
  EXPECT_EQ(merged.chained_to(), "HUBMENU") << merged.screen();
  std::sort(expected.begin(), expected.end());
  std::string want;
  for (const auto& [key, rec] : expected) want += line(rec, key);
  EXPECT_EQ(data.file_bytes("BIG.SRT"), want);
  EXPECT_FALSE(data.file_exists("BIG.S01"));
  EXPECT_FALSE(data.file_exists(merge_control_file_name));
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
}

}  // namespace
}  // namespace fd
