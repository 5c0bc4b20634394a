#pragma once
// The texts an item line offers in its fields, and the line as it is listed.
#include <string>

#include "records/number.h"

namespace fd::itemedit {

// A money field's default: the number's text without a positive number's blank, cut
// two digits after the point (or ".00" added), fitted to `width`.
std::string money_text(Number value, std::size_t width);
// A number field's default: the number's text with its sign position, fitted to `width`.
std::string number_text(Number value, std::size_t width);

// From column 27 of a listed line: truck, amount, state tax, diesel tax, gallons,
// price, cost.
inline constexpr const char* line_picture = "\\\\ ##,###.## ####.## ####.## ####.# ##.### ##.###";
// From column 27 under the list: the running total and the gallon total.
inline constexpr const char* totals_picture = "$$###,###.##             ########.#";

}  // namespace fd::itemedit
