/*
 * Chooses what the message box shows before a field: a waiting refusal first, else the kept
 * message, else the prompt.
 */
#include "common/field_steps.h"

#include "common/screen_helpers.h"

namespace fd {

void Prompter::refuse(std::string why) {
  ctx_.beep();
  refusal_ = std::move(why);
}

void Prompter::show(std::string_view prompt) {
  // Cleared on each call, so a keep request covers one field even when a refusal takes the box.
  const bool keep = std::exchange(keep_, false);
  if (!refusal_.empty()) {
    message_box(ctx_, refusal_);
    refusal_.clear();
    return;
  }
  if (keep || prompt.empty()) return;
  last_ = std::string(prompt);
  message_box(ctx_, last_);
}

void Prompter::show_again() const {
  if (!last_.empty()) message_box(ctx_, last_);
}

FieldResult Prompter::ask(std::string_view prompt, int row, int col, std::string default_text,
                          const HotKeys& keys, FieldKind kind) {
  show(prompt);
  if (row < 1 || row > 24) row = 1;
  if (col < 1 || col > 80) col = 1;
  return ask_field(ctx_, row, col, std::move(default_text), keys, kind);
}

}  // namespace fd
