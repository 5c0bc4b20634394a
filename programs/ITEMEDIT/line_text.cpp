/*
 * Makes the fixed-width texts offered in the edit fields.
 */
#include "programs/ITEMEDIT/line_text.h"

#include "records/fields.h"

namespace fd::itemedit {

std::string money_text(Number value, std::size_t width) {
  std::string t = number_to_text(value);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  std::size_t point = t.find('.');
  // For "-4.5" the point is at 2, so "-4.500" is cut to five characters: "-4.50".
  if (point == std::string::npos)
    t += ".00";
  else
    t = (t + "00").substr(0, point + 3);
  return fit(t, width);
}

std::string number_text(Number value, std::size_t width) {
  return fit(number_to_text(value), width);
}

}  // namespace fd::itemedit
