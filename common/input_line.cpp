#include "common/input_line.h"

#include <utility>
#include <vector>

namespace fd {

std::string line_input(Context& ctx, std::string_view prompt, bool question_form) {
  ScreenChannel& out = ctx.screen_out;
  out.write_text(prompt);
  if (question_form || prompt.empty()) out.write_text("? ");
  ctx.screen().show_cursor(true);
  std::string typed;
  std::vector<std::pair<int, int>> positions;  // where each typed character went
  for (;;) {
    std::string k = ctx.keyboard().read_key(true);
    if (k.size() != 1) continue;  // extended keys mean nothing here
    unsigned char c = static_cast<unsigned char>(k[0]);
    if (c == 13) break;
    if (c == 8) {
      if (typed.empty()) continue;
      auto [r, col] = positions.back();
      positions.pop_back();
      typed.pop_back();
      ctx.screen().put(r, col, ' ');
      out.locate(r, col);
      continue;
    }
    if (c == 27) {
      // Esc takes back the whole line.
      while (!positions.empty()) {
        auto [r, col] = positions.back();
        positions.pop_back();
        ctx.screen().put(r, col, ' ');
        out.locate(r, col);
      }
      typed.clear();
      continue;
    }
    if (c < 32) continue;
    // The answer stays on its row, inside the frame: past column 79 a typed character
    // would cover the border and wrap onto the next row.
    if (out.column() >= screen_cols) {
      ctx.beep();
      continue;
    }
    positions.emplace_back(out.row(), out.column());
    typed += static_cast<char>(c);
    out.write_text(k);
  }
  out.line_end();
  std::size_t b = typed.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  std::size_t e = typed.find_last_not_of(' ');
  return typed.substr(b, e - b + 1);
}

}  // namespace fd
