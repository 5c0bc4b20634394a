#pragma once
// The arithmetic of a ticket line kept apart from the screen: state tax from the table,
// the default texts of the money fields. Singles throughout,
// as the entry screen keeps its figures.
#include <string>
#include <string_view>

#include "platform/files.h"

namespace fd::tickent {

// A figure's text for a field default: " 5", "-3", " .5" ... (single precision).
std::string number_text(float v);
// A money field's default: the figure's digits (common/figures.h), in a field of `width` or as wide as the figure
// needs, so no cent is cut from what is offered.
std::string money_default(float v, std::size_t width);
// Cut after `decimals` digits past the point (a text without one is left alone).
std::string cut_decimals(std::string text, int decimals);

struct StateTaxLookup {
  bool missing_file = false;  // STATETAX.QZD is not there: no state tax
  bool found = false;
  float state_tax = 0;        // amount x rate, to the cent; 0 when not found
  std::string text = std::string(6, ' ');  // the state-tax field's default
  float diesel_rate = 0;      // as passed in, or a "DI" entry met on the way
};
// The state's tax on `amount`; a "DI" entry read before the state's sets the diesel
// rate; `diesel_rate` is what the program had so far.
StateTaxLookup look_up_state_tax(const FileSystem& fs, std::string_view state, float amount, float diesel_rate);
// The whole-cent value with exactly two decimals, without the blank of a positive
// figure (a tax of 831.71 keeps its last cent in the six columns of the field).
std::string tax_text(float tax);

}  // namespace fd::tickent
