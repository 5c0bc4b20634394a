/*
 * Holds the texts of the sort's message box as constants and gathers them in a list. Nothing ties
 * the two together, so a new constant must be added to the list by hand.
 */
#pragma once
// What KEYORDER shows in its message box.
#include <string>
#include <vector>

namespace fd::keyorder {

inline constexpr const char* name_prompt = "Enter the NAME FOR THE NEW SORT FILE or RETURN for the DEFAULT NAME";
inline constexpr const char* field_prompt = "Enter NUMBER of the FIELD to sort by: ( OR 0 to END)";
inline constexpr const char* selection_prompt = "You may SELECT parts of your file by providing INFORMATION TO MATCH ON";
inline constexpr const char* past_due_prompt =
    " 1-CURRENT, 2-30 DAYS, 3-60 DAYS, 4- OVER 90 DAYS, PAST DUE SORTED BY AMT";
// budget_selects looks for the operator in the first character, so an amount typed without one
// selects everybody.
inline constexpr const char* budget_prompt =
    "Enter operator > =Greater than, < =Less than or =  and AMOUNT: E.G >100.00";
// There are 23 fields; a higher number names none.
inline constexpr const char* no_such_field = "*** THERE ARE 23 FIELDS - Enter NUMBER of the FIELD (OR 0 to END)";

inline std::vector<std::string> messages() {
  return {name_prompt, field_prompt, selection_prompt, past_due_prompt, budget_prompt, no_such_field};
}

}  // namespace fd::keyorder
