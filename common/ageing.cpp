/*
 * Turns a customer's open items and a report date into four age columns, a total and an age class.
 * The main age_customer leaves out items after the report month, sorts the rest by date, then
 * sends each charge through age_in_days to add_charge and each credit to add_credit, all working
 * on one Buckets array that settle clears of carried negatives at the end. The order of items
 * matters, because a credit meets the columns as the earlier items left them.
 */
#include "common/ageing.h"

#include <cmath>
#include <string>

#include "common/dates.h"
#include "common/screen_helpers.h"
#include "records/calendar.h"
#include "records/open_items.h"

namespace fd::ageing {

std::array<int, 13> report_month_days(int report_year) {
  std::array<int, 13> d{};
  for (int m = 1; m <= 12; ++m) d[static_cast<std::size_t>(m)] = month_lengths[static_cast<std::size_t>(m - 1)];
  int yy = report_year % 100;
  // The remainder of a negative year is negative in C++; -1 becomes 99 here.
  if (yy < 0) yy += 100;
  if (yy % 4 == 0) d[2] = 29;
  return d;
}

namespace {
// Stops at 12 so that a larger month cannot index past the table; months 0 and 1 give 0.
int months_before(int month, const std::array<int, 13>& month_days) {
  int s = 0;
  for (int m = 1; m < month && m <= 12; ++m) s += month_days[static_cast<std::size_t>(m)];
  return s;
}
}  // namespace

int age_in_days(int report_month, int report_day, int report_year, int item_month, int item_day, int item_year,
                const std::array<int, 13>& month_days) {
  // An item of 12/20/00 on a 3/15/01 report: 365 + 59 - 334 - 20 + 15 = 85 days.
  return 365 * (full_year(report_year) - full_year(item_year)) + months_before(report_month, month_days) -
         months_before(item_month, month_days) - item_day + report_day;
}

int charge_column(int age_days) {
  // Rounding up puts the boundary after the 30th day: 30 days give 1, 31 give 2, and 0 or a
  // negative age falls through to column 1.
  const float periods = std::ceil(static_cast<float>(age_days) / 30.0f);
  if (periods >= 4) return 4;
  if (periods == 3) return 3;
  if (periods == 2) return 2;
  return 1;
}

int add_charge(Buckets& b, double total, int age_days) {
  const float periods = std::ceil(static_cast<float>(age_days) / 30.0f);
  const int col = charge_column(age_days);
  if (periods >= 1)
    b[static_cast<std::size_t>(col)] += round_cents(total);
  else
    b[1] = round_cents(b[1] + total);
  return col;
}

// With 50 in column 4 and 30 in column 3, a credit of -70 empties column 4, carries -20 on, leaves
// 10 in column 3 and returns 3.
int add_credit(Buckets& b, double total) {
  double remaining = total;
  for (int col = 4; col >= 2; --col) {
    double& bucket = b[static_cast<std::size_t>(col)];
    bucket = round_cents(bucket + remaining);
    remaining = 0;
    if (bucket >= 0) return col;
    remaining = round_cents(bucket);
    bucket = 0;
  }
  // What no older column could absorb lands here, so CURRENT may stay negative until later charges
  // or settle offset it.
  b[1] = round_cents(b[1] + remaining);
  return 1;
}

Settled settle(Buckets b) {
  // Columns of -50, 20, 0, 100 become 0, 0, 0, 70 in this pass. If column 4 itself ends negative,
  // the second pass brings the debt back, and after it column 1 alone can be below zero.
  for (std::size_t i = 1; i <= 3; ++i)
    if (b[i] < 0) b[i + 1] += b[i], b[i] = 0;
  for (std::size_t i = 4; i >= 2; --i)
    if (b[i] < 0) b[i - 1] += b[i], b[i] = 0;
  Settled s;
  for (std::size_t i = 1; i <= 4; ++i) s.buckets[i] = round_cents(b[i]);
  // Searching from the oldest column makes the first hit the age class; a single cent passes the
  // test.
  for (int i = 4; i >= 1; --i)
    if (s.buckets[static_cast<std::size_t>(i)] > 0.009) {
      s.age_class = i;
      s.age_amount = s.buckets[static_cast<std::size_t>(i)];
      break;
    }
  return s;
}

bool is_charge(char type, double total) {
  switch (type) {
    case 'T': case 'C': case 'K': case 'D': case 'S': case 'I': case 'A':
      return true;
    case 'P': case 'p':
      return false;
    default:
      return total > 0;
  }
}

AgedCustomer age_customer(const std::vector<std::string>& items, const std::vector<std::string>& dates,
                          int report_month, int report_day, int report_year) {
  // The views borrow the strings in `items`, which must outlive the call below.
  std::vector<std::string_view> views(items.begin(), items.end());
  std::vector<ItemDate> parts;
  parts.reserve(dates.size());
  for (const std::string& d : dates) parts.push_back(read_item_date(d));
  return age_customer(views, parts, report_month, report_day, report_year);
}

ItemDate read_item_date(std::string_view date) {
  return {date_month(date), date_day(date), date_year(date)};
}

// `dates` must run parallel to `items`, as both are read with the same index.
AgedCustomer age_customer(std::span<const std::string_view> items, std::span<const ItemDate> dates,
                          int report_month, int report_day, int report_year) {
  struct Listed {
    std::size_t index;
    long key;  // YYYYMMDD
  };
  AgedCustomer out;
  std::vector<Listed> listed;
  listed.reserve(items.size());
  double test_balance = 0;
  const int report_full = full_year(report_year);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Counted before the date filter: a November charge of 100.00 paid in January leaves the
    // customer unlisted on a December report.
    test_balance += round_cents(item_total(items[i]));
    const ItemDate& d = dates[i];
    const int y = full_year(d.year);
    // The day is not compared, so an item later in the report month stays in and its negative age
    // puts it in CURRENT.
    if (y > report_full || (y == report_full && d.month > report_month)) continue;
    listed.push_back({i, static_cast<long>(y) * 10000 + d.month * 100 + d.day});
  }
  // Each item counted to the cent, as the customer total and the balance count it (an
  // item may hold a fraction of a cent); and their binary sum can fall a hair inside the
  // cent (a customer owing .01 would sum to .00999...) and be taken for settled.
  test_balance = round_cents(test_balance);
  if (listed.empty() || (test_balance > -0.01 && test_balance < 0.01)) return out;
  out.listed = true;
  // The exchange order of the old run: equal dates keep the order it gives.
  for (std::size_t i = 0; i < listed.size(); ++i)
    for (std::size_t j = i; j < listed.size(); ++j)
      if (listed[i].key > listed[j].key) std::swap(listed[i], listed[j]);
  const std::array<int, 13> month_days = report_month_days(report_year);
  Buckets b{};
  double total_sum = 0;
  out.lines.reserve(listed.size());
  for (const Listed& l : listed) {
    const std::string_view it = items[l.index];
    const double total = item_total(it);
    const char type = item_type_of(it);
    // These items still counted in the test above, so a listed customer can end up with no lines.
    if (total == 0 || type == 'L') continue;
    int column;
    if (is_charge(type, total)) {
      const ItemDate& d = dates[l.index];
      // Out-of-range parts are replaced for the age alone; the filter and sort key used them as
      // read. Month 13 is aged as January.
      int m = d.month, dd = d.day, y = d.year;
      if (m > 12) m = 1;
      if (y > 99) y = 1;
      if (dd > 31) dd = 1;
      column = add_charge(b, total, age_in_days(report_month, report_day, report_year, m, dd, y, month_days));
    } else {
      column = add_credit(b, total);
    }
    out.lines.push_back({l.index, type, column, total});
    total_sum += round_cents(total);
  }
  out.settled = settle(b);
  out.total = round_cents(total_sum);
  return out;
}

}  // namespace fd::ageing
