#include "programs/ROSTER/forms.h"

#include <algorithm>

#include "platform/suite_files.h"
#include "records/customer.h"

namespace fd::roster {

namespace {

// The name as the file layer keeps it: eight characters, a point and three.
std::string eight_three(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string base(name.substr(0, std::min<std::size_t>(dot, 8)));
  if (dot == std::string_view::npos) return base;
  return base + "." + std::string(name.substr(dot + 1, 3));
}

}  // namespace

std::string through_double_space(std::string_view text) {
  const std::size_t d = text.find("  ");
  return std::string(d == std::string_view::npos ? text : text.substr(0, d + 2));
}

std::string city_line(const std::string& customer) {
  std::string city = customer::city_line.get(customer);
  const std::size_t d = city.find("  ");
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
    if (d != std::string::npos) first = first.substr(0, d + 1);
    name = first + name.substr(0, comma);
  }
  return fit(name, 30).substr(0, 26);
}

std::string list_file_name(std::string_view typed) {
  const std::size_t sep = typed.find_first_of("/\\");
  std::string name(typed.substr(0, sep));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return "";
  if (name.size() >= 2 && name[1] == ':') return "";  // another drive
  if (std::count(name.begin(), name.end(), '.') > 1) return "";
  if (is_suite_file(eight_three(name))) return "";
  return name;
}

}  // namespace fd::roster
