#include "schedule/forecast.h"

#include <gtest/gtest.h>

#include "records/degdays.h"

namespace fd::forecast {
namespace {

Day on(const char* date) {
  return parse_date(date).value();
}

// A degree-day file built month by month.
struct DayFile {
  std::string bytes;
  void month(int m, int yy, int value, int through_day = 31) {
    std::array<int, 31> days{};
    for (int d = 0; d < through_day; ++d) days[static_cast<std::size_t>(d)] = value;
    put(m, yy, degdays::month_record(days, m));
  }
  void put(int m, int yy, const std::string& record) {
    const auto at = static_cast<std::size_t>(degdays::record_of(m, yy) - 1) * 32;
    if (bytes.size() < at + 32) bytes.resize(at + 32, '\0');
    bytes.replace(at, 32, record);
  }
};

// Today 01/15/91. This season: 10 a day, entered through 01/14. Last season: 20 a day
// from January to April, which the days from today on are projected from.
DayFile season_with_history() {
  DayFile f;
  for (int m : {1, 2, 3, 4}) f.month(m, 90, 20);
  f.month(12, 90, 10);
  f.month(1, 91, 10, 14);
  return f;
}

CustomerFacts k_customer(double k = 5, int tank = 275, int reserve = 55) {
  return {.k_factor = k, .tank_size = tank, .reserve = reserve, .last_delivery = on("01/01/91")};
}

TEST(Forecast, DueDateAndOrderFromTheLastFill) {
  const DayFile file = season_with_history();
  const DegreeDays days(file.bytes, on("01/15/91"));
  struct Case {
    const char* what;
    std::vector<Delivery> deliveries;
    double level;
    const char* due;
    int to_order;
  };
  // Used since 01/01: 13 stored days of 10, then 20 a day projected. Reserve 55, K 5.
  const std::vector<Case> cases = {
      // 100 + 200 is more than the tank holds: full, 1100 degree days to the reserve.
      {"filled to the tank", {{on("01/01/91"), 200, 100}}, 275, "03/04/91", 222},
      // No delivery item at all: the tank size.
      {"no delivery item", {}, 275, "03/04/91", 222},
      // In-tank 60 + 140 delivered: 200, 725 degree days to the reserve.
      {"in-tank recorded", {{on("01/01/91"), 140, 60}}, 200, "02/13/91", 221},
      // The item of the last-delivery date wins over an older one, even posted later.
      {"the last delivery's item", {{on("01/01/91"), 140, 60}, {on("12/01/90"), 275, 0}}, 200, "02/13/91", 221},
      // No item of that date: the newest one.
      {"last delivery's item missing", {{on("11/01/90"), 50, 0}, {on("12/01/90"), 140, 60}}, 200, "02/13/91", 221},
  };
  for (const Case& c : cases) {
    const Forecast f = forecast(k_customer(), c.deliveries, days);
    EXPECT_EQ(f.basis, Basis::k_factor) << c.what;
    EXPECT_DOUBLE_EQ(f.level_after_fill, c.level) << c.what;
    EXPECT_DOUBLE_EQ(f.degree_days_since, 150) << c.what;
    EXPECT_DOUBLE_EQ(f.gallons_left, c.level - 30) << c.what;
    ASSERT_TRUE(f.due) << c.what;
    EXPECT_EQ(date_text(*f.due), c.due) << c.what;
    EXPECT_EQ(f.to_order, c.to_order) << c.what;
  }
}

TEST(Forecast, ReserveOfZeroIsAQuarterOfTheTank) {
  const DayFile file = season_with_history();
  const DegreeDays days(file.bytes, on("01/15/91"));
  // Tank 200, reserve 50: (200 - 50) x 5 = 750 degree days; 130 stored, 31 days of 20.
  const Forecast f = forecast(k_customer(5, 200, 0), {}, days);
  EXPECT_EQ(date_text(*f.due), "02/14/91");
  EXPECT_EQ(f.to_order, 150);
}

TEST(Forecast, DueDatesInThePastAndBeyondTheHorizon) {
  const DayFile file = season_with_history();
  const DegreeDays days(file.bytes, on("01/15/91"));
  // Filled in December, K 2: 10 a day since 12/02 reaches the 440 to the reserve on
  // 01/14, the day before today.
  CustomerFacts december = k_customer(2);
  december.last_delivery = on("12/01/90");
  const Forecast past = forecast(december, {}, days);
  EXPECT_EQ(date_text(*past.due), "01/14/91");
  EXPECT_DOUBLE_EQ(past.gallons_left, 275 - 460 / 2.0);
  EXPECT_EQ(past.to_order, 220);
  // A tank at its reserve after the fill is due the day of the fill.
  const Forecast at_reserve = forecast(k_customer(), {{on("01/01/91"), 10, 40}}, days);
  EXPECT_EQ(date_text(*at_reserve.due), "01/01/91");
  EXPECT_EQ(at_reserve.to_order, 225);
  // K 50 on a 1000-gallon tank needs 37,500 degree days: not due in 120 days.
  const Forecast big = forecast(k_customer(50, 1000, 250), {}, days);
  EXPECT_FALSE(big.due);
  EXPECT_FALSE(big.to_order);
}

TEST(Forecast, IntervalCustomersAndCustomersNotForecast) {
  const DayFile file = season_with_history();
  const DegreeDays days(file.bytes, on("01/15/91"));
  CustomerFacts interval{.k_factor = 0, .tank_size = 275, .delivery_days = 30, .last_delivery = on("01/01/91")};
  const Forecast f = forecast(interval, {}, days);
  EXPECT_EQ(f.basis, Basis::interval);
  EXPECT_EQ(date_text(*f.due), "01/31/91");
  EXPECT_FALSE(f.to_order);
  // A K factor without a tank is no degree-day forecast either.
  CustomerFacts no_tank = k_customer(5, 0, 0);
  no_tank.delivery_days = 14;
  EXPECT_EQ(forecast(no_tank, {}, days).basis, Basis::interval);
  EXPECT_EQ(forecast({.tank_size = 275, .last_delivery = on("01/01/91")}, {}, days).basis, Basis::none);
  CustomerFacts never = k_customer();
  never.last_delivery.reset();
  EXPECT_EQ(forecast(never, {}, days).basis, Basis::none);
}

TEST(DegreeDaysFile, StaleWhenNothingEnteredInTheLastThreeDays) {
  struct Case {
    int entered_through;
    bool stale;
  };
  for (const Case c : {Case{14, false}, Case{12, false}, Case{11, true}}) {
    DayFile f;
    f.month(1, 91, 10, c.entered_through);
    const DegreeDays days(f.bytes, on("01/15/91"));
    EXPECT_EQ(date_text(*days.last_entered()), "01/" + std::to_string(c.entered_through) + "/91");
    EXPECT_EQ(days.stale(), c.stale) << c.entered_through;
  }
  // Nothing this January, December entered in full: last entered 12/31.
  DayFile december;
  december.month(12, 90, 30);
  december.put(1, 91, std::string(32, '\0'));
  EXPECT_EQ(date_text(*DegreeDays(december.bytes, on("01/15/91")).last_entered()), "12/31/90");
  EXPECT_TRUE(DegreeDays("", on("01/15/91")).stale());
}

TEST(DegreeDaysFile, ASeasonWithoutHistoryProjectsTheLastFourteenDays) {
  DayFile f;
  f.month(1, 90, 0);  // a cleared month is no history
  f.put(2, 90, std::string(32, '\0'));
  f.month(12, 90, 40);                     // before the fourteen days
  std::array<int, 31> jan{};
  for (int d = 1; d <= 14; ++d) jan[static_cast<std::size_t>(d - 1)] = d <= 7 ? 10 : 24;
  f.put(1, 91, degdays::month_record(jan, 1));
  const DegreeDays days(f.bytes, on("01/15/91"));
  // Stored 01/02-01/14: six days of 10 and seven of 24; today is not entered yet.
  EXPECT_DOUBLE_EQ(days.projected(on("01/20/91")), (6 * 10 + 7 * 24) / 13.0);
  EXPECT_NEAR(days.figure(on("02/10/91")), (6 * 10 + 7 * 24) / 13.0, 1e-9);
  EXPECT_DOUBLE_EQ(days.figure(on("01/14/91")), 24);
  EXPECT_FALSE(days.is_stored(on("01/15/91")));
}

TEST(DegreeDaysFile, HistoryIsTheTenLatestYearsWithFigures) {
  DayFile f;
  for (int yy = 80; yy <= 93; ++yy) f.month(3, yy, yy < 84 ? 100 : 10);
  f.month(3, 90, 0);  // cleared: left out, so 1983 is the tenth year
  f.month(1, 94, 10, 14);
  const DegreeDays days(f.bytes, on("01/15/94"));
  EXPECT_DOUBLE_EQ(days.projected(on("03/05/94")), (9 * 10 + 100) / 10.0);
}

TEST(KFactorCheck, AveragesTheLastFiveIntervals) {
  DayFile f;
  for (int m : {7, 8, 9, 10, 11, 12}) f.month(m, 90, 10);
  f.month(1, 91, 10, 14);
  const DegreeDays days(f.bytes, on("01/15/91"));
  // 30 days between deliveries of 60 gallons: 300 / 60 = K 5. The first interval
  // (07/01 to 08/01: 310 / 31 = 10) is the sixth from the end and left out.
  const std::vector<Delivery> six = {{on("07/01/90"), 100, 0}, {on("08/01/90"), 31, 0}, {on("08/31/90"), 60, 0},
                                     {on("09/30/90"), 60, 0},  {on("10/30/90"), 60, 0}, {on("11/29/90"), 60, 0},
                                     {on("12/29/90"), 60, 0}};
  EXPECT_DOUBLE_EQ(*implied_k_factor(six, days), 5.0);
  // Three deliveries, two of them on one day: two delivery days, no figure.
  EXPECT_FALSE(implied_k_factor({{on("11/29/90"), 30, 0}, {on("11/29/90"), 30, 0}, {on("12/29/90"), 60, 0}}, days));
  // Two intervals: 300/60 and 300/30.
  EXPECT_DOUBLE_EQ(
      *implied_k_factor({{on("10/30/90"), 60, 0}, {on("11/29/90"), 60, 0}, {on("12/29/90"), 30, 0}}, days), 7.5);

  struct Case {
    double stored, implied;
    bool differs;
  };
  for (const Case c : {Case{5, 5.7, false}, Case{5, 5.8, true}, Case{5, 4.3, false}, Case{5, 4.2, true},
                       Case{0, 5, false}})
    EXPECT_EQ(k_factor_differs(c.stored, c.implied), c.differs) << c.stored << " " << c.implied;
}

TEST(ForecastDates, StoredDatesReadInTheYearWindow) {
  EXPECT_EQ(date_text(on("12-31-99") + std::chrono::days{1}), "01/01/00");
  EXPECT_FALSE(parse_date("        "));
  EXPECT_FALSE(parse_date("02/30/91"));
  EXPECT_EQ(date_text(on("02/28/92") + std::chrono::days{1}), "02/29/92");
}

}  // namespace
}  // namespace fd::forecast
