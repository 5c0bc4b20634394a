/*
 * Shortens the text of a figure and works out a line's state tax, reporting an absent tax table or
 * a state without a rate through flags.
 */
#include "programs/TICKENT/pricing.h"

#include "common/figures.h"
#include "common/screen_helpers.h"
#include "platform/failure.h"
#include "records/fields.h"
#include "records/number.h"
#include "records/tables.h"

namespace fd::tickent {

std::string cut_decimals(std::string text, int decimals) {
  const auto point = text.find('.');
  // Cuts without rounding: "12.3456" at 2 decimals has its point at 2 and is resized to 5
  // characters, "12.34"; "12.3" stays as it is, with no zero added.
  if (point != std::string::npos && text.size() > point + 1 + static_cast<std::size_t>(decimals))
    text.resize(point + 1 + static_cast<std::size_t>(decimals));
  return text;
}

StateTaxLookup look_up_state_tax(const FileSystem& fs, std::string_view state, float amount, float diesel_rate) {
  StateTaxLookup r;
  r.diesel_rate = diesel_rate;
  StateTax found;
  try {
    found = lookup_state_tax(fs, state);
  } catch (const Failure& f) {
    if (f.number != failure::file_not_found) throw;
    r.missing_file = true;
    return r;
  }
  // Taken even when the state itself has no rate, so diesel_rate can change while found stays
  // false.
  if (found.diesel_rate) r.diesel_rate = static_cast<float>(*found.diesel_rate);
  if (found.state_rate) {
    r.found = true;
    r.state_tax = static_cast<float>(round_cents(amount * static_cast<float>(*found.state_rate)));
    r.text = whole_cents_text(r.state_tax);
  }
  return r;
}

}  // namespace fd::tickent
