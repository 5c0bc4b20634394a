#pragma once
// The line as it is listed (the texts its fields offer are common/figures.h).

namespace fd::itemedit {

// From column 27 of a listed line: truck, amount, state tax, diesel tax, gallons,
// price, cost.
inline constexpr const char* line_picture = "\\\\ ##,###.## ####.## ####.## ####.# ##.### ##.###";
// From column 27 under the list: the running total and the gallon total.
inline constexpr const char* totals_picture = "$$###,###.##             ########.#";

}  // namespace fd::itemedit
