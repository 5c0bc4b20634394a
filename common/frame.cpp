/*
 * Takes a program from its first screen to its hand-over to the next one. Starting reads the
 * control file into ctx.settings, and the frame is then drawn from those colours and that
 * letterhead, so the settings must be read first. Ending is an exception that carries the next
 * program's name, thrown once printing is finished and the files are closed.
 */
#include "common/frame.h"

#include "common/screen_helpers.h"
#include "common/trap.h"
#include "platform/cp437.h"
#include "records/customer.h"
#include "records/number.h"

namespace fd {

void start_program(Context& ctx, const std::string& own_name) {
  ctx.own_program = own_name;
  read_control(ctx);
  draw_frame(ctx);
}

Settings control_settings(FileSystem& files) {
  // The system only reads the control file: a missing one is not created.
  std::string rec(control::record_length, '\0');
  std::optional<DataFile> file;
  if (files.exists(control_file_name)) {
    file.emplace(files, control_file_name, control::record_length);
    file->read(1);
    rec = file->buffer();
  }
  Settings s;
  const char letter = control::drive_letter.get(rec)[0];
  // Only capitals A to F count; for another letter or a blank the drive stays empty.
  s.data_drive = (letter >= 'A' && letter <= 'F') ? std::string(1, letter) + ":" : "";
  s.fg_colour = static_cast<int>(text_to_number(control::foreground.get(rec)));
  s.bg_colour = static_cast<int>(text_to_number(control::background.get(rec)));
  // Equal colours would hide the text. Blank colour fields read as 0 and 0 and so end up here too.
  if (s.fg_colour == s.bg_colour) {
    s.fg_colour = 7;
    s.bg_colour = 0;
  }
  // Values the screen cannot show would fail each colour change; keep them in range.
  s.fg_colour &= 31;
  s.bg_colour &= 7;
  for (int i = 0; i < 4; ++i) {
    std::string line(control::record_length, '\0');
    if (file) {
      file->read(i + 2);
      line = file->buffer();
    }
    // A line ends at its first double blank; the two added here give one to a line that fills its
    // record.
    s.letterhead[i] = used_part(line + "  ");
  }
  s.letterhead_col = centre_col(s.letterhead[0]);
  return s;
}

void read_control(Context& ctx) {
  ctx.settings = control_settings(ctx.files());
  ctx.normal_colours();
  ctx.screen().clear();
  ctx.screen_out.locate(1, 1);
}

void draw_frame(Context& ctx) {
  ctx.normal_colours();
  ctx.screen().clear();
  const std::string rule = double_rule(78);
  ctx.at(1, 1, std::string("╔"_cp437) + rule + std::string("╗"_cp437));
  for (int row = 2; row <= 22; ++row) {
    ctx.at(row, 1, "║"_cp437);
    ctx.at(row, 80, "║"_cp437);
  }
  ctx.at(23, 1, std::string("╚"_cp437) + rule + std::string("╝"_cp437));
  if (ctx.settings.fg_colour != 7) ctx.colour(4, 7);
  std::string row2(78, ' ');
  int col = ctx.settings.letterhead_col < 2 ? 2 : ctx.settings.letterhead_col;
  // The row starts at screen column 2, so column 30 is index 28. Replacing to the end changes the
  // length, which the resize sets back to 78.
  row2.replace(static_cast<std::size_t>(col - 2), std::string::npos, ctx.settings.letterhead[0]);
  row2.resize(78, ' ');
  ctx.at(2, 2, row2);
  ctx.at(2, 58, "fueldesk for Linux");
  std::string row3(78, ' ');
  row3.replace(62, 8, "Corvalen");
  ctx.at(3, 2, row3);
  ctx.normal_colours();
}

void exit_to_menu(Context& ctx) {
  chain_to(ctx, menu_program);
}

void chain_to(Context& ctx, const std::string& program) {
  // A print that was lost is found out here, while the user can still fix the printer.
  finish_printing(ctx);
  ctx.close_all();
  throw ChainRequest{program};
}

}  // namespace fd
