#include "programs/PAYPOST/route_rules.h"

#include "common/discount.h"
#include "common/screen_helpers.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd::paypost {

char ticket_letter(char first) {
  if (first >= '0' && first <= '9') return 'I';
  if (static_cast<unsigned char>(first) > 92) return static_cast<char>(first - 32);
  return first;
}

char reclassify(char letter, std::string_view fuel_type) {
  if (letter != 'I' && letter != 'T') return letter;
  char type = letter;
  if (letter == 'T' && fuel_type.starts_with("D")) type = 'X';
  if (type != 'X' && fuel_type.starts_with("DI")) type = 'D';
  if (fuel_type.starts_with("KE")) type = 'K';
  return type;
}

double delivery_amount(double gallons, double price) {
  return static_cast<float>(round_cents(static_cast<float>(gallons) * static_cast<float>(price)));
}

Discounted discount_rule(double amount, double gallons, std::string_view terms, std::string_view days) {
  if (text_to_number(days) < 1 || text_to_number(terms) == 0) return {};
  const float charge = static_cast<float>(amount);
  const float discount = terms_discount(terms, charge, static_cast<float>(gallons));
  if (discount == 0) return {};  // nothing taken off (no gallons)
  if (discount_exceeds(discount, charge)) return {.over_charge = true};
  // Kept to the cent: the amount shown and received is in cents, and a fraction left in
  // the item would stay in the balance after the customer paid what was shown.
  return {true, false, static_cast<float>(round_cents(charge - discount))};
}

}  // namespace fd::paypost
