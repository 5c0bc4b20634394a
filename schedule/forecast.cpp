/*
 * Turns the logged degree days into a due date and an order quantity for a customer. The
 * DegreeDays constructor does the heavy work once: it finds the months with figures, the newest
 * entry and a recent average, then lays all days from 1980 to the horizon into running totals.
 * After that sum() is one subtraction and day_reaching() a binary search over the same totals.
 * forecast() and implied_k_factor() use only these queries, so stored and projected days look
 * alike to them.
 */
#include "schedule/forecast.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "common/dates.h"
#include "records/calendar.h"
#include "records/degdays.h"

namespace fd::forecast {

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// The window spans exactly 100 years, so a two-digit year stands for one year only.
constexpr int first_file_year = 1980;
constexpr int last_file_year = 2079;

struct Ymd {
  int y, m, d;
};

Ymd split(Day d) {
  const year_month_day ymd{d};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

Day make_day(int y, int m, int d) {
  return Day{year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}};
}

}  // namespace

std::optional<Day> parse_date(std::string_view date) {
  if (date.size() < 8 || !is_calendar_date(date)) return std::nullopt;
  const year_month_day ymd{year{full_year(date_year(date))}, month{static_cast<unsigned>(date_month(date))},
                           day{static_cast<unsigned>(date_day(date))}};
  // Conversion to Day would not reject a day past the month's end but roll it on: 02/30/91 would
  // become 03/02/91.
  if (!ymd.ok()) return std::nullopt;
  return Day{ymd};
}

std::string date_text(Day d) {
  const Ymd t = split(d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", t.m % 100, t.d % 100, t.y % 100);
  return buf;
}

// --- Degree days ---------------------------------------------------------------------

int DegreeDays::byte_of(int y, int m, int d) const {
  // Returns -1 where the file has no byte for the day, which callers tell apart from a stored 0 by
  // testing for above 0.
  if (y < first_file_year || y > last_file_year) return -1;
  const int r = degdays::record_of(m, y % 100);
  const std::size_t at = static_cast<std::size_t>(r - 1) * degdays::record_length + static_cast<std::size_t>(d - 1);
  if (at >= file_.size()) return -1;
  // Without the unsigned cast a byte above 127 could turn negative and pass for a missing one.
  const int v = static_cast<unsigned char>(file_[at]);
  return v > degdays::max_value ? 0 : v;
}

// The year check also keeps the index inside counts_, since a day near the horizon can fall after
// 2079.
bool DegreeDays::month_counts(int y, int m) const {
  if (y < first_file_year || y > last_file_year) return false;
  return counts_[static_cast<std::size_t>(month_index(y, m))] != 0;
}

// Walks back from the year before y and skips months without figures, so the years used need not
// be adjacent. In a month that counts, a day of 0 is averaged in as a real 0.
std::optional<double> DegreeDays::history_average(int y, int m, int d) const {
  int years = 0;
  double total = 0;
  for (int earlier = y - 1; earlier >= first_file_year && years < history_years; --earlier) {
    if (!month_counts(earlier, m)) continue;
    total += byte_of(earlier, m, d);
    ++years;
  }
  if (years == 0) return std::nullopt;
  return total / years;
}

// The steps depend on each other: byte_of() needs file_, is_stored() needs counts_ and
// last_entered_, and projected() needs counts_ and recent_average_. The running totals call both,
// so they have to come last.
DegreeDays::DegreeDays(std::string_view file, Day today)
    : file_(file), today_(today), first_(make_day(first_file_year, 1, 1)) {
  // Which months hold history: a record that exists and has some figure above 0. A
  // month of zero bytes (cleared, or never written) holds none.
  counts_.assign(static_cast<std::size_t>(last_file_year - first_file_year + 1) * 12, 0);
  for (int y = first_file_year; y <= last_file_year; ++y)
    for (int m = 1; m <= 12; ++m) {
      const int length = month_lengths[static_cast<std::size_t>(m - 1)];
      for (int d = 1; d <= length; ++d)
        if (byte_of(y, m, d) > 0) {
          counts_[static_cast<std::size_t>(month_index(y, m))] = 1;
          break;
        }
    }

  // The newest figure entered: the log is kept day by day, so the days after it (up
  // to today) are not entered yet, whatever their bytes hold.
  for (Day d = today; d >= first_; d -= days{1}) {
    const Ymd t = split(d);
    if (t.y > last_file_year) continue;
    if (!month_counts(t.y, t.m)) {
      // The loop's own step back then lands on the last day of the month before.
      d = make_day(t.y, t.m, 1);  // the whole month holds nothing
      continue;
    }
    // February 29 has no byte of its own, so it cannot be the newest entry.
    if (!(t.m == 2 && t.d == 29) && byte_of(t.y, t.m, t.d) > 0) {
      last_entered_ = d;
      break;
    }
  }

  int recent = 0;
  double recent_total = 0;
  for (int i = 0; i < recent_days; ++i) {
    // Days of the window that are not stored are left out of the divisor too: with 13 of 14
    // stored, the total is divided by 13.
    const Day d = today - days{i};
    if (!is_stored(d)) continue;
    const Ymd t = split(d);
    recent_total += byte_of(t.y, t.m, std::min(t.d, t.m == 2 ? 28 : 31));
    ++recent;
  }
  recent_average_ = recent > 0 ? recent_total / recent : 0;

  const Day last = today + days{horizon_days};
  const auto count = last < first_ ? 0 : static_cast<std::size_t>((last - first_).count() + 1);
  // One entry more than there are days, with prefix_[0] at 0. If the horizon ends before 1980 only
  // that entry exists, which the queries detect as a size below 2.
  prefix_.assign(count + 1, 0.0);
  Day d = first_;
  for (std::size_t i = 0; i < count; ++i, d += days{1}) {
    double v;
    if (is_stored(d)) {
      const Ymd t = split(d);
      v = byte_of(t.y, t.m, t.m == 2 && t.d == 29 ? 28 : t.d);
    } else {
      v = projected(d);
    }
    prefix_[i + 1] = prefix_[i] + v;
  }
}

// A 0 up to the newest entry is a real figure if its month has others; a month with none is
// projected even when later months are filled.
bool DegreeDays::is_stored(Day d) const {
  if (!last_entered_ || d > *last_entered_ || d < first_) return false;
  const Ymd t = split(d);
  return month_counts(t.y, t.m);
}

double DegreeDays::projected(Day d) const {
  Ymd t = split(d);
  if (t.m == 2 && t.d == 29) t.d = 28;  // the file's February has 28 days
  return history_average(t.y, t.m, t.d).value_or(recent_average_);
}

double DegreeDays::figure(Day d) const {
  if (d < first_) return 0;
  const auto i = static_cast<std::size_t>((d - first_).count());
  return i + 1 < prefix_.size() ? prefix_[i + 1] - prefix_[i] : 0;
}

double DegreeDays::sum(Day first, Day last) const {
  if (prefix_.size() < 2 || first > last) return 0;
  // The totals hold one entry more than the days, so the last day's offset is the size less 2.
  const Day end = first_ + days{static_cast<long>(prefix_.size()) - 2};
  if (first < first_) first = first_;
  if (last > end) last = end;
  // Checked again because clamping turns a range wholly outside the covered days into a reversed
  // one.
  if (first > last) return 0;
  const auto a = static_cast<std::size_t>((first - first_).count());
  const auto b = static_cast<std::size_t>((last - first_).count());
  return prefix_[b + 1] - prefix_[a];
}

std::optional<Day> DegreeDays::day_reaching(Day first, double need, Day limit) const {
  if (prefix_.size() < 2) return std::nullopt;
  const Day end = std::min(limit, first_ + days{static_cast<long>(prefix_.size()) - 2});
  if (first < first_) first = first_;
  if (first > end) return std::nullopt;
  const auto a = static_cast<std::size_t>((first - first_).count());
  const auto b = static_cast<std::size_t>((end - first_).count());
  // Sums of whole figures and averages: a hair below the need is the need.
  const double target = prefix_[a] + need - 1e-9;
  // The search relies on totals that never fall. Entry j covers the days before offset j, hence
  // the start at a + 1 and the final - 1. Needing 725 from 01/02/91 with 130 stored through 01/14
  // and 20 a day after leaves 595, met on the 30th day, 02/13.
  const auto it = std::lower_bound(prefix_.begin() + static_cast<long>(a) + 1,
                                   prefix_.begin() + static_cast<long>(b) + 2, target);
  if (it == prefix_.begin() + static_cast<long>(b) + 2) return std::nullopt;
  return first_ + days{(it - prefix_.begin()) - 1};
}

bool DegreeDays::stale() const {
  // An entry exactly three days old is still current: on 01/15, 01/12 is not stale and 01/11 is.
  return !last_entered_ || *last_entered_ < today_ - days{stale_after_days};
}

// --- The forecast ---------------------------------------------------------------------

double reserve_of(const CustomerFacts& c) {
  // A reserve larger than the tank also falls back to the quarter, which keeps fractions: 275
  // gives 68.75.
  return c.reserve > 0 && c.reserve <= c.tank_size ? c.reserve : c.tank_size / 4.0;
}

Forecast forecast(const CustomerFacts& c, const std::vector<Delivery>& deliveries, const DegreeDays& days_) {
  Forecast f;
  if (!c.last_delivery) return f;
  const Day last = *c.last_delivery;
  // A K factor above 50, or a customer without a tank size, is handled as an interval customer.
  const bool has_k = c.k_factor > 0 && c.k_factor <= 50 && c.tank_size > 0;
  if (!has_k) {
    if (c.delivery_days <= 0) return f;
    f.basis = Basis::interval;
    f.due = last + days{c.delivery_days};
    return f;
  }
  f.basis = Basis::k_factor;

  // The fill: the delivery of the last-delivery date, or the newest one; the last posted
  // of a day wins.
  const Delivery* fill = nullptr;
  for (const Delivery& d : deliveries)
    if (d.date == last) fill = &d;
  if (!fill)
    for (const Delivery& d : deliveries)
      if (!fill || d.date >= fill->date) fill = &d;
  f.level_after_fill = c.tank_size;
  // Recorded level plus delivery can exceed the tank: 100 + 200 in a 275 tank counts as 275.
  if (fill) f.level_after_fill = std::clamp(fill->in_tank + fill->gallons, 0.0, static_cast<double>(c.tank_size));

  const double k = c.k_factor;
  const Day today = days_.today();
  // Counting starts the day after the fill; 150 degree days at K 5 are 30 gallons used.
  f.degree_days_since = days_.sum(last + days{1}, today);
  f.gallons_left = f.level_after_fill - f.degree_days_since / k;

  const double reserve = reserve_of(c);
  // Handled apart because the search starts the day after the fill and could not return the fill
  // day itself.
  if (f.level_after_fill <= reserve)
    f.due = last;
  else
    f.due = days_.day_reaching(last + days{1}, (f.level_after_fill - reserve) * k, today + days{horizon_days});
  if (f.due) {
    const double level = f.level_after_fill - days_.sum(last + days{1}, *f.due) / k;
    const double room = std::clamp(c.tank_size - level, 0.0, static_cast<double>(c.tank_size));
    // The due day can overshoot the reserve: 1110 degree days at K 5 use 222 gallons, so 222 are
    // ordered, not 220. The small addition keeps a rounding error from losing a whole gallon.
    f.to_order = static_cast<int>(std::floor(room + 1e-9));
  }
  return f;
}

std::optional<double> implied_k_factor(const std::vector<Delivery>& deliveries, const DegreeDays& days_) {
  std::map<Day, double> by_day;
  // The map merges deliveries of one day and sorts the days, so the input order does not matter.
  for (const Delivery& d : deliveries) by_day[d.date] += d.gallons;
  if (static_cast<int>(by_day.size()) < k_check_min_deliveries) return std::nullopt;
  std::vector<double> ks;
  for (auto it = std::next(by_day.begin()); it != by_day.end(); ++it) {
    const auto before = std::prev(it);
    // Avoids dividing by zero; the skipped day still opens the next interval.
    if (it->second <= 0) continue;
    ks.push_back(days_.sum(before->first + days{1}, it->first) / it->second);
  }
  if (ks.empty()) return std::nullopt;
  // Keeps the newest intervals: with six of them, from is 1 and the oldest is dropped.
  const std::size_t from = ks.size() > k_check_intervals ? ks.size() - k_check_intervals : 0;
  double total = 0;
  for (std::size_t i = from; i < ks.size(); ++i) total += ks[i];
  return total / static_cast<double>(ks.size() - from);
}

bool k_factor_differs(double stored, double implied) {
  if (stored <= 0) return false;  // no K to be off: the customer is on a delivery interval
  // Measured against the stored K: for 5, an implied 5.7 is 14 percent off and passes, 5.8 is 16
  // and differs.
  return std::fabs(implied - stored) / stored * 100.0 > k_check_tolerance;
}

}  // namespace fd::forecast
