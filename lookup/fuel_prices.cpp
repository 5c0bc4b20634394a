/*
 * Maps a line's letter to a fuel, and a fuel to its field in RememberedPrices. The non-const
 * lookups return references into the caller's struct, so assigning through them changes it.
 * Storing merges changed fields into the header, then brings both copies level with it.
 */
#include "lookup/fuel_prices.h"

namespace fd {

std::optional<Fuel> fuel_of_line(char type, bool diesel_customer, FuelRule rule) {
  switch (rule) {
    case FuelRule::ticket:
      if (type == 'I' || type == 'T') return Fuel::fuel;
      if (type == 'D' || diesel_customer) return Fuel::diesel;
      if (type == 'K') return Fuel::kero;
      return std::nullopt;
    case FuelRule::route:
      if (type == 'K') return Fuel::kero;
      if (type == 'D' || type == 'X' || diesel_customer) return Fuel::diesel;
      return Fuel::fuel;
    case FuelRule::letter:
      break;
  }
  return type == 'K' ? Fuel::kero : type == 'D' ? Fuel::diesel : Fuel::fuel;
}

double& remembered_price(RememberedPrices& prices, Fuel fuel) {
  switch (fuel) {
    case Fuel::diesel:
      return prices.last_price_diesel;
    case Fuel::kero:
      return prices.last_price_kero;
    case Fuel::fuel:
      break;
  }
  return prices.last_price_fuel;
}

double& remembered_cost(RememberedPrices& prices, Fuel fuel) {
  switch (fuel) {
    case Fuel::diesel:
      return prices.last_cost_diesel;
    case Fuel::kero:
      return prices.last_cost_kero;
    case Fuel::fuel:
      break;
  }
  return prices.last_cost_fuel;
}

double remembered_price(const RememberedPrices& prices, Fuel fuel) {
  // The copy is non-const, so the call below picks the reference overload; its value is copied out
  // on return.
  RememberedPrices copy = prices;
  return remembered_price(copy, fuel);
}

double remembered_cost(const RememberedPrices& prices, Fuel fuel) {
  RememberedPrices copy = prices;
  return remembered_cost(copy, fuel);
}

void store_remembered_prices(std::string& header, RememberedPrices& mine, RememberedPrices& seen) {
  RememberedPrices stored = read_remembered_prices(header);
  // With seen 1.25 and mine 1.375 the header takes 1.375; where the two agree, its own value
  // stays.
  for (double RememberedPrices::*price :
       {&RememberedPrices::last_cost_kero, &RememberedPrices::last_price_fuel,
        &RememberedPrices::last_cost_fuel, &RememberedPrices::last_cost_diesel,
        &RememberedPrices::last_price_diesel, &RememberedPrices::last_price_kero,
        &RememberedPrices::last_in_tank})
    if (mine.*price != seen.*price) stored.*price = mine.*price;
  write_remembered_prices(header, stored);
  // If seen kept its old values, the next call would store the same change again.
  mine = seen = stored;
}

}  // namespace fd
