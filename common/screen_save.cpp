/*
 * Holds a copy of screen cells, cursor, colours and output position for the life of an object and
 * writes them back when it is destroyed. Nested objects give back the right picture only when they
 * end in reverse order of construction, as scopes do.
 */
#include "common/screen_save.h"

#include <exception>

namespace fd {

namespace {
constexpr int wait_col = 72;
constexpr int wait_width = 8;
}  // namespace

ScreenSave::ScreenSave(Context& ctx, int top, int bottom, int left, int right)
    : ctx_(ctx), unwinding_(std::uncaught_exceptions()) {
  // Each bound is replaced on its own: a top of 23 with a bottom of 0 becomes rows 23 to 21, which
  // save() treats as empty.
  if (top < 1 || top > 24) top = 2;
  if (bottom < 1 || bottom > 24) bottom = 21;
  if (left < 1 || left > 80) left = 2;
  if (right < 1 || right > 80) right = 76;
  save_state();
  wait_cells_.resize(wait_width);
  // Copied before the label is drawn below; the rectangle never includes row 25, as its bottom is
  // at most 24.
  ctx_.screen().copy_cells(25, wait_col, wait_width, wait_cells_.data());
  save(top, bottom, left, right);
  ctx_.colour(17, 15);
  ctx_.at(25, wait_col, " WAIT.. ");
  ctx_.normal_colours();
}

ScreenSave::ScreenSave(Context& ctx, WholeScreen) : ctx_(ctx), unwinding_(std::uncaught_exceptions()) {
  save_state();
  save(1, 25, 1, 80);
}

void ScreenSave::save_state() {
  Screen& s = ctx_.screen();
  cursor_row_ = s.cursor_row();
  cursor_col_ = s.cursor_col();
  cursor_visible_ = s.cursor_visible();
  fg_ = s.fg();
  bg_ = s.bg();
  out_row_ = ctx_.screen_out.row();
  out_col_ = ctx_.screen_out.column();
}

void ScreenSave::save(int top, int bottom, int left, int right) {
  top_ = top, bottom_ = bottom, left_ = left, right_ = right;
  const int width = right_ - left_ + 1;
  if (width <= 0 || bottom_ < top_) return;
  cells_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(bottom_ - top_ + 1));
  Cell* to = cells_.data();
  for (int r = top_; r <= bottom_; ++r, to += width) ctx_.screen().copy_cells(r, left_, width, to);
}

ScreenSave::~ScreenSave() {
  // Compared with the count at construction, not with zero, so an object made and ended by cleanup
  // code during unwinding still restores.
  if (std::uncaught_exceptions() > unwinding_) return;
  Screen& s = ctx_.screen();
  const int width = right_ - left_ + 1;
  if (!cells_.empty()) {
    const Cell* from = cells_.data();
    for (int r = top_; r <= bottom_; ++r, from += width) s.put_cells(r, left_, from, width);
  }
  if (!wait_cells_.empty()) s.put_cells(25, wait_col, wait_cells_.data(), static_cast<int>(wait_cells_.size()));
  s.set_colour(fg_, bg_);
  ctx_.screen_out.locate(out_row_, out_col_);
  s.set_cursor(cursor_row_, cursor_col_);
  s.show_cursor(cursor_visible_);
}

}  // namespace fd
