#pragma once
// Test help: a PDF read back with poppler's tools, and a printer stream cut into the pages
// and lines the paper should show.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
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

// The text of the PDF's pages, each line as UTF-8, read from pdftotext's word boxes: each
// word is put on the line and at the column where its box starts, so blank lines and
// leading blanks come back as well (pdftotext -layout closes up blank lines and may shift
// a column where the grid does not meet its own).
inline std::string unescaped(std::string word) {
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (std::size_t at; (at = word.find(from)) != std::string::npos;) word.replace(at, std::strlen(from), to);
  return word;
}

inline Pages pdf_text(const std::string& pdf, double pitch, double margin = 18, double line_pitch = 756.0 / 66) {
  const std::string box_file = pdf + ".html";
  if (run({"pdftotext", "-bbox", pdf, box_file}) != 0) return {};
  Pages pages;
  std::stringstream boxes(contents(box_file));
  for (std::string line; std::getline(boxes, line);) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    std::size_t x = line.find("xMin=\""), y = line.find("yMin=\""), open = line.find("\">"),
                close = line.find("</word>");
    if (x == std::string::npos || y == std::string::npos || close == std::string::npos || pages.empty()) continue;
    auto n = static_cast<std::size_t>(std::max(0L, std::lround((std::stod(line.substr(y + 6)) - margin) / line_pitch)));
    auto col = static_cast<std::size_t>(std::max(0L, std::lround((std::stod(line.substr(x + 6)) - margin) / pitch)));
    std::string word = unescaped(line.substr(open + 2, close - open - 2));
    auto& page = pages.back();
    if (page.size() <= n) page.resize(n + 1);
    // Columns count characters, not UTF-8 bytes.
    std::size_t chars = 0, at = 0;
    for (; at < page[n].size(); ++at)
      if ((static_cast<unsigned char>(page[n][at]) & 0xC0) != 0x80) ++chars;
    if (chars < col) page[n] += std::string(col - chars, ' ');
    else if (!page[n].empty()) page[n] += ' ';  // a word over the next one's place
    page[n] += word;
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
