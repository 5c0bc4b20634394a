#pragma once
// The arithmetic of a ticket line kept apart from the screen: state tax from the table.
// Singles throughout, as the entry screen keeps its figures; the texts of the figures
// are common/figures.h.
#include <string>
#include <string_view>

#include "platform/files.h"

namespace fd::tickent {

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

}  // namespace fd::tickent
