#pragma once
// The arithmetic of a ticket line kept apart from the screen: state tax from the table,
// the default texts of the money fields, the prompt-pay discount. Singles throughout,
// as the entry screen keeps its figures.
#include <string>
#include <string_view>

#include "platform/files.h"

namespace fd::tickent {

// A figure's text for a field default: " 5", "-3", " .5" ... (single precision).
std::string number_text(float v);
// Without the blank a positive figure starts with.
std::string money_text(float v);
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
// The whole-cent value with exactly two decimals, cut to 6.
std::string tax_text(float tax);

// The discount the terms give on a charge: "%" a percentage of its amount, "G" or a
// value below 1 an amount per gallon, else a fixed sum. Rounded to the cent.
float discount_for(std::string_view terms, float base_amount, float base_gallons);

}  // namespace fd::tickent
