/*
 * Cuts a text into lines in one forward pass, copying each without its line end.
 */
#include "common/text_file.h"

namespace fd {

std::vector<std::string> split_lines(std::string_view text) {
  if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final line feed adds no empty line: "A\n\nB\n" gives "A", "" and "B".
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace fd
