#pragma once
// The texts figures are offered in: a field default, a money column.
#include <cstddef>
#include <string>

#include "records/number.h"

namespace fd {

// The figure's text without the blank a positive one starts with: "5", "-3", ".5".
std::string digits(Number n);
// digits, padded or cut to `width`.
std::string digits(Number n, std::size_t width);
// digits with exactly two decimals: "109.90", "110.00", "-.12" (cut, not rounded: round
// to the cent first where the cent must be the nearest).
std::string cents_text(Number n);

}  // namespace fd
