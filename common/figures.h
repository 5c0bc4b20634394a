#pragma once
// The texts figures are offered in: a field default, a money column. Every program takes
// its figure texts from here; the money texts differ on purpose, each named for what it
// does with the cents, so a program picks its variant rather than keeping its own copy.
#include <cstddef>
#include <string>

#include "records/number.h"

namespace fd {

// The figure's text with its sign position (a blank for a positive one), fitted to `width`.
std::string number_text(Number n, std::size_t width);

// The figure's text without the blank a positive one starts with: "5", "-3", ".5".
std::string digits(Number n);
// digits, padded or cut to `width`.
std::string digits(Number n, std::size_t width);
// digits padded to `width` but never cut: a money default offers every cent the figure
// has, even when it is wider than its field ("13861.96" in seven columns).
std::string digits_at_least(Number n, std::size_t width);

// digits with exactly two decimals: "109.90", "110.00", "-.12" (cut, not rounded: round
// to the cent first where the cent must be the nearest).
std::string cents_text(Number n);
// cents_text, padded or cut to `width`: a stored figure shown as stored, no cent made up.
std::string cents_text(Number n, std::size_t width);
// The amount rounded to the nearest cent (as a single), as cents_text, cut to `width` but
// not padded. For an amount worked out on the screen (gallons times price), whose
// offered text is what gets received: cutting would offer a cent less (135.6166 offers
// 135.62, 2.999 offers 3.00).
std::string rounded_cents_text(double amount, std::size_t width);
// The single's whole cents as cents_text, for a tax already rounded to the cent: its
// single times 100 may fall a hair below its cents, so the cents are taken to a
// thousandth of a cent before they are cut.
std::string whole_cents_text(float amount);

}  // namespace fd
