/*
 * Cuts fixed-width customer fields into the text of lists, labels and cards, taking the first
 * double space as the end of the real text and the start of padding.
 */
#include "programs/ROSTER/forms.h"

#include <algorithm>

#include "records/customer.h"

namespace fd::roster {

std::string through_double_space(std::string_view text) {
  const std::size_t d = text.find("  ");
  return std::string(d == std::string_view::npos ? text : text.substr(0, d + 2));
}

std::string city_line(const std::string& customer) {
  std::string city = customer::city_line.get(customer);
  const std::size_t d = city.find("  ");
  // Keeping d + 1 characters leaves one space to part city from state.
  if (d != std::string::npos) city = city.substr(0, d + 1);
  return city + customer::state.get(customer) + " " + customer::zip.get(customer);
}

std::string label_city_line(const std::string& customer) {
  std::string city = customer::city_line.get(customer);
  const std::size_t d = city.find("  ");
  if (d == std::string::npos) return "";
  return city.substr(0, d + 1) + " " + customer::state.get(customer) + " " + customer::zip.get(customer);
}

std::string label_name(const std::string& customer) {
  std::string name = customer::client_name.get(customer);
  const std::size_t comma = name.find(',');
  if (comma != std::string::npos) {
    // A name filling its field has no double space: all of it after the comma is taken.
    std::string first = comma + 2 <= name.size() ? name.substr(comma + 2) : std::string();
    const std::size_t d = first.find("  ");
    // The one space kept parts the names: "SMITH, JOHN   " gives "JOHN " and then "SMITH".
    if (d != std::string::npos) first = first.substr(0, d + 1);
    name = first + name.substr(0, comma);
  }
  // Short names are padded so that the label keeps its 26 columns.
  return fit(name, 30).substr(0, 26);
}

}  // namespace fd::roster
