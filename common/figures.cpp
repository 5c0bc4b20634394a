#include "common/figures.h"

#include "records/fields.h"

namespace fd {

std::string digits(Number n) {
  std::string t = number_to_text(n);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

std::string digits(Number n, std::size_t width) {
  return fit(digits(n), width);
}

std::string cents_text(Number n) {
  std::string t = digits(n);
  if (const std::size_t point = t.find('.'); point != std::string::npos)
    return (t + "00").substr(0, point + 3);
  return t + ".00";
}

}  // namespace fd
