#include <cstring>
#include <vector>

#include "common/editor.h"
#include "common/screen_helpers.h"
#include "common/text_file.h"
#include "common/trap.h"
#include "platform/suite_files.h"
#include "poptools/messages.h"
#include "poptools/tools.h"

namespace fd::poptools {

namespace {

constexpr std::size_t width = 39;
constexpr int first_row = 3;
constexpr int last_row = 21;
constexpr int col = 41;

std::string padded(std::string text) {
  text.resize(width, ' ');
  return text;
}

bool is_name_char(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::strchr("!#$%&'()-_{}~", c) != nullptr;
}

struct Notepad {
  Context& ctx;
  std::string name;
  std::vector<std::string> lines;
  std::size_t top = 0;      // index of the first line shown
  std::size_t current = 0;  // index of the line being edited

  int row_of(std::size_t line) const { return first_row + static_cast<int>(line - top); }

  void show_window() {
    for (int row = first_row; row <= last_row; ++row) {
      const std::size_t line = top + static_cast<std::size_t>(row - first_row);
      ctx.at(row, col, padded(line < lines.size() ? lines[line].substr(0, width) : ""));
    }
  }

  void load() {
    lines = split_lines(ctx.files().read_text(name).value_or(""));
    const std::size_t n = lines.size();
    lines.emplace_back();
    // The line after the last one the first page shows; paged so it is always on screen.
    current = std::min<std::size_t>(n, last_row - first_row + 1);
    if (current > static_cast<std::size_t>(last_row - first_row)) top = current - (last_row - first_row);
    show_window();
  }

  void save() {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    step(ctx, [&] { ctx.files().write_text(name, text); });
  }

  void up() {
    if (current == 0) return;
    --current;
    if (current < top) {
      top = current >= static_cast<std::size_t>(last_row - first_row) ? current - (last_row - first_row) : 0;
      show_window();
    }
  }

  void down() {
    ++current;
    if (current >= lines.size()) lines.push_back(std::string(width, ' '));
    if (row_of(current) > last_row) {
      top = current;
      show_window();
    }
  }

  void run() {
    for (;;) {
      const std::string offered = padded(lines[current].substr(0, width));
      const FieldResult typed = edit_at(ctx, row_of(current), col, offered);
      const int result = typed.code;
      if (result < edit::at_sign) return save();
      // Only a line that was changed is stored, whichever way the cursor leaves it; one
      // passed over keeps its text as it stands, and a changed one what lies past the window.
      if (typed.text != offered) {
        std::string& line = lines[current];
        line = typed.text + (line.size() > width ? line.substr(width) : std::string());
      }
      if (result == edit::up)
        up();
      else
        down();
    }
  }
};

}  // namespace

std::string notepad_file_name(std::string typed) {
  const std::size_t sep = typed.find_last_of("/\\:");
  if (sep != std::string::npos) typed = typed.substr(sep + 1);
  std::string base, ext;
  bool in_ext = false;
  for (char c : typed) {
    if (c == '.') {
      if (in_ext) break;  // a second point ends the name
      in_ext = true;
      continue;
    }
    if (!is_name_char(static_cast<unsigned char>(c))) continue;
    (in_ext ? ext : base) += c;
  }
  if (base.empty()) return "";
  base = base.substr(0, 8);
  return ext.empty() ? base : base + "." + ext.substr(0, 3);
}

void notepad(Context& ctx, const ToolTexts& texts) {
  ctx.colour(texts.fg, texts.bg);
  draw_box(ctx, {.row = 1, .col = 40, .width = 39, .height = 20});
  ctx.at(2, 41, "Enter Notepad File Name ");
  Notepad pad{ctx, {}, {}, 0, 0};
  for (;;) {
    const FieldResult typed = edit_replacing_default(ctx, 2, 65, "note.pad    ");
    if (typed.code == edit::esc) return;
    pad.name = notepad_file_name(typed.text);
    if (pad.name.empty()) return;
    const char* refusal = is_suite_file(pad.name)           ? system_file_refused
                          : ctx.files().not_a_file(pad.name) ? not_a_file_refused
                                                             : nullptr;
    if (!refusal) break;
    ctx.beep();
    // The window's first text row; the file's lines are drawn over it once a name is taken.
    ctx.at(first_row, col, padded(refusal));
  }
  step(ctx, [&] {
    pad.load();
    pad.run();
  });
}

}  // namespace fd::poptools
