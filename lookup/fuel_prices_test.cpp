#include "lookup/fuel_prices.h"

#include <gtest/gtest.h>

#include <utility>

namespace fd {
namespace {

TEST(FuelPrices, LineTypesAndTheirRememberedFigures) {
  struct Case {
    char type;
    bool diesel_customer;
    FuelRule rule;
    std::optional<Fuel> fuel;
  };
  constexpr FuelRule ticket = FuelRule::ticket, route = FuelRule::route, letter = FuelRule::letter;
  for (const Case& c : {
           Case{'I', false, ticket, Fuel::fuel},
           Case{'T', true, ticket, Fuel::fuel},
           Case{'D', false, ticket, Fuel::diesel},
           Case{'K', true, ticket, Fuel::diesel},
           Case{'K', false, ticket, Fuel::kero},
           Case{'S', true, ticket, Fuel::diesel},
           Case{'S', false, ticket, std::nullopt},
           Case{'P', false, ticket, std::nullopt},
           // Route entry keeps kerosene for a diesel customer's K line and prices its
           // other lines, and every X line, as diesel.
           Case{'K', true, route, Fuel::kero},
           Case{'I', true, route, Fuel::diesel},
           Case{'X', false, route, Fuel::diesel},
           Case{'D', false, route, Fuel::diesel},
           Case{'T', false, route, Fuel::fuel},
           Case{' ', false, route, Fuel::fuel},
           Case{'K', true, letter, Fuel::kero},
           Case{'D', false, letter, Fuel::diesel},
           Case{'X', true, letter, Fuel::fuel},
           Case{'I', true, letter, Fuel::fuel},
       })
    EXPECT_EQ(fuel_of_line(c.type, c.diesel_customer, c.rule), c.fuel)
        << c.type << c.diesel_customer << static_cast<int>(c.rule);

  RememberedPrices p{.last_cost_kero = 1,
                     .last_price_fuel = 2,
                     .last_cost_fuel = 3,
                     .last_cost_diesel = 4,
                     .last_price_diesel = 5,
                     .last_price_kero = 6};
  EXPECT_EQ(remembered_price(std::as_const(p), Fuel::fuel), 2);
  EXPECT_EQ(remembered_price(std::as_const(p), Fuel::diesel), 5);
  EXPECT_EQ(remembered_price(std::as_const(p), Fuel::kero), 6);
  EXPECT_EQ(remembered_cost(std::as_const(p), Fuel::fuel), 3);
  EXPECT_EQ(remembered_cost(std::as_const(p), Fuel::diesel), 4);
  EXPECT_EQ(remembered_cost(std::as_const(p), Fuel::kero), 1);
  remembered_cost(p, Fuel::kero) = 9;
  remembered_price(p, Fuel::diesel) = 8;
  EXPECT_EQ(p.last_cost_kero, 9);
  EXPECT_EQ(p.last_price_diesel, 8);
}

// Two terminals each keep the prices they were offered: one storing its new fuel price
// must not put back its old diesel price over the one the other terminal stored since.
TEST(RememberedPrices, OnlyThePricesThisTerminalChangedGoBackToTheHeader) {
  std::string header = new_item_header(2);
  RememberedPrices start{.last_price_fuel = 1.25, .last_price_diesel = 1.5, .last_in_tank = 40};
  write_remembered_prices(header, start);
  RememberedPrices mine = start, seen = start;
  // Another terminal stores a diesel price; this one changes its fuel price and in-tank.
  RememberedPrices theirs = start;
  theirs.last_price_diesel = 1.75;
  write_remembered_prices(header, theirs);
  mine.last_price_fuel = 1.375;
  mine.last_in_tank = 80;
  store_remembered_prices(header, mine, seen);
  const RememberedPrices stored = read_remembered_prices(header);
  EXPECT_EQ(stored.last_price_fuel, 1.375);
  EXPECT_EQ(stored.last_price_diesel, 1.75);
  EXPECT_EQ(stored.last_in_tank, 80);
  // This terminal is offered the other's price from now on, and stores nothing of its own
  // again until it changes one.
  EXPECT_EQ(mine.last_price_diesel, 1.75);
  EXPECT_EQ(seen.last_price_diesel, 1.75);
  theirs = stored;
  theirs.last_price_fuel = 2;
  write_remembered_prices(header, theirs);
  store_remembered_prices(header, mine, seen);
  EXPECT_EQ(read_remembered_prices(header).last_price_fuel, 2);
}

}  // namespace
}  // namespace fd
