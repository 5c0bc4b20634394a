#pragma once
// The prices the item header remembers, by the fuel they are for: what an entry line
// offers as its price or cost, and where a new one is kept.
#include <optional>
#include <string>

#include "records/open_items.h"

namespace fd {

enum class Fuel { fuel, diesel, kero };

// Which fuel a line is priced as. The programs price some letters apart, and the files
// hold what each has always left, so the rule is the caller's:
enum class FuelRule {
  // Ticket entry: I and T fuel oil, D (or any line of a diesel customer) diesel, K
  // kerosene; none for the other types.
  ticket,
  // Route entry's offered selling price: kerosene for a K line (a diesel customer's
  // too), diesel for a D or X line and any other line of a diesel customer, fuel oil
  // otherwise.
  route,
  // By the letter alone: K kerosene, D diesel, anything else fuel oil (route entry's
  // load cost, and the selling price a route line leaves).
  letter,
};

// The fuel `type` is priced as under `rule`; only the ticket rule ever gives none.
std::optional<Fuel> fuel_of_line(char type, bool diesel_customer, FuelRule rule);

double& remembered_price(RememberedPrices& prices, Fuel fuel);
double& remembered_cost(RememberedPrices& prices, Fuel fuel);
double remembered_price(const RememberedPrices& prices, Fuel fuel);
double remembered_cost(const RememberedPrices& prices, Fuel fuel);

// The prices a terminal keeps (`mine`) and those it last read from the header (`seen`):
// stored into `header` as read under the data lock, each price this terminal changed
// since its own, every other as the header has it, so two terminals never put back each
// other's old prices. Afterwards both are what the header holds.
void store_remembered_prices(std::string& header, RememberedPrices& mine, RememberedPrices& seen);

}  // namespace fd
