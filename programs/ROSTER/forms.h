#pragma once
// The pieces of a customer's entry on each form, from the customer and annex records.
#include <string>
#include <string_view>

namespace fd::roster {

// The city line: city (with the bill-to bytes) up to the first space of its first
// double space, then state, " " and zip. For labels one more " " goes before the state,
// and a city field without a double space gives a blank line.
std::string city_line(const std::string& customer);
std::string label_city_line(const std::string& customer);

// "SMITH, JOHN" becomes "JOHN SMITH", 26 characters.
std::string label_name(const std::string& customer);

// A text up to and including its first double space; the whole text when it has none.
std::string through_double_space(std::string_view text);

}  // namespace fd::roster
