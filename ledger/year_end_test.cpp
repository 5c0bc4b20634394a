#include "ledger/year_end.h"

#include <gtest/gtest.h>

#include <map>

#include "common/ageing.h"
#include "common/dates.h"
#include "common/screen_helpers.h"
#include "ledger/posting.h"
#include "records/customer.h"
#include "records/open_items.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::ItemSpec;
using testing::LinkSlots;

// A ledger in memory: items appended in order, each customer's slots as given.
struct Books {
  std::vector<std::string> records;  // record 2 onwards
  std::map<int, LinkSlots> slots;    // by customer number
  std::map<int, double> annex_balance;

  int add(const ItemSpec& it, bool second_half = false) {
    records.push_back(testing::item_record_bytes(it));
    const int r = static_cast<int>(records.size()) + 1;
    if (it.customer > 0 && it.customer_rec < 0)
      (second_half ? slots[it.customer].second : slots[it.customer].first).push_back(r);
    return r;
  }
  std::string items() const {
    std::string out =
        testing::item_header_bytes({.next_item = static_cast<int>(records.size()) + 2, .prices = {}});
    for (const auto& r : records) out += r;
    return out;
  }
  std::string links() const {
    const int last = slots.empty() ? 1 : slots.rbegin()->first + 1;
    std::string out = empty_link_record();
    for (int r = 2; r <= last; ++r) {
      auto it = slots.find(r - 1);
      out += it == slots.end() ? empty_link_record() : testing::link_record_bytes(it->second);
    }
    return out;
  }
  // Balances as the items say unless told otherwise.
  std::string annex() const {
    const int last = slots.empty() ? 1 : slots.rbegin()->first + 1;
    std::string out(annex::record_length, ' ');
    for (int r = 2; r <= last; ++r) {
      std::string a(annex::record_length, ' ');
      auto told = annex_balance.find(r - 1);
      annex::open_balance.set(a, balance_text(told != annex_balance.end() ? told->second : sum(r - 1)));
      out += a;
    }
    return out;
  }
  double sum(int customer) const {
    double s = 0;
    for (const auto& r : records)
      if (item::customer_rec.get(r) == customer + 1 && !is_killed(r)) s += balance_total(r);
    return round_cents(s);
  }
  year_end::Plan close(std::string_view date) const {
    return year_end::plan_close(items(), links(), annex(), date);
  }
};

std::string record_in(const std::string& file, int r) {
  return file.substr(static_cast<std::size_t>(r - 1) * item::record_length, item::record_length);
}

std::vector<int> listed(const std::string& links, const std::string& items, int customer) {
  const ItemLinks l = read_links(
      links.substr(static_cast<std::size_t>(customer) * item_link::record_length, item_link::record_length));
  return listed_items(l, static_cast<int>(items.size() / item::record_length) + 1);
}

// The ageing run's view of one customer.
ageing::AgedCustomer aged(const std::string& items, const std::string& links, int customer) {
  std::vector<std::string> own, dates;
  for (int r : listed(links, items, customer)) {
    const std::string it = record_in(items, r);
    if (is_deleted(it, customer + 1)) continue;
    own.push_back(it);
    dates.push_back(normalised_date(item::item_date.get(it)));
  }
  return ageing::age_customer(own, dates, 12, 31, 26);
}

void expect_same_ageing(const std::string& items_before, const std::string& links_before,
                        const year_end::Plan& plan, int customer, bool may_grow_older) {
  const auto before = aged(items_before, links_before, customer);
  const auto after = aged(plan.items, plan.links, customer);
  EXPECT_DOUBLE_EQ(before.total, after.total) << "customer " << customer;
  if (may_grow_older) return;
  for (std::size_t c = 1; c <= 4; ++c)
    EXPECT_DOUBLE_EQ(before.settled.buckets[c], after.settled.buckets[c]) << "column " << c;
}

const year_end::CustomerClose* find(const year_end::Plan& plan, int customer) {
  for (const auto& c : plan.customers)
    if (c.customer_record == customer + 1) return &c;
  return nullptr;
}

TEST(YearEndClose, SettledHistoryGoesAndTheAgeingStaysTheSame) {
  Books b;
  b.add({.customer = 1, .ticket = "1001", .date = "01/10/26", .amount = 100});
  b.add({.customer = 1, .ticket = "22", .date = "02/05/26", .type = "P", .amount = 100});
  b.add({.customer = 1, .ticket = "1002", .date = "03/01/26", .amount = 40, .state_tax = 2.5});
  b.add({.customer = 1, .ticket = "23", .date = "03/20/26", .type = "P", .amount = 42.5});
  const int late = b.add({.customer = 1, .ticket = "1003", .date = "12/05/26", .amount = 80});
  const auto plan = b.close("11/30/26");
  const auto* c = find(plan, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->removed, 4);
  EXPECT_EQ(c->folded, 0);
  EXPECT_EQ(c->kept, 1);
  EXPECT_DOUBLE_EQ(c->balance, 80);
  EXPECT_EQ(plan.items_before, 5);
  EXPECT_EQ(plan.items_after, 1);
  EXPECT_EQ(listed(plan.links, plan.items, 1), std::vector<int>{2});
  EXPECT_EQ(record_in(plan.items, 2), b.records[static_cast<std::size_t>(late - 2)]);
  EXPECT_EQ(item_header::next_item.get(plan.items), 3);
  expect_same_ageing(b.items(), b.links(), plan, 1, false);
}

TEST(YearEndClose, APartlyPaidChargeDatesTheOpeningBalance) {
  struct Case {
    const char* what;
    std::vector<ItemSpec> items;
    double amount;
    const char* date;
  } cases[] = {
      {"partly paid",
       {{.customer = 1, .date = "03/01/26", .amount = 100},
        {.customer = 1, .date = "05/01/26", .amount = 60},
        {.customer = 1, .date = "06/01/26", .type = "P", .amount = 120},
        {.customer = 1, .date = "08/15/26", .amount = 30}},
       70,
       "05/01/26"},
      {"paid ahead, then charged",
       {{.customer = 1, .date = "02/01/26", .type = "P", .amount = 50},
        {.customer = 1, .date = "04/01/26", .amount = 30},
        {.customer = 1, .date = "07/01/26", .amount = 45}},
       25,
       "07/01/26"},
      {"credit balance",
       {{.customer = 1, .date = "04/01/26", .amount = 50},
        {.customer = 1, .date = "05/01/26", .type = "P", .amount = 80}},
       -30,
       "05/01/26"},
      {"discount and a negative charge",
       {{.customer = 1, .date = "01/02/26", .amount = 200},
        {.customer = 1, .date = "01/03/26", .type = "A", .amount = -4},
        {.customer = 1, .date = "02/01/26", .type = "P", .amount = 196},
        {.customer = 1, .date = "09/01/26", .amount = 75},
        {.customer = 1, .date = "09/02/26", .type = "C", .amount = -5}},
       70,
       "09/01/26"},
  };
  for (const Case& c : cases) {
    Books b;
    for (const auto& it : c.items) b.add(it);
    b.add({.customer = 1, .ticket = "LATE", .date = "12/20/26", .amount = 10});
    const auto plan = b.close("11/30/26");
    const auto* got = find(plan, 1);
    ASSERT_NE(got, nullptr) << c.what;
    EXPECT_DOUBLE_EQ(got->folded_amount, c.amount) << c.what;
    EXPECT_EQ(got->folded_date, c.date) << c.what;
    const auto now = listed(plan.links, plan.items, 1);
    ASSERT_EQ(now.size(), 2u) << c.what;
    const std::string fwd = record_in(plan.items, now[0]);
    EXPECT_EQ(item::ticket.get(fwd), "BALFWD  ");
    EXPECT_EQ(item_type_of(fwd), 'B');
    EXPECT_EQ(item::customer_rec.get(fwd), 2);
    EXPECT_DOUBLE_EQ(item_total(fwd), c.amount) << c.what;
    EXPECT_EQ(item::ticket.get(record_in(plan.items, now[1])), "LATE    ");
    expect_same_ageing(b.items(), b.links(), plan, 1, true);
  }
}

TEST(YearEndClose, ItemsThatAreNotTheCustomersLeave) {
  Books b;
  b.add({.customer = 1, .date = "03/01/26", .type = "L", .amount = 900});  // a load listed under the vendor
  b.add({.customer = 1, .customer_rec = 0, .amount = 0});
  b.slots[1].first.push_back(3);  // removed by the item editor, slot left
  b.add({.customer = 1, .ticket = "KILL", .date = "12/03/26", .amount = 70});
  const int theirs = b.add({.customer = 2, .date = "12/04/26", .amount = 15});
  b.slots[1].first.push_back(theirs);
  const int later_load = b.add({.customer = 1, .date = "12/15/26", .type = "L", .amount = 800});
  const int own = b.add({.customer = 1, .date = "12/05/26", .amount = 10});
  b.add({.customer_rec = 7, .date = "12/20/26", .type = "L", .amount = 500});  // ticket entry's, unlisted
  b.add({.customer_rec = 7, .date = "10/20/26", .type = "L", .amount = 400});
  const auto plan = b.close("11/30/26");
  const auto* c = find(plan, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->removed, 4);
  EXPECT_EQ(c->kept, 1);
  EXPECT_EQ(find(plan, 2), nullptr);
  // Kept in their order: customer 2's item, the later load, the own item, the unlisted later load.
  ASSERT_EQ(plan.items_after, 4);
  EXPECT_EQ(record_in(plan.items, 2), b.records[static_cast<std::size_t>(theirs - 2)]);
  EXPECT_EQ(record_in(plan.items, 3), b.records[static_cast<std::size_t>(later_load - 2)]);
  EXPECT_EQ(record_in(plan.items, 4), b.records[static_cast<std::size_t>(own - 2)]);
  EXPECT_DOUBLE_EQ(item::amount.get(record_in(plan.items, 5)), 500);
  EXPECT_EQ(listed(plan.links, plan.items, 1), (std::vector<int>{3, 4}));
  EXPECT_EQ(listed(plan.links, plan.items, 2), std::vector<int>{2});
}

TEST(YearEndClose, HalvesOfALinkRecordStayApart) {
  Books b;
  b.add({.customer = 1, .date = "01/05/26", .amount = 100});
  b.add({.customer = 2, .date = "01/06/26", .amount = 5});
  b.add({.customer = 1, .date = "01/20/26", .type = "P", .amount = 100}, true);
  b.add({.customer = 1, .date = "12/02/26", .amount = 30}, true);
  b.add({.customer = 1, .date = "12/03/26", .amount = 20});
  const auto plan = b.close("11/30/26");
  const ItemLinks l = read_links(plan.links.substr(item_link::record_length, item_link::record_length));
  EXPECT_EQ(l.item_slots[1], 4);  // the 12/03 charge, first half
  EXPECT_EQ(l.item_slots[2], 0);
  EXPECT_EQ(l.item_slots[129], 3);  // the 12/02 charge, second half
  EXPECT_EQ(l.last_slot, 129);
  expect_same_ageing(b.items(), b.links(), plan, 1, false);
  expect_same_ageing(b.items(), b.links(), plan, 2, false);
}

TEST(YearEndClose, ACompactedFileStepsOverRecord8224) {
  Books b;
  b.add({.customer = 1, .date = "01/05/26", .amount = 100});
  b.add({.customer = 1, .date = "01/06/26", .type = "P", .amount = 100});
  // Unlisted loads of the open year fill the file past 8224; 8224 itself is the empty item.
  while (b.records.size() < 8300) {
    if (b.records.size() + 2 == item::unreachable_record)
      b.records.push_back(removed_item(new_item_record()));
    else
      b.add({.customer_rec = 9, .date = "12/10/26", .type = "L", .amount = 1});
  }
  const int past = b.add({.customer = 1, .date = "12/11/26", .amount = 7});
  const auto plan = b.close("11/30/26");
  EXPECT_EQ(plan.items_before, 8300);
  EXPECT_EQ(plan.items_after, 8298);
  EXPECT_EQ(record_in(plan.items, item::unreachable_record), removed_item(new_item_record()));
  EXPECT_EQ(listed(plan.links, plan.items, 1), std::vector<int>{past - 2});
  EXPECT_EQ(record_in(plan.items, past - 2), b.records[static_cast<std::size_t>(past - 2)]);
  EXPECT_EQ(plan.free_places, item::capacity - 8298);
}

TEST(YearEndClose, AWrongAnnexBalanceIsListedAndSetRight) {
  Books b;
  b.add({.customer = 1, .date = "12/05/26", .amount = 80});
  b.annex_balance[1] = 999;
  const auto plan = b.close("11/30/26");
  const auto* c = find(plan, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->balance_corrected);
  EXPECT_DOUBLE_EQ(c->annex_balance, 999);
  EXPECT_TRUE(plan.annex_changes);
  EXPECT_DOUBLE_EQ(
      text_to_number(annex::open_balance.get(plan.annex.substr(annex::record_length, annex::record_length))),
      80);
}

TEST(YearEndClose, NothingToCloseChangesNothing) {
  struct Case {
    const char* what;
    std::vector<ItemSpec> items;
  } cases[] = {
      {"all after the closing date", {{.customer = 1, .date = "12/05/26", .amount = 80}}},
      {"one open charge", {{.customer = 1, .date = "06/05/26", .amount = 80}}},
      {"a date no calendar has",
       {{.customer = 1, .date = "02/30/26", .amount = 80},
        {.customer = 1, .date = "03/30/26", .type = "P", .amount = 80}}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    Books b;
    for (const auto& it : c.items) b.add(it);
    b.slots[2];
    EXPECT_TRUE(b.close("11/30/26").changes_nothing()) << c.what;
  }
}

TEST(YearEndClose, ASecondCloseWithTheSameDateChangesNothing) {
  Books b;
  b.add({.customer = 1, .date = "03/01/26", .amount = 100});
  b.add({.customer = 2, .date = "03/02/26", .amount = 10});
  b.add({.customer = 1, .date = "05/01/26", .amount = 60});
  b.add({.customer = 1, .date = "06/01/26", .type = "P", .amount = 120});
  b.add({.customer = 2, .date = "03/09/26", .type = "P", .amount = 10});
  b.add({.customer = 1, .ticket = "KILL", .date = "06/02/26", .amount = 1});
  b.add({.customer = 1, .date = "12/01/26", .amount = 5});
  const auto first = b.close("11/30/26");
  ASSERT_FALSE(first.changes_nothing());
  const auto second = year_end::plan_close(first.items, first.links, first.annex, "11/30/26");
  EXPECT_TRUE(second.changes_nothing());
  EXPECT_EQ(second.items, first.items);
}

TEST(YearEndClose, NotesBeforeTheFileIsFull) {
  struct Case {
    int next_item;
    const char* note;
  } cases[] = {
      {2, ""},
      {29491, ""},  // 29,488 items (record 8224 not counted): not more than 90 % of 32,765
      {29492, "ITEM FILE 90% FULL - RUN THE YEAR-END CLOSE"},
      {30475, "ITEM FILE 93% FULL - RUN THE YEAR-END CLOSE"},
      {item::last_record + 1, "ITEM FILE 100% FULL - RUN THE YEAR-END CLOSE"},
  };
  for (const Case& c : cases) EXPECT_EQ(year_end::item_file_warning(c.next_item), c.note) << c.next_item;
  ItemLinks links;
  links.last_slot = 240;
  EXPECT_EQ(year_end::link_record_warning(links), "");
  links.last_slot = 241;
  EXPECT_EQ(year_end::link_record_warning(links),
            "ONLY 15 ITEM SLOTS LEFT FOR THIS CUSTOMER - RUN THE YEAR-END CLOSE");
}

}  // namespace
}  // namespace fd
