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
#include "records/sort_order.h"
#include "testing/fixture.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;

// A customer with just a name; the other fields keep the defaults of CustomerSpec, so a test
// depends on nothing else in the record.
CustomerSpec named(std::string name) {
  CustomerSpec c;
  c.name = std::move(name);
  return c;
}

std::string line(int record, const std::string& key) {
  return sort_entry_line(record, key);
}

// Pads with spaces to n, and also cuts a longer text; the default of 20 is key_length, the width
// at which build_key cuts a key.
std::string padded(const std::string& s, std::size_t n = 20) {
  std::string t = s;
  t.resize(n, ' ');
  return t;
}

// The file name, then (field, selection) pairs ending in the field 0.
std::string sort_keys(const std::string& name, const std::vector<std::pair<int, std::string>>& keys) {
  // An empty selection becomes a bare {Enter}: the name BIG with the pair (1, "") gives
  // BIG{Enter}1{Enter}{Enter}0{Enter}.
  std::string s = name + "{Enter}";
  for (const auto& [field, selection] : keys) s += std::to_string(field) + "{Enter}" + selection + "{Enter}";
  return s + "0{Enter}";
}

// The key text a customer gets, or nullopt when a selection drops it.
std::optional<std::string> key_text(const std::string& m, const std::string& a,
                                    const std::vector<keyorder::KeyDef>& defs) {
  auto key = keyorder::build_key(m, a, defs);
  if (!key) return std::nullopt;
  return key->text;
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
    EXPECT_EQ(key_text(m, a, k.defs), k.key) << k.defs.front().field << " " << k.defs.front().selection;
  }
  // A budget with cents against the same amount typed.
  c.budget_limit = 150.1;
  const std::string cents = testing::customer_record_bytes(c);
  EXPECT_EQ(key_text(cents, a, {{22, "=150.1"}}), " 150.1");
  EXPECT_EQ(key_text(cents, a, {{22, ">150.1"}}), std::nullopt);
  EXPECT_EQ(key_text(cents, a, {{22, "<150.1"}}), std::nullopt);
}

TEST(KeyorderKeys, LineEndsAndTheEndMarkNeverReachTheSortFile) {
  const std::string m = testing::customer_record_bytes(named("A\r\nB\x1a\"C,D"));
  const std::string a = testing::annex_record_bytes(named(""));
  EXPECT_EQ(key_text(m, a, {{1, ""}}), padded("A  B \"C,D"));
}

// Entries whose order is the given text, record numbers 1, 2, ...
std::vector<keyorder::SortEntry> entries_of(const std::vector<std::string>& orders) {
  std::vector<keyorder::SortEntry> e;
  for (const std::string& o : orders) e.push_back({{o, o}, static_cast<int>(e.size()) + 1});
  return e;
}

std::vector<int> records_of(const std::vector<keyorder::SortEntry>& e) {
  std::vector<int> r;
  for (const auto& x : e) r.push_back(x.record);
  return r;
}

TEST(KeyorderKeys, PartitionSortOrdersAndKeepsItsOrderOfEqualKeys) {
  auto e = entries_of({"B", "A", "B"});
  keyorder::partition_sort(e);
  EXPECT_EQ(records_of(e), (std::vector<int>{2, 3, 1}));
  // Orders of bytes above every text a key could hold still sort: the scan ends at the end.
  e = entries_of({std::string(30, '\xff'), std::string(25, '\xff'), "A"});
  keyorder::partition_sort(e);
  EXPECT_EQ(records_of(e), (std::vector<int>{3, 2, 1}));

  std::mt19937 gen(7);
  for (int n : {0, 1, 2, 17, 500}) {
    std::vector<std::string> given;
    for (int i = 1; i <= n; ++i)
      given.push_back(std::string(1, static_cast<char>('A' + gen() % 5)) + std::to_string(gen() % 50));
    e = entries_of(given);
    keyorder::partition_sort(e);
    std::vector<std::string> expected = given, sorted;
    std::sort(expected.begin(), expected.end());
    for (const auto& x : e) sorted.push_back(x.key.order);
    EXPECT_EQ(sorted, expected) << n;
    // Every record number travels with its key.
    std::vector<int> seen = records_of(e);
    for (const auto& x : e) EXPECT_EQ(x.key.text, given[static_cast<std::size_t>(x.record - 1)]);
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
  // With no keys scripted the run stops at its first question, where the sort files already
  // present are listed.
  EXPECT_TRUE(data.run(keyorder_main, "").shows("EXISTING FILES OLD.SRT"));
  // The name typed is cut to MY: neither the part after the space nor the extension reaches the
  // file name.
  auto run = data.run(keyorder_main, sort_keys("MY SORT.X", {{1, "SM"}}));
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  // JONES MARY does not begin with SM, and "smith lower" fails because case counts. SMALL sorts
  // before SMITH, so record 4 comes first.
  EXPECT_EQ(data.file_bytes("MY.SRT"), line(4, padded("SMALL ANN")) + line(2, padded("SMITH JOHN")));
  // A sort that fits in one pass must not leave its numbered part behind.
  EXPECT_FALSE(data.file_exists("MY.S01"));
  // The field number printed with its spaces, then one more, then the name.
  EXPECT_EQ(run.screen_row(7).substr(20, 25), " 1  COMPANY            SM") << run.screen();
  EXPECT_EQ(run.screen_row(9).substr(0, 36), "SORTING, 2 RECORDS, PLEASE WAIT 10:3") << run.screen();

  // The key screen while key 1 is asked: "KEY  1 : " with the field's default "0  " at column 10.
  auto keys = data.run(keyorder_main, "{Enter}");
  // The script ends after the file name, which leaves the key questions on the screen to be
  // examined.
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
  // The first {Enter} takes the default file name. The rest wanders through fields 6, 1 and 7 and
  // back, and must end with the single key 1 and the selection SM.
  const std::string keys =
      "{Enter}"
      "6{Enter}{Left}"         // Left at the selection's first position: key 1's field again
      "1{Enter}{Enter}"        // key 1: field 1, every customer
      "7{Enter}{Up}"           // Up in key 2's selection: key 1's selection
      "SM{Enter}{Up}"          // Up in key 2's field: key 1's field ("1  ")
      "{Enter}{Enter}0{Enter}";  // key 1 as it stands (SM kept); 0 ends at one key
  auto run = data.run(keyorder_main, keys);
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  // The same lines as a plain sort by field 1 with SM, so the 6 and the 7 typed on the way left no
  // key behind.
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(4, padded("SMALL ANN")) + line(2, padded("SMITH JOHN")));
  EXPECT_EQ(run.screen_row(7).substr(20, 25), " 1  COMPANY            SM") << run.screen();
  EXPECT_EQ(run.screen_row(8).substr(19, 1), std::string("\xC8")) << run.screen();  // one key: the box ends
}

TEST(Keyorder, ADescendingKeyStaysDescendingWhenAskedAgain) {
  Fixture data;
  data.control();
  for (int n = 1; n <= 3; ++n) {
    CustomerSpec c = named("C");
    c.tank_size = std::vector<int>{275, 1000, 50}[static_cast<std::size_t>(n - 1)];
    data.customer(n, c);
  }
  // Up in key 2's field: key 1's field again, offered as "13-".
  auto run = data.run(keyorder_main, "{Enter}13-{Enter}{Enter}{Up}{Enter}{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(3, " 1000") + line(2, " 275") + line(4, " 50"));
  EXPECT_EQ(run.screen_row(7).substr(20, 14), " 13- TANK SIZE") << run.screen();
}

TEST(Keyorder, NoKeysWritesEveryRecordAndAFieldAbove23IsAskedAgain) {
  Fixture data;
  data.control();
  data.customer(1, named("B"));
  data.customer(3, named("A"));  // customer 2's record was never written: zeros
  // With no keys the three records all have the key "". The partition starts with 2, 3, 4: record
  // 4 is copied to the front, record 3 to the back, and the pivot, record 2, fills the middle,
  // which gives 4, 2, 3.
  auto run = data.run(keyorder_main, "../x{Enter}24{Enter}.3{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  // Cut at "."; equal keys in the order the partition sort leaves them.
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(4, "") + line(2, "") + line(3, ""));
  EXPECT_GE(run.beeps, 2);  // 24 and .3 (which rounds to 0) name no field
  // The default name.
  auto again = data.run(keyorder_main, "{Enter}1{Enter}{Enter}0{Enter}");
  // The unwritten record has a name of 20 zero bytes, which sorts before any letter, so record 3
  // comes first.
  EXPECT_EQ(data.file_bytes("CUSTOMER.SRT"), line(3, std::string(20, '\0')) + line(4, padded("A")) + line(2, padded("B")));
}

TEST(Keyorder, NoCustomersLeaveAnEmptySortFileInPlaceOfTheOld) {
  Fixture data;
  data.control();
  // The header's number is the next free record. Customers begin at record 2, so a 2 here means
  // there are none.
  data.customer_header(2);
  data.write_file("CUSTOMER.SRT", line(2, "OLD"));
  auto run = data.run(keyorder_main, "{Enter}0{Enter}");
  EXPECT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  EXPECT_TRUE(data.file_exists("CUSTOMER.SRT"));
  // The old entry must be gone as well: the file is replaced by an empty one, not left as it was.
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

// Customers whose number, date and text fields each hold their own spread of values:
// tank sizes with ties (-200 to 1275), K factors, balances stored left- or right-
// justified with negatives, last sales from 1995 to 2004, distinct names.
struct Spread {
  int tank;
  double k;
  double balance;
  std::string balance_text;
  int day;  // the last sale's place in time
  std::string last_sale;
  std::string name;
};

std::vector<Spread> spread(int count) {
  std::vector<Spread> out;
  auto perm = [&](int i, int a, int b) { return (i * a + b) % count; };
  for (int i = 0; i < count; ++i) {
    Spread s;
    s.tank = perm(i, 2741, 97) % 60 * 25 - 200;
    s.k = perm(i, 1009, 5) / 8.0 - 100;
    s.balance = perm(i, 3163, 41) / 4.0 - 500;
    char text[32];
    if (i % 3 == 0)
      std::snprintf(text, sizeof text, "%g", s.balance);
    else
      std::snprintf(text, sizeof text, i % 3 == 1 ? "%.2f" : "%8.2f", s.balance);
    s.balance_text = text;
    s.day = perm(i, 2029, 13);
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", s.day / 28 % 12 + 1, s.day % 28 + 1,
                  (1995 + s.day / 336) % 100);
    s.last_sale = text;
    std::snprintf(text, sizeof text, "C%04d", perm(i, 1237, 11));
    s.name = text;
    out.push_back(s);
  }
  return out;
}

void write_spread(Fixture& data, const std::vector<Spread>& customers) {
  std::string master = customer_header_record(static_cast<int>(customers.size()) + 2),
              annex = new_annex_record();
  for (const Spread& s : customers) {
    CustomerSpec c = named(s.name);
    c.tank_size = s.tank;
    c.k_factor = s.k;
    c.last_delivery = s.last_sale;
    master += testing::customer_record_bytes(c);
    std::string a = testing::annex_record_bytes(c);
    annex::open_balance.set(a, s.balance_text);
    annex += a;
  }
  data.write_file(std::string("data/") + customer_file_name, master);
  data.write_file(std::string("data/") + annex_file_name, annex);
}

// The record numbers of a sort file, in its order.
std::vector<int> sorted_records(const std::string& bytes) {
  std::vector<int> out;
  for (const SortLine& l : read_sort_lines(bytes)) out.push_back(l.record);
  return out;
}

TEST(Keyorder, NumbersAndDatesSortByValueEitherWayInOneOrManyPasses) {
  struct Case {
    const char* typed;  // the key fields as typed
    std::vector<SortField> fields;
  };
  const std::vector<Case> cases = {
      {"13,1", {{13}, {1}}},
      {"13-,1", {{13, true}, {1}}},
      {"12", {{12}}},
      {"19-", {{19, true}}},
      {"19", {{19}}},
      {"16", {{16}}},
      {"16-", {{16, true}}},
      {"1-", {{1, true}}},
      {"16-,13", {{16, true}, {13}}},
  };
  // What each field compares, as the user means it.
  auto less = [](const std::vector<SortField>& fields, const Spread& a, const Spread& b) {
    for (const SortField& f : fields) {
      auto value = [&](const Spread& s) {
        switch (f.field) {
          case 13:
            return static_cast<double>(s.tank);
          case 12:
            return s.k;
          case 19:
            return s.balance;
          case 16:
            return static_cast<double>(s.day);
          default:
            return 0.0;
        }
      };
      if (f.field == 1 && a.name != b.name) return f.descending ? b.name < a.name : a.name < b.name;
      if (value(a) != value(b)) return f.descending ? value(b) < value(a) : value(a) < value(b);
    }
    return false;
  };
  // 40 customers sort in one pass; 3100 in two, which the merge joins.
  for (int count : {40, 3100}) {
    const std::vector<Spread> customers = spread(count);
    for (const Case& c : cases) {
      Fixture data;
      std::filesystem::create_directory(data.path("data"));
      data.drives['B'] = data.path("data");
      data.control({.drive = 'B'});
      write_spread(data, customers);
      std::string keys = "S{Enter}";
      std::string typed = c.typed;
      for (std::size_t at = 0; at != std::string::npos;) {
        const std::size_t comma = typed.find(',', at);
        keys += typed.substr(at, comma - at) + "{Enter}{Enter}";
        at = comma == std::string::npos ? comma : comma + 1;
      }
      auto run = data.run(keyorder_main, keys + "0{Enter}");
      const std::string what = std::string(c.typed) + " over " + std::to_string(count);
      if (count > 3000) {
        ASSERT_EQ(run.chained_to(), "JOINCLT") << what << run.screen();
        EXPECT_EQ(data.file_bytes(merge_control_file_name),
                  "S\r\n 2\r\n" + sort_fields_text(c.fields) + "\r\n")
            << what;
        ASSERT_EQ(data.run(joinclt_main, "").chained_to(), "HUBMENU") << what;
      } else {
        ASSERT_EQ(run.chained_to(), "HUBMENU") << what << run.screen();
      }
      std::vector<int> records(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) records[static_cast<std::size_t>(i)] = i + 2;
      std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
        return less(c.fields, customers[static_cast<std::size_t>(a - 2)],
                    customers[static_cast<std::size_t>(b - 2)]);
      });
      const std::string sorted = data.file_bytes("S.SRT");
      EXPECT_EQ(sorted_records(sorted), records) << what;
      if (c.fields.size() == 1 && c.fields[0].field == 19 && c.fields[0].descending) {
        // The key is the balance as stored; the screen shows the key as typed.
        const Spread& top = customers[static_cast<std::size_t>(records[0] - 2)];
        EXPECT_EQ(read_sort_lines(sorted).front().key, padded(top.balance_text, 8)) << what;
        EXPECT_EQ(run.screen_row(7).substr(20, 17), " 19- OPEN BALANCE") << what << run.screen();
      }
    }
  }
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
  // Collects the ZZ lines in part order, the order in which the merge must write equal keys.
  std::string zz;
  for (int p = 1; p <= 99; ++p) {
    char key[8];
    std::snprintf(key, sizeof key, "K%02d", 99 - p);
    // The record number p + 200 shows which part a ZZ line came from, so a wrong order among the
    // equal keys is seen.
    many.parts.push_back(line(p + 1, key) + line(p + 200, "ZZ"));
    // Part 1 holds K98 and part 99 holds K00, so putting each new line in front builds the
    // ascending order.
    many.sorted = line(p + 1, key) + many.sorted;
    zz += line(p + 200, "ZZ");
  }
  many.sorted += zz;
  cases.push_back(many);

  for (const Case& c : cases) {
    Fixture data;
    data.control();
    const int passes = static_cast<int>(c.parts.size());
    // The count is written with number_to_text, which gives the same leading space as the " 3" the
    // sort itself leaves.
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
  // Both parts hold B: record 2 of the first part must come before record 3 of the second. B"Q is
  // longer than B and follows it, and its inner quote must survive reading and writing.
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

  // Key fields the merge cannot take, or no customers to make their order from.
  for (const char* control : {"S\r\n 1\r\n24\r\n", "S\r\n 1\r\n19-\r\n"}) {
    data.write_file(merge_control_file_name, control);
    EXPECT_TRUE(data.run(joinclt_main, "{Enter}").fatal()) << control;
    EXPECT_TRUE(data.file_exists("S.S01"));
    EXPECT_TRUE(data.file_exists(merge_control_file_name));
    EXPECT_FALSE(data.file_exists("S.SRT"));
    EXPECT_FALSE(data.file_exists(customer_file_name));
  }

  // The sort file cannot be written: the parts and MRGCON stay for another try.
  data.write_file(merge_control_file_name, "S\r\n 1\r\n");
  std::filesystem::create_directory(data.path("S.SRT"));
  EXPECT_TRUE(data.run(joinclt_main, "{Enter}").fatal());
  EXPECT_TRUE(data.file_exists("S.S01"));
  EXPECT_TRUE(data.file_exists(merge_control_file_name));
}

}  // namespace
}  // namespace fd
