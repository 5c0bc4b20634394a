#include "common/screen_helpers.h"

#include <cmath>

#include "common/input_line.h"
#include "common/text_file.h"
#include "common/trap.h"
#include "platform/cp437.h"
#include "records/customer.h"

namespace fd {

void draw_box(Context& ctx) {
  const std::size_t w = static_cast<std::size_t>(ctx.box_width < 0 ? 0 : ctx.box_width);
  std::string horizontal;
  for (std::size_t i = 0; i < w; ++i) horizontal += "═"_cp437.view();
  ctx.at(ctx.box_row, ctx.box_col, std::string("╔"_cp437) + horizontal + std::string("╗"_cp437));
  for (int i = 1; i <= ctx.box_height; ++i)
    ctx.at(ctx.box_row + i, ctx.box_col,
           std::string("║"_cp437) + std::string(w, ' ') + std::string("║"_cp437));
  ctx.at(ctx.box_row + ctx.box_height + 1, ctx.box_col,
         std::string("╚"_cp437) + horizontal + std::string("╝"_cp437));
}

void message_box(Context& ctx) {
  ctx.box_row = 22;
  ctx.box_col = 1;
  ctx.box_width = 77;
  ctx.box_height = 1;
  draw_box(ctx);
  ctx.locate(23, 3);
}

void message_box(Context& ctx, std::string_view prompt) {
  message_box(ctx);
  ctx.screen_out.write_text(prompt);
}

void show_message(Context& ctx) {
  ctx.at(23, 2, ctx.message_text);
  ctx.date_error = 1;
}

namespace {
void clamp_save_rectangle(Context& ctx) {
  if (ctx.save_top < 1 || ctx.save_top > 24) ctx.save_top = 2;
  if (ctx.save_bottom < 1 || ctx.save_bottom > 24) ctx.save_bottom = 21;
  if (ctx.save_left < 1 || ctx.save_left > 80) ctx.save_left = 2;
  if (ctx.save_right < 1 || ctx.save_right > 80) ctx.save_right = 76;
}
}  // namespace

void save_screen_wait(Context& ctx) {
  ctx.colour(17, 15);
  ctx.at(25, 72, " WAIT.. ");
  ctx.normal_colours();
  clamp_save_rectangle(ctx);
  for (int row = ctx.save_top; row <= ctx.save_bottom; ++row)
    ctx.saved_rows[row] = ctx.screen().text(row, ctx.save_left, ctx.save_right - ctx.save_left + 1);
}

void restore_screen(Context& ctx) {
  clamp_save_rectangle(ctx);
  for (int row = ctx.save_top; row <= ctx.save_bottom; ++row) ctx.at(row, ctx.save_left, ctx.saved_rows[row]);
  ctx.at(25, 72, std::string(8, ' '));
}

namespace {

std::string horizontal(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "═"_cp437.view();
  return s;
}

std::string framed(std::string_view line) {
  std::string text(line.substr(0, 60));
  text.resize(60, ' ');
  return std::string(" ║"_cp437) + text + std::string("║ "_cp437);
}

void page_top(Context& ctx) {
  ctx.at(2, 10, std::string(64, ' '));
  ctx.at(3, 10, std::string(" ╔"_cp437) + horizontal(60) + std::string("╗ "_cp437));
}

void page_bottom(Context& ctx) {
  ctx.at(18, 10, std::string(" ╚"_cp437) + horizontal(60) + std::string("╝ "_cp437));
}

}  // namespace

void show_help(Context& ctx) {
  run_step(ctx, help_step_base + __LINE__, [&] {
    auto text = ctx.files().read_text(ctx.own_program + ".HLP");
    if (!text) throw Failure(failure::file_not_found, ctx.own_program + ".HLP");
    std::vector<std::string> lines = split_lines(*text);
    ctx.save_top = ctx.save_bottom = ctx.save_left = ctx.save_right = 0;
    save_screen_wait(ctx);
    std::size_t next = 0;
    for (;;) {
      page_top(ctx);
      int row = 4;
      while (row < 18 && next < lines.size()) ctx.at(row++, 10, framed(lines[next++]));
      if (next < lines.size()) {
        page_bottom(ctx);
        ctx.at(19, 10, "Press any key, or ESC to exit");
        if (ctx.keyboard().read_key(true) == "\x1b") break;
        continue;
      }
      while (row <= 17) ctx.at(row++, 10, framed(""));
      page_bottom(ctx);
      ctx.locate(19, 10);
      line_input(ctx, "Press a return to EXIT          ", false);
      break;
    }
    if (ctx.current_record > 0 && ctx.customer_files) ctx.customer_files->read_customer(ctx.current_record);
    restore_screen(ctx);
  });
}

int centre_col(std::string_view text) {
  return static_cast<int>(std::floor((80.0 - static_cast<double>(text.size())) * 0.5));
}

double round_cents(double amount) {
  if (amount < 0) return -round_cents(-amount);
  double h = std::floor(amount / 10000);
  double c = std::floor((amount - h * 10000) * 100 + 0.5);
  return h * 10000 + c / 100;
}

}  // namespace fd
