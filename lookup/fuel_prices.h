#pragma once
// The prices the item header remembers, by the fuel they are for: what an entry line
// offers as its price or cost, and where a new one is kept.
#include <optional>
#include <string>

#include "records/open_items.h"

namespace fd {

enum class Fuel { fuel, diesel, kero };

// The fuel an entry line's type is priced as: I and T fuel oil, D (or any line of a
// diesel customer) diesel, K kerosene; none for the other types.
std::optional<Fuel> fuel_of_line(char type, bool diesel_customer);

double& remembered_price(RememberedPrices& prices, Fuel fuel);
double& remembered_cost(RememberedPrices& prices, Fuel fuel);
double remembered_price(const RememberedPrices& prices, Fuel fuel);
double remembered_cost(const RememberedPrices& prices, Fuel fuel);

// The selling price route entry offers: kerosene's for a K line; diesel's for a D or X
// line and for any other line of a diesel customer; fuel oil's otherwise. (Ticket entry
// prices a diesel customer's K line as diesel: fuel_of_line.)
double remembered_selling_price(const RememberedPrices& prices, char line_type, bool diesel_customer);

// The prices a terminal keeps (`mine`) and those it last read from the header (`seen`):
// stored into `header` as read under the data lock, each price this terminal changed
// since its own, every other as the header has it, so two terminals never put back each
// other's old prices. Afterwards both are what the header holds.
void store_remembered_prices(std::string& header, RememberedPrices& mine, RememberedPrices& seen);

}  // namespace fd
