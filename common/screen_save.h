#pragma once
// Saving what a pop-up, the help viewer or a pick list covers, and giving it back. Each
// save is its own object, so saves nest: a pop-up opened from inside another (a lookup
// from the order pop-up) gives back exactly what it covered, and the host gets its own
// screen back when the outer one ends.
#include <vector>

#include "common/context.h"

namespace fd {

class ScreenSave {
 public:
  // The rectangle as the old save variables gave it: a top or bottom row outside 1-24
  // becomes 2 or 21, a left or right column outside 1-80 becomes 2 or 76 (all four 0:
  // rows 2-21, columns 2-76). Shows " WAIT.. " at row 25, column 72.
  explicit ScreenSave(Context& ctx, int top = 0, int bottom = 0, int left = 0, int right = 0);
  struct WholeScreen {};
  // All 25 rows, without the wait indicator (pop-ups that use the message box too).
  ScreenSave(Context& ctx, WholeScreen);
  // Puts back every saved cell with its colour, the cells of the wait indicator, the
  // cursor, the current colours and the output position. Not when the program is ending
  // on its way out (a fatal message, keys run out): the screen then stays as it stands.
  ~ScreenSave();
  ScreenSave(const ScreenSave&) = delete;
  ScreenSave& operator=(const ScreenSave&) = delete;

  int top() const { return top_; }
  int bottom() const { return bottom_; }
  int left() const { return left_; }
  int right() const { return right_; }

 private:
  void save(int top, int bottom, int left, int right);
  void save_state();

  Context& ctx_;
  int unwinding_ = 0;
  int top_ = 1, bottom_ = 0, left_ = 1, right_ = 0;
  std::vector<Cell> cells_;
  std::vector<Cell> wait_cells_;  // row 25, columns 72-79, when the indicator was shown
  int cursor_row_ = 1, cursor_col_ = 1;
  bool cursor_visible_ = false;
  int fg_ = 7, bg_ = 0;
  int out_row_ = 1, out_col_ = 1;
};

inline constexpr ScreenSave::WholeScreen whole_screen{};

// What a pop-up keeps of its host besides the screen: the editor state (the interrupted
// field, its text and how its edit ended), the current colours and the current record,
// all put back when the pop-up ends, so the host goes on with its field as it was. The
// screen is the ScreenSave's. Unlike a screen save it puts them back on every way out,
// a failure unwinding included: they are values only, nothing is drawn.
class PopUpState {
 public:
  explicit PopUpState(Context& ctx)
      : ctx_(ctx),
        editor_(ctx.editor),
        fg_(ctx.settings.fg_colour),
        bg_(ctx.settings.bg_colour),
        current_record_(ctx.current_record) {}
  ~PopUpState() {
    ctx_.settings.fg_colour = fg_;
    ctx_.settings.bg_colour = bg_;
    ctx_.current_record = current_record_;
    ctx_.editor = editor_;
  }
  PopUpState(const PopUpState&) = delete;
  PopUpState& operator=(const PopUpState&) = delete;

  // The host's colours, for a pop-up that gives them back before it ends.
  int fg() const { return fg_; }
  int bg() const { return bg_; }

 private:
  Context& ctx_;
  EditorState editor_;
  int fg_, bg_;
  int current_record_;
};

}  // namespace fd
