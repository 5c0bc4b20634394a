/*
 * Turns a byte stream into pages by moving a line and column position and storing a character only
 * where ink falls. The position carries over between feeds, so a stream may be cut anywhere.
 * Blanks just move the column, which is why lines and passes grow only when something is inked.
 */
#include "platform/terminal/page_layout.h"

#include <algorithm>

#include "platform/cp437.h"

namespace fd {

void PageLayout::feed(std::string_view bytes) {
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    switch (b) {
      case 0:
        break;
      case '\b':
        column_ = std::max(0, column_ - 1);
        break;
      case '\t':
        column_ = (column_ / 8 + 1) * 8;
        break;
      case '\r':
        column_ = 0;
        break;
      case '\n':
        column_ = 0;
        if (++line_ == lines_per_page) new_page(false);
        break;
      case '\f': {
        bool untouched = line_ == 0 && column_ == 0 && !pages_.back().inked;
        if (untouched && !page_begun_by_form_feed_)
          page_begun_by_form_feed_ = true;
        else
          new_page(true);
        break;
      }
      case ' ':
      case 0xFF:  // no-break space: blank paper as well
        ++column_;
        break;
      default:
        ink(cp437_unicode[b]);
        ++column_;
    }
  }
}

void PageLayout::ink(char32_t c) {
  Page& page = pages_.back();
  if (page.lines.size() <= static_cast<std::size_t>(line_)) page.lines.resize(line_ + 1);
  auto& passes = page.lines[line_].passes;
  const auto col = static_cast<std::size_t>(column_);
  // The first pass blank at this column takes the character: for "AB\b\b__" the first underscore
  // finds A and opens a second pass, which the next one joins.
  auto pass = std::find_if(passes.begin(), passes.end(),
                           [col](const std::u32string& p) { return col >= p.size() || p[col] == U' '; });
  if (pass == passes.end()) pass = passes.emplace(passes.end());
  if (pass->size() <= col) pass->resize(col + 1, U' ');
  (*pass)[col] = c;
  page.inked = true;
  widest_ = std::max(widest_, column_ + 1);
}

void PageLayout::new_page(bool by_form_feed) {
  pages_.emplace_back();
  line_ = 0;
  column_ = 0;
  page_begun_by_form_feed_ = by_form_feed;
}

std::vector<PageLayout::Page> PageLayout::pages() const {
  auto last = std::find_if(pages_.rbegin(), pages_.rend(), [](const Page& p) { return p.inked; });
  // base() points just past the page found; with no ink it equals begin(), giving an empty result.
  return std::vector<Page>(pages_.begin(), last.base());
}

}  // namespace fd
