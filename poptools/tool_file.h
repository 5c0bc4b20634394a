#pragma once
// TOOL.exe: the texts and colours of the desk-tools pop-up, 32-byte text records in the
// current directory (it holds no program). Each record is printed as its leading
// characters; record 1 holds the menu colours as two two-character decimal numbers.
#include <string>
#include <vector>

#include "platform/files.h"

namespace fd {

inline constexpr const char* tool_file_name = "TOOL.exe";

namespace tool {
inline constexpr int record_length = 32;
inline constexpr int records = 53;
inline constexpr int colours = 1;
inline constexpr int menu_top = 2, menu_side = 3, menu_bottom = 4;
inline constexpr int menu_first_line = 5, menu_last_line = 13;
inline constexpr int menu_prompt = 14;
inline constexpr int adder_top = 15, adder_first_lower = 16, adder_last_lower = 31;
inline constexpr int calendar_first = 32;  // 32-39: top, title row, weekdays, ..., bottom
inline constexpr int shell_notice = 40;
inline constexpr int colour_first_line = 42, colour_last_line = 53;
}  // namespace tool

struct ToolTexts {
  std::vector<std::string> records;  // [n] is record n, 32 bytes; [0] unused
  int fg = 7, bg = 0;                // menu colours

  // The leading `chars` characters of record n (blanks for a record the file lacks).
  std::string text(int n, std::size_t chars) const;
};

// A missing file, or a short one, reads as blank records; equal colour numbers (an
// empty record too) give 7 on 0.
ToolTexts read_tool_file(const FileSystem& fs);
// Record 1 for the two colours: each number's text cut to its last two characters, so a
// one-digit number has a blank before it, then spaces.
std::string colour_record(int fg, int bg);
// Writes record 1 only; the rest of the file stays as it is.
void write_tool_colours(FileSystem& fs, int fg, int bg);

// The file as the installation supplies it (install/TOOL.exe holds these bytes).
std::string installation_tool_file();

}  // namespace fd
