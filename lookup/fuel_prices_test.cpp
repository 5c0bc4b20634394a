#include "lookup/fuel_prices.h"

#include <gtest/gtest.h>

#include <utility>

namespace fd {
namespace {

TEST(FuelPrices, LineTypesAndTheirRememberedFigures) {
  struct Case {
    char type;
    bool diesel_customer;
    std::optional<Fuel> fuel;
  };
  for (const Case& c :
       {Case{'I', false, Fuel::fuel}, Case{'T', true, Fuel::fuel}, Case{'D', false, Fuel::diesel},
        Case{'K', true, Fuel::diesel}, Case{'K', false, Fuel::kero}, Case{'S', true, Fuel::diesel},
        Case{'S', false, std::nullopt}, Case{'P', false, std::nullopt}})
    EXPECT_EQ(fuel_of_line(c.type, c.diesel_customer), c.fuel) << c.type << c.diesel_customer;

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

}  // namespace
}  // namespace fd
