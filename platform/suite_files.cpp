/*
 * Decides by name whether a file belongs to the suite, and whether a printer setting would send
 * the printing into such a file. Names are upper-cased before they are compared, so customer.qzd
 * counts like CUSTOMER.QZD. The printer check reduces a setting to an absolute path, then tests
 * the name as written and the name a link leads to.
 */
#include "platform/suite_files.h"

#include <stdlib.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace fd {

namespace {

bool digit(char c) {
  return c >= '0' && c <= '9';
}

std::string base_name(const std::string& path) {
  // Without a slash, rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
  return path.substr(path.rfind('/') + 1);
}

std::string upper(std::string_view name) {
  std::string u(name);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

}  // namespace

bool is_suite_file(std::string_view name) {
  const std::string name_upper = upper(name);
  static const std::array<const char*, 10> files = {
      "TOOL.EXE",    "CALENDAR.PAD", "MRGCON",     "LPT1.PRN",    "FUELDESK.LCK", "FUELDESK.CONF",
      "YEAREND.JNL", "AROPEN.NEW",   "AROLINK.NEW", "CUSTANEX.NEW"};
  for (const char* f : files)
    if (name_upper == f) return true;
  const std::size_t dot = name_upper.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string base = name_upper.substr(0, dot), ext = name_upper.substr(dot + 1);
  if (ext == "QZD" || ext == "SRT" || ext == "HLP") return true;
  // A sort's part files: .S01, .S02, ...
  if (ext.size() == 3 && ext[0] == 'S' && digit(ext[1]) && digit(ext[2])) return true;
  // The name-link rebuild's work files 1NAME.TMP ... 9NAME.TMP (any one character).
  return ext == "TMP" && base.size() == 5 && base.substr(1) == "NAME";
}

std::optional<std::string> suite_file_printed_to(const std::string& setting, const std::string& current_dir) {
  if (setting.empty() || setting[0] == '|') return std::nullopt;
  std::string path = setting.starts_with("pdf:") ? setting.substr(4) : setting;
  if (path.empty() || path.back() == '/') return std::nullopt;
  if (path[0] != '/') path = current_dir + "/" + path;
  std::vector<std::string> names{base_name(path)};
  // realpath allocates its result, so free must release it; a file not yet there gives null, and
  // only the written name is tested.
  const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
  if (real) names.push_back(base_name(real.get()));
  for (const std::string& name : names)
    if (is_suite_file(name) && upper(name) != default_printer_file) return name;
  return std::nullopt;
}

}  // namespace fd
