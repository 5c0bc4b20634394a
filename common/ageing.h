#pragma once
// The ageing arithmetic of the month-end run, apart from the screens: how old a charge
// is, which column it falls in, how a credit eats the oldest money first, and how a
// customer's columns are settled into a balance and an age class. These boundaries are
// the ageing run's own; statements age with others.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/number.h"

namespace fd::ageing {

// Columns 1-4: CURRENT, 30-60, 60-90, OVER 90 (index 0 unused).
using Buckets = std::array<double, 5>;

// Month lengths 1-12 for a report year: February has 29 days when the two-digit year is
// a multiple of 4 (00 included).
std::array<int, 13> report_month_days(int report_year);

// Days from the item date to the report date: 365-day years, the month sums from the
// report year's table for both dates. Years are windowed (80-99 1980s/90s, 00-79 2000s),
// so a 1999 item on a 2001 report is two years old, not in the future.
int age_in_days(int report_month, int report_day, int report_year, int item_month, int item_day, int item_year,
                const std::array<int, 13>& month_days);

// Column of a charge that old: 30 days and less (or a future date) CURRENT, 31-60
// 30-60, 61-90 60-90, more OVER 90.
int charge_column(int age_days);

// Adds a charge to its column; returns the column.
int add_charge(Buckets& b, double total, int age_days);

// Sets a (negative) credit against OVER 90, then 60-90, then 30-60, the rest to
// CURRENT; returns the column where it stopped (1 when it reached CURRENT).
int add_credit(Buckets& b, double total);

struct Settled {
  Buckets buckets{};
  int age_class = 0;       // 1-4: the oldest column holding more than 0.009; 0 none
  double age_amount = 0;   // the money in that column
};

// Negative columns are carried into the next older, then back into the next younger,
// and every column rounded to the cent.
Settled settle(Buckets b);

// Charges: T C K D S I and A whatever their sign; B and any other type but a payment
// when positive. Everything else (payments, negative others) is a credit.
bool is_charge(char type, double total);

// The number whose text the annex keeps as a customer's balance (whole cents). A
// double's 16-digit text of a cent value can end in a stray digit (879.19 reads
// 879.1900000000001), and the 8-character field would keep that tail instead of the
// amount. Every balance that fits the field has at most 7 digits, which a single's
// text gives exactly.
inline Number balance_number(double total) {
  return total > -100000 && total < 100000 ? sng(total) : dbl(total);
}

// One item as the run lists it: its place among the items given, the column it went
// to (for a credit, where it stopped) and its total.
struct AgedLine {
  std::size_t index;
  char type;
  int column;
  double total;
};

struct AgedCustomer {
  bool listed = false;  // false: nothing up to the report month, or within a cent of zero
  std::vector<AgedLine> lines;
  Settled settled;
  double total = 0;  // the listed items, each rounded to the cent, rounded
};

// A customer's items (their own, not deleted), in link order, with each item's date as
// the date check leaves it. Items dated after the report month are left out (they count
// only in the test whether anything is open); the rest are taken oldest first in the
// exchange order of the ageing run; loads and items of total 0 are not listed.
AgedCustomer age_customer(const std::vector<std::string>& items, const std::vector<std::string>& dates,
                          int report_month, int report_day, int report_year);

// An item's date read into its parts once (as date_month, date_day and date_year read it).
struct ItemDate {
  int month = 0, day = 0, year = 0;
};
ItemDate read_item_date(std::string_view date);

// The same over the records where they lie (views into the file image) and their dates
// read once.
AgedCustomer age_customer(std::span<const std::string_view> items, std::span<const ItemDate> dates,
                          int report_month, int report_day, int report_year);

}  // namespace fd::ageing
