#include "outside/menu.h"

#include <cctype>
#include <cmath>

#include "common/editor.h"
#include "common/frame.h"
#include "common/screen_helpers.h"
#include "common/trap.h"
#include "outside/messages.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd {

namespace {

void draw_menu(Context& ctx, const Menu& menu) {
  draw_frame(ctx);
  ctx.at(4, centre_col(menu.title), menu.title);
  int row = 5;
  for (std::size_t i = 0; i < menu.entries.size(); ++i, ++row) {
    ctx.locate(row, 8);
    ctx.print_using("###  \\      \\  &", {i16(static_cast<int>(i + 1)), menu.entries[i].program,
                                           menu.entries[i].description, semi});
  }
  ctx.locate(row, 8);
  ctx.print_using("###  &", {i16(0), menu.leave_text, semi});
}

constexpr int nothing_typed = -2;

// The entry chosen by number or by name; -1 to leave, 0 when nothing fits, nothing_typed
// for an empty answer.
int choice_of(const Menu& menu, const std::string& answer) {
  std::string a = upper_case(used_part(answer + "  "));
  if (a.empty()) return nothing_typed;
  if (a == "END" || a == "0") return -1;
  for (std::size_t i = 0; i < menu.entries.size(); ++i)
    if (menu.entries[i].program == a) return static_cast<int>(i + 1);
  if (!std::isdigit(static_cast<unsigned char>(a[0]))) return 0;
  double n = text_to_number(a);
  if (n != std::floor(n) || n < 1 || n > static_cast<double>(menu.entries.size())) return 0;
  return static_cast<int>(n);
}

}  // namespace

void run_menu(Context& ctx, const Menu& menu) {
  step(ctx, [&] { start_program(ctx, menu.own_name); });
  draw_menu(ctx, menu);
  std::string notice;
  for (;;) {
    if (notice.empty()) {
      message_box(ctx, menu_text::prompt);
    } else {
      ctx.beep();
      message_box(ctx, notice);
      notice.clear();
    }
    ctx.at(21, 8, "PROGRAM NUMBER ");
    const FieldResult typed = edit_at(ctx, 21, 23, std::string(8, ' '));
    int choice = typed.code == edit::esc ? -1 : choice_of(menu, typed.text);
    ctx.at(21, 23, std::string(8, ' '));
    // Enter on the empty field (a key left over from the program just ended, or a user
    // finding out what the field wants) is no wrong program number: just ask again.
    if (choice == nothing_typed) continue;
    if (choice < 0) {
      if (menu.leave_to.empty()) {
        ctx.close_all();
        return;
      }
      chain_to(ctx, menu.leave_to);
    }
    if (choice == 0) {
      notice = menu_text::no_such_program;
      continue;
    }
    const MenuEntry& e = menu.entries[static_cast<std::size_t>(choice - 1)];
    if (!ctx.p.programs.available(e.program)) {
      notice = menu_text::not_installed(e.program);
      continue;
    }
    chain_to(ctx, e.program);
  }
}

}  // namespace fd
