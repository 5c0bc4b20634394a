/*
 * Shows a help file page by page over the running program's screen. The file is split into lines,
 * the pager fills rows 4 to 17 and asks for a key between pages, and the saved screen comes back
 * when the viewer returns.
 */
#include "common/help.h"

#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "common/text_file.h"
#include "common/trap.h"
#include "platform/cp437.h"

namespace fd {

namespace {

void page_bottom(Context& ctx) {
  ctx.at(18, 10, std::string(" ╚"_cp437) + double_rule(60) + std::string("╝ "_cp437));
}

void page_through(Context& ctx, const std::vector<std::string>& lines) {
  std::size_t next = 0;
  for (;;) {
    framed_page_top(ctx);
    int row = 4;
    while (row < 18 && next < lines.size()) ctx.at(row++, 10, framed_line(lines[next++]));
    // Exactly 14 lines make one page that is also the last, and 15 make two. An empty list still
    // gets a framed blank page.
    if (next < lines.size()) {
      if (!framed_page_next(ctx)) return;
      continue;
    }
    framed_page_last(ctx, row);
    return;
  }
}

}  // namespace

std::string framed_line(std::string_view line) {
  std::string text(line.substr(0, help_line_width));
  text.resize(help_line_width, ' ');
  return std::string(" ║"_cp437) + text + std::string("║ "_cp437);
}

void framed_page_top(Context& ctx) {
  ctx.at(2, 10, std::string(64, ' '));
  ctx.at(3, 10, std::string(" ╔"_cp437) + double_rule(60) + std::string("╗ "_cp437));
}

bool framed_page_next(Context& ctx) {
  page_bottom(ctx);
  ctx.at(19, 10, "Press any key, or ESC to exit");
  return ctx.keyboard().read_key(true) != "\x1b";
}

// `row` is the first free row; after a full page it is 18 and nothing is blanked.
void framed_page_last(Context& ctx, int row) {
  while (row <= 17) ctx.at(row++, 10, framed_line(""));
  page_bottom(ctx);
  ctx.locate(19, 10);
  // The answer is dropped; only Enter matters.
  line_input(ctx, "Press a return to EXIT          ", false);
}

// The viewer reads no customer record, so the program's customer buffer is as it was.
void show_help(Context& ctx) {
  run_step(ctx, help_step_base + __LINE__, [&] {
    auto text = ctx.files().read_text(ctx.own_program + ".HLP");
    // Thrown inside the step, so run_step deals with a missing file.
    if (!text) throw Failure(failure::file_not_found, ctx.own_program + ".HLP");
    // The whole screen: an answer typed at the last page's prompt may run past its row.
    ScreenSave whole(ctx, whole_screen);
    // Destroyed before `whole`, which therefore has the last word on every cell.
    ScreenSave covered(ctx);
    page_through(ctx, split_lines(*text));
  });
}

}  // namespace fd
