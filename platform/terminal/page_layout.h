#pragma once
// The printer stream as paper: pages of 66 lines, each line the characters inked on it.
// A form feed ejects the page, a 67th line goes to the next page, CR returns to column 1
// (what follows is overprinted), LF ends the line.
#include <string>
#include <string_view>
#include <vector>

namespace fd {

class PageLayout {
 public:
  static constexpr int lines_per_page = 66;

  // One printed line: every pass of the print head over it. Blanks are not ink, so a
  // character overprints only where an earlier pass left ink; otherwise it joins that pass.
  struct Line {
    std::vector<std::u32string> passes;  // U' ' where a pass left the paper blank
  };
  struct Page {
    std::vector<Line> lines;  // only as many as reach the last line with ink
    bool inked = false;
  };

  void feed(std::string_view bytes);

  // The pages up to the last one with ink: blank pages between stay, trailing ones go.
  std::vector<Page> pages() const;
  // Columns up to the rightmost ink of the whole run.
  int widest() const { return widest_; }
  bool inked() const { return widest_ > 0; }

 private:
  void ink(char32_t c);
  void new_page(bool by_form_feed);

  std::vector<Page> pages_{1};
  int line_ = 0;
  int column_ = 0;
  int widest_ = 0;
  // The paper starts at the top of a form, so a form feed there wastes no sheet unless a
  // form feed brought it there.
  bool page_begun_by_form_feed_ = false;
};

}  // namespace fd
