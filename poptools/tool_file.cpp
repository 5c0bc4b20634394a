#include "poptools/tool_file.h"

#include <cmath>

#include "common/screen_helpers.h"
#include "platform/cp437.h"
#include "records/data_file.h"
#include "records/number.h"

namespace fd {

std::string ToolTexts::text(int n, std::size_t chars) const {
  std::string t = n >= 1 && n < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(n)] : "";
  t.resize(chars, ' ');
  return t;
}

ToolTexts read_tool_file(const FileSystem& fs) {
  ToolTexts t;
  std::string bytes = fs.read_text(tool_file_name).value_or("");
  t.records.assign(tool::records + 1, std::string(tool::record_length, ' '));
  for (int n = 1; n <= tool::records; ++n) {
    std::size_t off = static_cast<std::size_t>(n - 1) * tool::record_length;
    if (off >= bytes.size()) break;
    std::string r = blank_nuls(bytes.substr(off, tool::record_length));
    r.resize(tool::record_length, ' ');
    t.records[static_cast<std::size_t>(n)] = r;
  }
  const std::string& c = t.records[tool::colours];
  int fg = static_cast<int>(std::nearbyint(text_to_number(c.substr(0, 2))));
  int bg = static_cast<int>(std::nearbyint(text_to_number(c.substr(2, 2))));
  if (fg != bg) t.fg = fg, t.bg = bg;
  return t;
}

std::string colour_record(int fg, int bg) {
  auto two = [](int v) {
    std::string s = number_to_text(i16(v));
    return s.substr(s.size() >= 2 ? s.size() - 2 : 0);
  };
  std::string r = two(fg) + two(bg);
  r.resize(tool::record_length, ' ');
  return r;
}

void write_tool_colours(FileSystem& fs, int fg, int bg) {
  DataFile file(fs, tool_file_name, tool::record_length);
  file.write(tool::colours, colour_record(fg, bg));
}

namespace {

// Every line of the installed file, as shown on the screen (UTF-8 here, CP437 on disk).
constexpr const char* installed_lines[tool::records] = {
    /* 1 colours */ "15 1",
    /* 2-4 the menu box, rows 1-15 from column 58 */
    "╔════════════════════╗",
    "║                    ║",
    "╚════════════════════╝",
    /* 5-13 the menu lines, rows 3-11 from column 60 */
    "    DESK  TOOLS   ",
    "                  ",
    " 1  ADDING MACHINE",
    " 2  CALENDAR      ",
    " 3  NOTEPAD       ",
    " 4  TYPEWRITER    ",
    " 5  COMMAND SHELL ",
    " 6  MENU COLOURS  ",
    " 0  BACK TO WORK  ",
    /* 14 the prompt, row 14 */
    " PICK A TOOL    ",
    /* 15 the tape, rows 1-7 */
    "║                    ║",
    /* 16-31 the keys, rows 8-23; the display is row 10, columns 63-77 */
    "╠════════════════════╣",
    "║   ┌─────────────┐  ║",
    "║   │             │  ║",
    "║   └─────────────┘  ║",
    "║                    ║",
    "║   7   8   9    /   ║",
    "║   4   5   6    *   ║",
    "║   1   2   3    -   ║",
    "║   0   .  ENTER +   ║",
    "║                    ║",
    "║  =  T  TOTAL       ║",
    "║  S  SUBTOTAL       ║",
    "║  C  CLEAR  M  MEMO ║",
    "║                    ║",
    "║  ESC  BACK TO MENU ║",
    "╚════════════════════╝",
    /* 32-39 the calendar from column 50: top, title row, weekday heading (Monday
       first), the rule under the days, the command row (the command is typed at
       column 69), the rule over the notes, a note row, the bottom */
    "╔════════════════════════════╗",
    "║                            ║",
    "║ MO TU WE TH FR SA SU│ MO  \x1D║",
    "╟─────────────────────┴──────╢",
    "║ N NOTES  ESC MENU    \x1B\x1A\x18\x19  ║",
    "╟────────────────────────────╢",
    "║                            ║",
    "╚════════════════════════════╝",
    /* 40 above the command shell, row 1 from column 20 */
    "   TYPE EXIT TO COME BACK HERE  ",
    /* 41 */ "",
    /* 42-53 the colour screen, rows 2-13 from column 59; the two numbers are typed at
       columns 64 and 76 of row 4 */
    "    MENU COLOURS    ",
    "                    ",
    " TEXT     PAPER     ",
    "                    ",
    " 0 BLACK   8 GREY   ",
    " 1 BLUE    9 LT BLUE",
    " 2 GREEN  10 LT GRN ",
    " 3 CYAN   11 LT CYAN",
    " 4 RED    12 LT RED ",
    " 5 PURPLE 13 PINK   ",
    " 6 BROWN  14 YELLOW ",
    " 7 WHITE  15 BRIGHT ",
};

}  // namespace

std::string installation_tool_file() {
  std::string out;
  for (const char* line : installed_lines) {
    std::string r = utf8_to_cp437(line);
    r.resize(tool::record_length, ' ');
    out += r;
  }
  return out;
}

}  // namespace fd
