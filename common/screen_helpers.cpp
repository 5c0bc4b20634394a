#include "common/screen_helpers.h"

#include <cmath>

#include "platform/cp437.h"
#include "records/number.h"

namespace fd {

std::string double_rule(int n) {
  return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), "═"_cp437.view()[0]);
}

void draw_box(Context& ctx, Rect box) {
  const std::size_t w = static_cast<std::size_t>(box.width < 0 ? 0 : box.width);
  const std::string horizontal = double_rule(static_cast<int>(w));
  ctx.at(box.row, box.col, std::string("╔"_cp437) + horizontal + std::string("╗"_cp437));
  for (int i = 1; i <= box.height; ++i)
    ctx.at(box.row + i, box.col, std::string("║"_cp437) + std::string(w, ' ') + std::string("║"_cp437));
  ctx.at(box.row + box.height + 1, box.col, std::string("╚"_cp437) + horizontal + std::string("╝"_cp437));
}

namespace {

// The box's rows, made once: it is drawn before every prompt.
const std::string& box_row(int i) {
  static const std::string rows[3] = {
      std::string("╔"_cp437) + double_rule(77) + std::string("╗"_cp437),
      std::string("║"_cp437) + std::string(77, ' ') + std::string("║"_cp437),
      std::string("╚"_cp437) + double_rule(77) + std::string("╝"_cp437)};
  return rows[i];
}

}  // namespace

void message_box(Context& ctx) {
  for (int i = 0; i < 3; ++i) ctx.at(22 + i, 1, box_row(i));
  ctx.locate(23, 3);
}

void message_box(Context& ctx, std::string_view prompt) {
  // A text a little wider than the usual 75 starts one column earlier so it stays whole
  // inside the box; a longer one is cut rather than run over the border onto row 24.
  const bool wide = prompt.size() > message_width;
  const std::string_view shown = prompt.substr(0, message_box_inner_width);
  const int col = wide ? 2 : 3;
  // The middle row is drawn with its text in it, so an unchanged prompt writes nothing;
  // the cursor ends after the text, as when it is written on the blank row.
  std::string middle = box_row(1);
  middle.replace(static_cast<std::size_t>(col - 1), shown.size(), shown);
  ctx.at(22, 1, box_row(0));
  ctx.at(23, 1, middle);
  ctx.at(24, 1, box_row(2));
  ctx.locate(23, col + static_cast<int>(shown.size()));
}

void show_message(Context& ctx, std::string_view text) {
  ctx.at(23, 2, text);
}

int centre_col(std::string_view text) {
  return static_cast<int>(std::floor((80.0 - static_cast<double>(text.size())) * 0.5));
}

void show_start_note(Context& ctx, std::string_view text) {
  if (text.empty()) return;
  message_box(ctx, text);
  ctx.keyboard().hold(4000);
}

double round_cents_by_floors(double amount) {
  if (amount < 0) return -round_cents_by_floors(-amount);
  double h = std::floor(amount / 10000);
  double c = std::floor((amount - h * 10000) * 100 + 0.5);
  return h * 10000 + c / 100;
}

int whole_number(std::string_view text) {
  const double v = std::nearbyint(text_to_number(text));
  // The limits are applied before the cast, which is undefined for a double outside int's range.
  return v > 32767 ? 32767 : v < -32768 ? -32768 : static_cast<int>(v);
}

std::string blank_nuls(std::string text) {
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

std::string printable(std::string text) {
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < ' ' || b > '~') c = ' ';
  }
  return text;
}

}  // namespace fd
