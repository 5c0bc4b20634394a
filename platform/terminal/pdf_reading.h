#pragma once
// Test help: a PDF read back with poppler's tools, and a printer stream cut into the pages
// and lines the paper should show.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"

extern char** environ;

namespace fd::pdf_reading {

using Pages = std::vector<std::vector<std::string>>;

// Whether a program can be found on PATH.
inline bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

// Runs a program with these arguments (no shell between); its exit status, -1 if it did not run.
inline int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Lines with trailing blanks cut, and no blank lines at the end of a page.
inline void tidy(Pages& pages) {
  for (auto& page : pages) {
    for (auto& line : page) line = trimmed(line);
    while (!page.empty() && page.back().empty()) page.pop_back();
  }
}

// pdftotext's -layout keeps a line's columns when told the character pitch (-fixed) and
// cropped to the printing area, but closes up blank lines; its -bbox tells where each word
// stands, so the two together give each page's lines where the paper has them.
inline Pages pdf_text(const std::string& pdf, double pitch, int margin = 18, double line_pitch = 756.0 / 66) {
  const std::string text_file = pdf + ".txt", box_file = pdf + ".html";
  const std::string width = std::to_string(612 - 2 * margin), height = std::to_string(792 - 2 * margin);
  const std::string left = std::to_string(margin);  // whole points: pdftotext takes no fractions
  if (run({"pdftotext", "-layout", "-fixed", std::to_string(pitch), "-x", left, "-y", left, "-W", width, "-H",
           height, pdf, text_file}) != 0 ||
      run({"pdftotext", "-bbox", pdf, box_file}) != 0)
    return {};
  std::string text = contents(text_file);
  Pages texts;
  std::size_t pos = 0;
  for (std::size_t ff; (ff = text.find('\f', pos)) != std::string::npos; pos = ff + 1) {
    std::vector<std::string> lines;
    std::stringstream page(text.substr(pos, ff - pos));
    for (std::string line; std::getline(page, line);)
      if (!trimmed(line).empty()) lines.push_back(line);
    texts.push_back(lines);
  }
  // The line numbers that have words, page by page.
  std::vector<std::vector<int>> inked;
  std::stringstream boxes(contents(box_file));
  for (std::string line; std::getline(boxes, line);) {
    if (line.find("<page ") != std::string::npos) inked.emplace_back();
    std::size_t y = line.find("yMin=\"");
    if (y == std::string::npos || inked.empty()) continue;
    int n = static_cast<int>(std::lround((std::stod(line.substr(y + 6)) - margin) / line_pitch));
    if (inked.back().empty() || inked.back().back() != n) inked.back().push_back(n);
  }
  Pages pages;
  for (std::size_t p = 0; p < texts.size(); ++p) {
    pages.emplace_back();
    const auto& numbers = p < inked.size() ? inked[p] : std::vector<int>{};
    for (std::size_t i = 0; i < texts[p].size(); ++i) {
      if (i >= numbers.size()) {
        pages.back().push_back("(no position) " + texts[p][i]);
        continue;
      }
      if (pages.back().size() < static_cast<std::size_t>(numbers[i]) + 1) pages.back().resize(numbers[i] + 1);
      pages.back()[numbers[i]] = texts[p][i];
    }
  }
  tidy(pages);
  return pages;
}

// What the paper should show for a stream of plain lines (CR LF) and form feeds: 66 lines
// a page, as UTF-8.
inline Pages expected_pages(const std::string& stream) {
  Pages pages(1);
  std::size_t pos = 0;
  while (pos < stream.size()) {
    if (stream[pos] == '\f') {
      pages.emplace_back();
      ++pos;
      continue;
    }
    std::size_t end = stream.find_first_of("\r\f", pos);
    if (end == std::string::npos) end = stream.size();
    if (pages.back().size() == 66) pages.emplace_back();
    pages.back().push_back(cp437_to_utf8(stream.substr(pos, end - pos)));
    pos = end;
    if (stream.compare(pos, 2, "\r\n") == 0) pos += 2;
  }
  tidy(pages);
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

}  // namespace fd::pdf_reading
