/*
 * Checks what make_sort_key gives, both the order bytes and the stored text, and the field list
 * that is handed to the merge. Small builders turn a few field values into a customer's raw master
 * and annex records, and order() keeps just the order bytes made from them. The largest test lists
 * customers in the sequence they must sort in and compares their bytes pair by pair. The later
 * tests pin the cut at 20 characters and which field lists are taken or refused.
 */
#include "records/sort_order.h"

#include <gtest/gtest.h>

#include <functional>

#include "records/customer.h"
#include "testing/data_dir.h"

namespace fd {
namespace {

using testing::CustomerSpec;

struct Customer {
  std::string master, annex;
};

// A customer built from its fields, then changed in its raw records (texts stored as given).
Customer make(const std::function<void(CustomerSpec&)>& set, const std::function<void(Customer&)>& raw = {}) {
  CustomerSpec fields;
  // Set before the callback runs, so customers of a test that leaves the name alone share one name
  // and it cannot decide their order.
  fields.name = "X";
  set(fields);
  Customer c{testing::customer_record_bytes(fields), testing::annex_record_bytes(fields)};
  // An empty std::function tests false, so a caller that leaves out raw gets the records just as
  // built.
  if (raw) raw(c);
  return c;
}

Customer tank(int t) {
  return make([=](CustomerSpec& s) { s.tank_size = t; });
}
Customer k_factor(double k) {
  return make([=](CustomerSpec& s) { s.k_factor = k; });
}
// The balance goes straight into the annex record because its blanks are part of the test: "
// 100.00" and "100" must differ as text and still tie by value.
Customer balance_name(const char* b, const char* n) {
  return make([=](CustomerSpec& s) { s.name = n; },
              [=](Customer& c) { annex::open_balance.set(c.annex, b); });
}
Customer balance(const char* b) {
  return balance_name(b, "X");
}
Customer last_sale(const char* date) {
  return make([=](CustomerSpec& s) { s.last_delivery = date; });
}
Customer past_due(double amount) {
  return make([](CustomerSpec&) {}, [=](Customer& c) { annex::age_amount.set(c.annex, amount); });
}
Customer name(std::string n) {
  return make([](CustomerSpec&) {}, [=](Customer& c) { customer::client_name.set(c.master, n); });
}
Customer name_tank_zip(const char* n, int t, const char* zip) {
  return make([=](CustomerSpec& s) {
    s.name = n;
    s.zip = zip;
    s.tank_size = t;
  });
}
// The type is fixed, so where two customers share the sale date as well, only the last-paid date
// can tell them apart.
Customer type_sale_paid(const char* sale, const char* paid) {
  return make([=](CustomerSpec& s) {
    s.customer_type = "OIL";
    s.last_delivery = sale;
    s.last_paid = paid;
  });
}

// std::string compares characters as unsigned bytes, which the order relies on: a positive number
// gets its top bit set, so its first byte is 0x80 or more and sorts after the inverted bytes of a
// negative one.
std::string order(const Customer& c, const std::vector<SortField>& f) {
  return make_sort_key(c.master, c.annex, f).order;
}

TEST(SortOrder, NumbersByValueDatesByWindowedDateEitherDirection) {
  struct Case {
    const char* what;
    std::vector<SortField> fields;
    std::vector<Customer> in_order;
  };
  // Several rows would fail if sorted as text. A tank of 1000 would come before 275, and
  // right-aligned "   129.5" before "  129.25". In the date row 80 counts as 1980 and 79 as 2079,
  // so 11/30/79 comes last. In the row of balances and names, the two balances of 100 tie, which
  // leaves B and C to the name, while A with 50 comes last.
  const std::vector<Case> cases = {
      {"tank size", {{13}}, {tank(-5), tank(275), tank(1000), tank(32000)}},
      {"tank size, largest first", {{13, true}}, {tank(1000), tank(275), tank(0), tank(-5)}},
      {"K factor, singles in exponent form too",
       {{12}},
       {k_factor(-0.5), k_factor(9.5), k_factor(12), k_factor(1e8)}},
      {"balance text, either justification, blank as 0",
       {{19}},
       {balance("-12.5"), balance("   -3"), balance("        "), balance(".5"), balance("39.56"),
        balance("  129.00"), balance("1000")}},
      {"balance, largest first",
       {{19, true}},
       {balance("1000"), balance("  129.00"), balance("39.56"), balance("-12.5")}},
      {"last sale across 1999/2000, blank first",
       {{16}},
       {last_sale(""), last_sale("01/05/80"), last_sale("12/20/99"), last_sale("01/05/00"),
        last_sale("03/01/00"), last_sale("11/30/79")}},
      {"last sale, latest first, blank last",
       {{16, true}},
       {last_sale("03/01/00"), last_sale("01/05/00"), last_sale("12/20/99"), last_sale("")}},
      {"past due amount by value, not as right-aligned text",
       {{23}},
       {past_due(-5), past_due(39.5), past_due(129.25), past_due(129.5)}},
      {"text as bytes", {{1}}, {name("AB"), name("ABC"), name("Ab"), name("b")}},
      {"text descending, NUL bytes below spaces",
       {{1, true}},
       {name("b"), name("ABC"), name("AB"), name(std::string("AB\0\0", 4))}},
      {"tank then ZIP: the number ends where its value does",
       {{13}, {7}},
       {name_tank_zip("A", 275, "99999"), name_tank_zip("A", 1000, "00001"),
        name_tank_zip("A", 1000, "00002")}},
      {"balance largest first, then names ascending",
       {{19, true}, {1}},
       {balance_name("100", "B"), balance_name("  100.00", "C"), balance_name("50", "A")}},
      {"a date cut by the 20 characters sorts by the whole date",
       {{9}, {16}, {18}},
       {type_sale_paid("01/01/99", "12/20/99"), type_sale_paid("01/01/99", "01/05/00")}},
  };
  // The comparison is strict, so two customers whose keys come out equal fail just as a wrong
  // order does.
  for (const Case& c : cases)
    for (std::size_t i = 0; i + 1 < c.in_order.size(); ++i)
      for (std::size_t j = i + 1; j < c.in_order.size(); ++j)
        EXPECT_LT(order(c.in_order[i], c.fields), order(c.in_order[j], c.fields))
            << c.what << ": " << i << " " << j;
}

TEST(SortOrder, KeyTextStaysAsStoredAndWhatIsCutOffTakesNoPart) {
  const Customer a = name_tank_zip("SMITH", 275, "12345"), b = name_tank_zip("SMITH", 1000, "00001");
  // The stored text is the fields' texts as always; the tank after a 30-character name
  // never reaches the key, so neither does it order.
  EXPECT_EQ(make_sort_key(a.master, a.annex, {{13, true}, {7}}).text, " 275" + std::string("12345     "));
  // The name fills the 20 characters with its padding, so nothing of the tank text is stored.
  EXPECT_EQ(make_sort_key(a.master, a.annex, {{1}, {13}}).text, std::string("SMITH") + std::string(15, ' '));
  // The tank would start at character 30, past the end of the key, so 275 and 1000 give equal
  // order bytes.
  EXPECT_EQ(order(a, {{1}, {13}}), order(b, {{1}, {13}}));
  // Ascending text fields alone order as their stored text.
  const Customer c = name("A\r\nB");
  EXPECT_EQ(make_sort_key(c.master, c.annex, {{1}}).text, "A  B" + std::string(16, ' '));
  // CR and LF became blanks before the order was made, so the name sorts as "A  B", between "A  A"
  // and "A  C". With the raw CR, which is below a blank, it would sort before both.
  EXPECT_LT(order(c, {{1}}), order(name("A  C"), {{1}}));
  EXPECT_GT(order(c, {{1}}), order(name("A  A"), {{1}}));
}

TEST(SortOrder, FieldsHandedToTheMerge) {
  const std::vector<SortField> f = {{19, true}, {16}, {1}};
  EXPECT_EQ(sort_fields_text(f), "19-,16,1");
  const auto back = parse_sort_fields("19-,16,1");
  ASSERT_TRUE(back);
  EXPECT_EQ(sort_fields_text(*back), "19-,16,1");
  // An empty list is valid and gives no fields; it must stay distinct from nullopt, which means
  // the text was refused.
  EXPECT_TRUE(parse_sort_fields("")->empty());
  // Only one "-" is taken off an item, so "1--" leaves "1-", which is not all digits. "1,,2" has
  // an empty item and "123" has more than two digits.
  for (const char* bad : {"0", "24", "1,,2", "x", "1--", "-1", "123"})
    EXPECT_FALSE(parse_sort_fields(bad)) << bad;
  EXPECT_FALSE(orders_beyond_text({{1}, {7}, {2}}));
  EXPECT_TRUE(orders_beyond_text({{1, true}}));
  for (int numeric_or_date : {12, 13, 16, 17, 18, 19, 20, 22, 23})
    EXPECT_TRUE(orders_beyond_text({{1}, {numeric_or_date}})) << numeric_or_date;
}

}  // namespace
}  // namespace fd
