/*
 * Turns numbers into text for fields of a given width.
 */
#include "programs/ITEMEDIT/line_text.h"

#include "common/figures.h"
#include "records/fields.h"

namespace fd::itemedit {

std::string money_text(Number value, std::size_t width) {
  // The width is applied to the finished text, so it plays no part in the conversion.
  return fit(cents_text(value), width);
}

std::string number_text(Number value, std::size_t width) {
  return fit(number_to_text(value), width);
}

}  // namespace fd::itemedit
