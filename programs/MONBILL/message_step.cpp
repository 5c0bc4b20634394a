/*
 * Lets the operator edit the sales message, then any dunning message by number, and finally writes
 * all of them to the message file. Edits go straight into the caller's lines, slot 0 for sales and
 * 1 to 4 for dunning, so the statements that follow use them. The file is replaced once, after the
 * last question.
 */
#include "programs/MONBILL/message_step.h"

#include <cmath>

#include "common/editor.h"
#include "common/file_replace.h"
#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "platform/cp437.h"
#include "programs/MONBILL/messages.h"
#include "records/number.h"

namespace fd::monbill {

namespace {

bool yes(const std::string& answer) {
  return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

std::string ask(Context& ctx, const char* question) {
  message_box(ctx);
  ctx.locate(23, 3);
  return line_input(ctx, question);
}

void draw_panel(Context& ctx, const std::array<std::string, 3>& message) {
  ctx.at(4, 1, std::string("╔"_cp437) + double_rule(77) + std::string("╗"_cp437));
  for (int row = 5; row <= 9; ++row)
    ctx.at(row, 1, std::string("║"_cp437) + std::string(77, ' ') + std::string("║"_cp437));
  ctx.at(10, 1, std::string("╚"_cp437) + double_rule(77) + std::string("╝"_cp437));
  for (int i = 0; i < 3; ++i) ctx.at(5 + i, 5, message[static_cast<std::size_t>(i)]);
}

// Lines are edited in turn; a key that leaves backwards stores nothing and goes back a
// line (on the first line it draws the panel again).
void edit_message(Context& ctx, std::array<std::string, 3>& message) {
  std::size_t line = 0;
  while (line < 3) {
    // Fifty blanks are added and the result cut to 60, so a 7-character line is edited as 57
    // characters and one of 10 or more as 60.
    FieldResult typed =
        edit_at(ctx, 5 + static_cast<int>(line), 3, (message[line] + ctx.blank50).substr(0, 60));
    if (typed.code >= edit::right_out) {
      message[line] = std::move(typed.text);
      ++line;
    } else if (line == 0) {
      // message[0] is unchanged here, so the redraw wipes what was typed over it.
      draw_panel(ctx, message);
    } else {
      --line;
    }
  }
}

}  // namespace

void message_step(Context& ctx, MessageLines& lines) {
  if (yes(ask(ctx, sales_question))) {
    draw_panel(ctx, lines[0]);
    edit_message(ctx, lines[0]);
  }
  while (yes(ask(ctx, dunning_question))) {
    double v = 0;
    for (;;) {
      v = text_to_number(ask(ctx, which_question));
      // Above 4 is asked again; below 1 leaves the whole dunning loop.
      if (!(v > 4)) break;
    }
    if (!(v >= 1)) break;
    // With v from 1 to 4 the slot stays within 1 to 4: 3 gives 4 - 1 = 3, the 60-day message.
    auto& message = lines[static_cast<std::size_t>(std::nearbyint(v + 1)) - 1];
    draw_panel(ctx, message);
    message_box(ctx, message_hint);
    edit_message(ctx, message);
  }
  step(ctx, [&] { replace_whole_file(ctx, stmess_file_name, messages_text(lines)); });
}

}  // namespace fd::monbill
