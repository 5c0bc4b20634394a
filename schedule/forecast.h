#pragma once
// The delivery forecast: when a customer's tank reaches its reserve, from the K factor
// (degree days per gallon), the last fill and the degree days logged since, with the
// days not yet logged projected from the same days of earlier years. Pure functions
// over what the files hold; DUELIST reads the files and prints the results.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fd::forecast {

using Day = std::chrono::sys_days;

// How far ahead a forecast walks.
inline constexpr int horizon_days = 120;
// Degree days entered longer ago than this make the forecast stale.
inline constexpr int stale_after_days = 3;
// Earlier years a projected day averages over, at most.
inline constexpr int history_years = 10;
// Days up to today averaged when no earlier year has a figure for a day.
inline constexpr int recent_days = 14;

// A stored date MM/DD/YY (or MM-DD-YY) as a day of the year window; nullopt for a
// blank or impossible date.
std::optional<Day> parse_date(std::string_view date);
// MM/DD/YY.
std::string date_text(Day d);

// The degree days of every day from 1980 through the forecast's horizon: the stored
// figure where the file has one, otherwise the projection. The file is read whole once.
class DegreeDays {
 public:
  DegreeDays(std::string_view file, Day today);

  // The figure a day counts with (stored or projected); 0 outside 1980 .. horizon.
  double figure(Day d) const;
  // Sum of figure() over first .. last (inclusive); 0 when first > last.
  double sum(Day first, Day last) const;
  // The first day d of first .. limit with sum(first, d) >= need; nullopt when none.
  std::optional<Day> day_reaching(Day first, double need, Day limit) const;

  // The newest day with a stored figure above 0, up to today.
  std::optional<Day> last_entered() const { return last_entered_; }
  // Nothing entered in the last few days: the forecast runs on projections.
  bool stale() const;
  Day today() const { return today_; }

  // Whether a day's figure is stored (not projected), and the projection of a day.
  bool is_stored(Day d) const;
  double projected(Day d) const;

 private:
  int month_index(int year, int month) const { return (year - 1980) * 12 + month - 1; }
  int byte_of(int year, int month, int day) const;
  bool month_counts(int year, int month) const;
  std::optional<double> history_average(int year, int month, int day) const;

  std::string file_;
  Day today_;
  Day first_;                        // 01/01/1980
  std::vector<char> counts_;         // per month: the record exists and holds a figure
  std::optional<Day> last_entered_;
  double recent_average_ = 0;
  std::vector<double> prefix_;       // prefix_[i] = figures of days first_ .. first_ + i - 1
};

// What the forecast needs of a customer record.
struct CustomerFacts {
  double k_factor = 0;  // degree days per gallon
  int tank_size = 0;
  int reserve = 0;
  int delivery_days = 0;
  std::optional<Day> last_delivery;
};

// A delivery item of the customer (types I, T, D, K, not deleted), in posting order.
struct Delivery {
  Day date;
  double gallons = 0;
  double in_tank = 0;
};

enum class Basis {
  k_factor,  // degree days: due when the tank reaches its reserve
  interval,  // no K factor: due delivery_days after the last delivery
  none,      // not forecast (no K factor and no interval, or no last delivery)
};

struct Forecast {
  Basis basis = Basis::none;
  double level_after_fill = 0;
  double degree_days_since = 0;  // the day after the last delivery through today
  double gallons_left = 0;       // today's estimate; below 0 when the tank ran dry
  std::optional<Day> due;        // nullopt: not due within the horizon
  std::optional<int> to_order;   // whole gallons; only on the K-factor basis
};

// A customer's reserve as the forecast takes it: a quarter of the tank when 0.
double reserve_of(const CustomerFacts& c);

Forecast forecast(const CustomerFacts& c, const std::vector<Delivery>& deliveries, const DegreeDays& days);

// The K factor a customer's deliveries imply: degree days between two delivery days
// divided by the gallons of the later one, averaged over the last five intervals.
// Deliveries of one day count as one. Nullopt with fewer than three delivery days.
inline constexpr int k_check_intervals = 5;
inline constexpr int k_check_min_deliveries = 3;
std::optional<double> implied_k_factor(const std::vector<Delivery>& deliveries, const DegreeDays& days);

// The stored K is worth retyping: off by more than this many percent (none stored is no
// degree-day customer, and has no difference to show).
inline constexpr double k_check_tolerance = 15.0;
bool k_factor_differs(double stored, double implied);

}  // namespace fd::forecast
