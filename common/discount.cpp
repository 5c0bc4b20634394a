/*
 * Turns the terms text and a charge into a discount rounded to cents, looking for "%" before "G"
 * so that a percentage wins if both appear.
 */
#include "common/discount.h"

#include "common/screen_helpers.h"
#include "records/number.h"

namespace fd {

float terms_discount(std::string_view terms, float charge_amount, float charge_gallons) {
  const float value = static_cast<float>(text_to_number(terms));
  float d;
  if (terms.find('%') != std::string_view::npos)
    d = value * charge_amount / 100;
  else if (terms.find('G') != std::string_view::npos || value < 1)
    d = value * charge_gallons;
  else
    d = value;
  return static_cast<float>(round_cents(d));
}

}  // namespace fd
