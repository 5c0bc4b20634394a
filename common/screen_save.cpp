/*
 * Copies the covered cells and the cursor, colour and output state on construction, and writes
 * them back on destruction. State is taken before anything is drawn, and cells go back in the
 * order they were read.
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
  // Each edge is checked alone: top 23 with bottom 0 becomes rows 23 to 21, and no rectangle cell
  // is saved.
  if (top < 1 || top > 24) top = 2;
  if (bottom < 1 || bottom > 24) bottom = 21;
  if (left < 1 || left > 80) left = 2;
  if (right < 1 || right > 80) right = 76;
  save_state();
  // Read before the indicator overwrites them; row 25 is never in this rectangle, whose bottom
  // stops at 24.
  for (int c = wait_col; c < wait_col + wait_width; ++c) wait_cells_.push_back(ctx_.screen().cell(25, c));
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
  for (int r = top_; r <= bottom_; ++r)
    for (int c = left_; c <= right_; ++c) cells_.push_back(ctx_.screen().cell(r, c));
}

ScreenSave::~ScreenSave() {
  // Comparing with the count at construction lets a save made during unwinding still restore when
  // its own scope ends normally.
  if (std::uncaught_exceptions() > unwinding_) return;
  Screen& s = ctx_.screen();
  std::size_t i = 0;
  for (int r = top_; r <= bottom_; ++r)
    for (int c = left_; c <= right_; ++c, ++i) s.put(r, c, cells_[i].ch, cells_[i].attr);
  for (std::size_t k = 0; k < wait_cells_.size(); ++k)
    s.put(25, wait_col + static_cast<int>(k), wait_cells_[k].ch, wait_cells_[k].attr);
  s.set_colour(fg_, bg_);
  ctx_.screen_out.locate(out_row_, out_col_);
  s.set_cursor(cursor_row_, cursor_col_);
  s.show_cursor(cursor_visible_);
}

}  // namespace fd
