/*
 * Picks a remembered selling price, testing K first so a diesel customer's K line stays kerosene.
 */
#include "lookup/fuel_price.h"

namespace fd {

double remembered_selling_price(const RememberedPrices& prices, char line_type, bool diesel_customer) {
  if (line_type == 'K') return prices.last_price_kero;
  if (line_type == 'D' || line_type == 'X' || diesel_customer) return prices.last_price_diesel;
  return prices.last_price_fuel;
}

}  // namespace fd
