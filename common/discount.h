#pragma once
// The customer's terms for fast payment (annex discount_terms), read the one way every
// program takes them: the customer screen asks for "2% = 2 percent .01G = 1 cent/gal".
#include <string_view>

namespace fd {

// A line whose discount would take more than its charge is refused whole.
inline constexpr const char* discount_over_charge =
    "*** THE DISCOUNT IS MORE THAN THE CHARGE - NOTHING WAS POSTED";

// The discount the terms give on a charge, to the cent: the number before "%" is a
// percentage of the amount ("2%" two percent); with "G", or a number below 1 without a
// letter, an amount per gallon (".10G", ".03"); a number of 1 or more without a letter
// is a fixed sum ("5"). Terms whose number is 0 give none.
float terms_discount(std::string_view terms, float charge_amount, float charge_gallons);

// A discount is never more than the charge it is taken from.
inline bool discount_exceeds(float discount, float charge_amount) {
  return discount > 0 && discount > charge_amount;
}

}  // namespace fd
