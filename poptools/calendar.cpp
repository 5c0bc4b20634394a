/*
 * Draws one month as a grid on the right of the screen, lists the saved notes below it, and lets
 * the user page through the months or edit the notes. The constructor takes today's date and reads
 * the notes; run then draws and waits on a one-character command field. draw_month must come
 * before any work on the notes, because it sets command_row, from which the list and the editor
 * work out their rows. The notes belong to no date: the same list stands under every month.
 */
#include <chrono>
#include <vector>

#include "common/editor.h"
#include "common/trap.h"
#include "platform/cp437.h"
#include "poptools/tools.h"
#include "records/calendar.h"
#include "records/data_file.h"

namespace fd::poptools {

namespace {

constexpr const char* calendar_file_name = "CALENDAR.PAD";
constexpr int note_length = 28;
constexpr int left = 50;
constexpr int last_note_row = 20;

constexpr const char* month_names[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                         "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

std::string day_cell(int day) {
  std::string n = std::to_string(day);
  return std::string(3 - n.size(), ' ') + n;
}

struct Calendar {
  Context& ctx;
  const ToolTexts& texts;
  int month = 1, year = 1900, day = 1;
  int command_row = 0;
  std::vector<std::string> notes;

  Calendar(Context& c, const ToolTexts& t) : ctx(c), texts(t) {
    DateTime now = ctx.p.clock.now();
    month = now.month;
    day = now.day;
    // The full year: a two-digit year read as 19YY would show 2025 as 1925.
    year = full_year(now.year % 100);
    const std::string bytes = ctx.files().read_text(calendar_file_name).value_or("");
    // Notes lie end to end with no separator. A last piece shorter than 28 bytes is dropped: 60
    // bytes give two notes and leave 4 unused.
    for (std::size_t off = 0; off + note_length <= bytes.size(); off += note_length)
      notes.push_back(bytes.substr(off, note_length));
  }

  void menu_colours() { ctx.colour(texts.fg, texts.bg); }

  void draw_month() {
    // Today is highlighted on the first drawing only. day is 1 from then on, so a month paged to
    // has its 1st highlighted.
    const int mark = day;
    day = 1;
    const int first = first_weekday(month, year);
    const int length = days_in_month(month, year);
    menu_colours();
    ctx.at(1, left, texts.text(tool::calendar_first, 30));
    ctx.at(2, left, texts.text(tool::calendar_first + 1, 30));
    const std::string title = std::string(month_names[month - 1]) + " " + std::to_string(year);
    // Centres the title in 20 columns: JANUARY 1991 has 12 characters, so it starts 4 further on,
    // at column 54.
    ctx.at(2, left + static_cast<int>((20 - static_cast<int>(title.size())) * 0.5), title);
    ctx.at(3, left, texts.text(tool::calendar_first + 2, 30));
    int row = 4;
    int next = 1;
    // One pass per week, 4 to 6 in all. January 1991 starts on a Tuesday and needs 5, rows 4 to 8,
    // which puts command_row at 10.
    for (bool first_row = true; next <= length; first_row = false, ++row) {
      menu_colours();
      ctx.at(row, left, "║"_cp437.view());
      for (int column = 1; column <= 7; ++column) {
        if ((first_row && column < first) || next > length) {
          menu_colours();
          ctx.screen_out.write_text("   ");
          continue;
        }
        if (next == mark)
          ctx.colour(15, 0);
        else
          menu_colours();
        ctx.screen_out.write_text(day_cell(next++));
      }
      menu_colours();
      if (first_row)
        ctx.screen_out.write_text(std::string("│ YR  \x12║"_cp437));
      else
        ctx.screen_out.write_text(std::string("│"_cp437) + std::string(6, ' ') + std::string("║"_cp437));
    }
    ctx.at(row++, left, texts.text(tool::calendar_first + 3, 30));
    command_row = row;
    ctx.at(row++, left, texts.text(tool::calendar_first + 4, 30));
    ctx.at(row++, left, texts.text(tool::calendar_first + 5, 30));
    for (; row <= 21; ++row) ctx.at(row, left, texts.text(tool::calendar_first + 6, 30));
    ctx.at(22, left, texts.text(tool::calendar_first + 7, 30));
    list_notes();
  }

  void list_notes() {
    if (notes.empty()) return;
    int row = command_row + 2;
    for (std::size_t k = 0; k <= notes.size(); ++k) {
      if (row > last_note_row) {
        ctx.at(row, 68, "ENTER or ESC");
        if (ctx.keyboard().read_key(true) == "\x1b") return;
        row = command_row + 1;
      }
      ctx.at(row++, left + 1, k < notes.size() ? notes[k] : std::string(note_length, ' '));
    }
  }

  // k counts notes from 1 and is also the record number written to the file. Rows wrap both ways:
  // with command_row at 10, notes 1 to 9 take rows 12 to 20 and note 10 is back on row 12.
  void edit_notes() {
    std::size_t k = 1;
    int row = command_row + 2;
    for (;;) {
      // The note as it stands now, so going back over a note just written keeps it.
      std::string line = k <= notes.size() ? notes[k - 1] : std::string(note_length, ' ');
      menu_colours();
      const FieldResult typed = edit_at(ctx, row, left + 1, line);
      if (typed.code == edit::esc) return;
      if (typed.code < edit::right_out && k > 1) {
        --k;
        if (--row < command_row + 2) row = last_note_row;
        continue;
      }
      const std::string& text = typed.text;
      // The file is opened only when there is a note to write, so just looking at the calendar
      // creates none.
      step(ctx, [&] {
        DataFile pad(ctx.files(), calendar_file_name, note_length);
        pad.write(static_cast<int>(k), text);
      });
      if (k > notes.size()) notes.resize(k, std::string(note_length, ' '));
      notes[k - 1] = text;
      if (++row > last_note_row) row = command_row + 2;
      ++k;
    }
  }

  void run() {
    draw_month();
    for (;;) {
      menu_colours();
      const FieldResult command = edit_at(ctx, command_row, 69, " ");
      switch (command.code) {
        case edit::esc:
          return;
        case edit::right_out:
          if (++month > 12) month = 1, ++year;
          break;
        case edit::left_out:
          if (--month < 1) month = 12, --year;
          break;
        case edit::down:
          ++year;
          break;
        case edit::up:
          --year;
          break;
        default:
          if (command.text == "N") {
            edit_notes();
            // Skips the redraw below, so the notes stay on the screen as the editor left them.
            continue;
          }
          return;
      }
      draw_month();
    }
  }
};

}  // namespace

int first_weekday(int month, int year) {
  using namespace std::chrono;
  const year_month_day first{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)}, 1d};
  // ISO numbers run from Monday 1 to Sunday 7, the same as the grid's columns. 1 March 1991, a
  // Friday, gives 5.
  return static_cast<int>(weekday{sys_days{first}}.iso_encoding());
}

int days_in_month(int month, int year) {
  if (month == 2) {
    // Century years are leap years only when 400 divides them: 2000 gives 29 days, 1900 gives 28.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return month_lengths[static_cast<std::size_t>(month - 1)];
}

void calendar(Context& ctx, const ToolTexts& texts) {
  Calendar cal(ctx, texts);
  cal.run();
}

}  // namespace fd::poptools
