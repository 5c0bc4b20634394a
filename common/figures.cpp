/*
 * Builds the figure texts by going from a number to its trimmed digits, then cutting or filling
 * the decimals, and fitting to a width last.
 */
#include "common/figures.h"

#include <algorithm>
#include <cmath>

#include "common/screen_helpers.h"
#include "records/fields.h"

namespace fd {

std::string number_text(Number n, std::size_t width) {
  return fit(number_to_text(n), width);
}

std::string digits(Number n) {
  std::string t = number_to_text(n);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

std::string digits(Number n, std::size_t width) {
  return fit(digits(n), width);
}

std::string digits_at_least(Number n, std::size_t width) {
  const std::string t = digits(n);
  return fit(t, std::max(width, t.size()));
}

std::string cents_text(Number n) {
  std::string t = digits(n);
  if (const std::size_t point = t.find('.'); point != std::string::npos)
    return (t + "00").substr(0, point + 3);
  return t + ".00";
}

std::string cents_text(Number n, std::size_t width) {
  return fit(cents_text(n), width);
}

std::string rounded_cents_text(double amount, std::size_t width) {
  return cents_text(sng(static_cast<float>(round_cents(amount)))).substr(0, width);
}

std::string whole_cents_text(float amount) {
  // 658.99998 cents becomes 659000 thousandths, hence 659; cutting it directly would give 658.
  const double cents = std::trunc(std::nearbyint(static_cast<double>(amount) * 100 * 1000) / 1000);
  return cents_text(sng(static_cast<float>(cents / 100)));
}

}  // namespace fd
