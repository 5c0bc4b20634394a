#include "common/report_file.h"

#include <algorithm>

#include "platform/suite_files.h"

namespace fd {

namespace {

// The name as the file layer keeps it: eight characters, a point and three.
std::string eight_three(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string base(name.substr(0, std::min<std::size_t>(dot, 8)));
  if (dot == std::string_view::npos) return base;
  return base + "." + std::string(name.substr(dot + 1, 3));
}

}  // namespace

std::string report_file_name(std::string_view typed) {
  const std::size_t sep = typed.find_first_of("/\\");
  std::string name(typed.substr(0, sep));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return "";
  if (name.size() >= 2 && name[1] == ':') return "";  // another drive
  if (std::count(name.begin(), name.end(), '.') > 1) return "";
  if (is_suite_file(eight_three(name))) return "";
  return name;
}

}  // namespace fd
