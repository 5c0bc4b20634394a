/*
 * Puts the tools menu over the screen in use and runs the chosen tools until the user leaves.
 * pop_up_tools saves the host's state, reads the tool file into a ToolsMenu and calls run, which
 * draws the menu, takes a choice and starts the tool, over and over. The menu's texts also carry
 * its colours, so a change made in colours shows at the next drawing.
 */
#include "poptools/poptools.h"

#include <cmath>
#include <memory>
#include <optional>

#include "common/editor.h"
#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "common/screen_save.h"
#include "common/trap.h"
#include "poptools/tool_file.h"
#include "poptools/tools.h"
#include "records/number.h"
#include "schedule/orderrtn.h"

namespace fd {

namespace {

struct ToolsMenu {
  Context& ctx;
  ToolTexts texts;
  poptools::AddingMachine& tape;

  void draw() {
    ctx.colour(texts.fg, texts.bg);
    ctx.at(1, 58, texts.text(tool::menu_top, 22));
    for (int row = 2; row <= 14; ++row) ctx.at(row, 58, texts.text(tool::menu_side, 22));
    ctx.at(15, 58, texts.text(tool::menu_bottom, 22));
    for (int n = tool::menu_first_line; n <= tool::menu_last_line; ++n)
      ctx.at(3 + n - tool::menu_first_line, 60, texts.text(n, 18));
    ctx.at(14, 60, texts.text(tool::menu_prompt, 16));
  }

  // 0 to leave, else 1-6.
  int choose() {
    for (;;) {
      ctx.colour(texts.bg, texts.fg);
      ctx.at(14, 78, " ");
      ctx.colour(texts.fg, texts.bg);
      ctx.locate(14, 77);
      const double value = text_to_number(line_input(ctx, "", false));
      // Fractions are cut off: 2.7 picks tool 2 and 0.5 leaves, but 6.5 is above 6, so the choice
      // is asked for again.
      if (value < 1) return 0;
      if (value <= 6) return static_cast<int>(value);
    }
  }

  void typewriter() {
    ctx.colour(texts.fg, texts.bg);
    draw_box(ctx, {.row = 1, .col = 1, .width = 78, .height = 3});
    ctx.at(2, 30, "TYPEWRITER MODE");
    for (;;) {
      const FieldResult typed = edit_at(ctx, 4, 2, std::string(78, ' '));
      if (typed.code < edit::at_sign) return;
      const std::string& line = typed.text;
      // A printer fault shows the printer dialog and prints the line again.
      step(ctx, [&] { print_items(ctx.printer_out, {line}); });
      ctx.colour(texts.fg, texts.bg);
      ctx.at(3, 2, line);
    }
  }

  void shell() {
    ctx.normal_colours();
    // Wiping the screen costs the host nothing: the save made in run puts it back when this pass
    // ends.
    ctx.screen().clear();
    ctx.at(1, 20, texts.text(tool::shell_notice, 32));
    ctx.p.programs.run_shell();
  }

  void colours() {
    draw();
    for (int n = tool::colour_first_line; n <= tool::colour_last_line; ++n)
      ctx.at(2 + n - tool::colour_first_line, 59, texts.text(n, 20));
    // Two characters for each colour: 14 on 1 reads "14 1", so the fields offer "14" and " 1".
    const std::string now = colour_record(texts.fg, texts.bg);
    const double fg = text_to_number(edit_at(ctx, 4, 64, now.substr(0, 2), FieldKind::number).text);
    const double bg = text_to_number(edit_at(ctx, 4, 76, now.substr(2, 2), FieldKind::number).text);
    // Numbers that no record can hold leave the colours as they were.
    if (std::fabs(fg) > 99 || std::fabs(bg) > 99) return;
    // The limit of 99 is checked first because converting a double too large for an int is
    // undefined.
    const int new_fg = static_cast<int>(std::nearbyint(fg)), new_bg = static_cast<int>(std::nearbyint(bg));
    step(ctx, [&] { write_tool_colours(ctx.files(), new_fg, new_bg); });
    // As the file will read: equal numbers would hide the menu, so they mean 7 on 0.
    texts.fg = new_fg == new_bg ? 7 : new_fg;
    texts.bg = new_fg == new_bg ? 0 : new_bg;
  }

  void run_tool(int choice) {
    switch (choice) {
      case 1:
        return tape.run(ctx, texts);
      case 2:
        return poptools::calendar(ctx, texts);
      case 3:
        return poptools::notepad(ctx, texts);
      case 4:
        return typewriter();
      case 5:
        return shell();
      default:
        return colours();
    }
  }

  void run() {
    for (;;) {
      // Each tool draws over the host screen; this save gives it back before the menu.
      ScreenSave host_screen(ctx, whole_screen);
      draw();
      const int choice = choose();
      if (choice == 0) return;
      run_tool(choice);
      ctx.normal_colours();
    }
  }
};

}  // namespace

void pop_up_tools(Context& ctx, poptools::AddingMachine& tape) {
  // These three are undone in reverse order, so the host's state comes back last, after both
  // screen saves.
  PopUpState host(ctx);
  ScreenSave whole(ctx, whole_screen);
  ScreenSave wait(ctx, 1, 24, 1, 80);
  // Filled inside the step, so it stays empty if the reading does not complete; the menu is then
  // skipped and the saves still restore the host.
  std::optional<ToolsMenu> menu;
  step(ctx, [&] { menu.emplace(ToolsMenu{ctx, read_tool_file(ctx.files()), tape}); });
  if (menu) menu->run();
  ctx.normal_colours();
}

PopUps desk_pop_ups() {
  // The lambda holds the pointer by value, so the tape lives as long as the returned pop-ups, and
  // copies of them share it. Each call here makes a new tape.
  auto tape = std::make_shared<poptools::AddingMachine>();
  return {[](Context& ctx, const CustomerOnForm* on_form) {
            if (on_form)
              delivery_order_from_form(ctx, *on_form);
            else
              delivery_order(ctx);
          },
          [tape](Context& ctx) { pop_up_tools(ctx, *tape); }};
}

}  // namespace fd
