#pragma once
// The remembered price a line is offered at, by its fuel: the header of the item file
// keeps one selling price for fuel oil, diesel and kerosene.
#include "records/open_items.h"

namespace fd {

// Kerosene's price for a K line; diesel's for a D or X line and for any line of a diesel
// customer; fuel oil's otherwise.
double remembered_selling_price(const RememberedPrices& prices, char line_type, bool diesel_customer);

}  // namespace fd
