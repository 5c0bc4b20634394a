// HEATLOG keeps the daily degree days. It is also the model of a program's shape (see
// common/program.h): a dialogue struct that holds the context, its files and its state;
// a constructor that opens the files and draws the program's own screen inside the
// start-up step; a run() that reads top-down like the screens and ends by chaining back
// to the menu; and the texts it shows in its message box listed in messages.h, where the
// test that every message fits its box finds them.
#include "programs/HEATLOG/heatlog.h"

#include <cmath>

#include "common/data_lock.h"
#include "common/dates.h"
#include "common/editor.h"
#include "common/help.h"
#include "common/program.h"
#include "common/screen_helpers.h"
#include "programs/HEATLOG/messages.h"
#include "programs/HEATLOG/season.h"
#include "records/calendar.h"
#include "records/degdays.h"
#include "records/number.h"

namespace fd {

namespace {

struct Heatlog {
  Context& ctx;
  DataFile days;
  std::string chosen_date;
  std::string refusal;  // shown in place of the date prompt after a refused entry
  HotKeys keys{{edit::question, [this] { show_help(ctx); }}};

  int month = 0, day = 0, year = 0;
  heatlog::MonthDays shown;
  std::array<int, 31> as_read{};  // the month's days as read, before they were keyed
  int season = 0;

  explicit Heatlog(Context& c) : ctx(c), days(c.files(), degdays_file_name, degdays::record_length) {
    ctx.at(3, 34, "DEGREE DAYS");
  }

  static bool starts_with_word(const std::string& t, const char* upper, const char* lower) {
    return t.compare(0, 3, upper) == 0 || t.compare(0, 3, lower) == 0;
  }

  int month_length() const { return month_lengths[static_cast<std::size_t>(month - 1)]; }

  // The date field's answer (Up steps the date shown on a day).
  std::string ask_date() {
    if (refusal.empty()) {
      message_box(ctx, heatlog::date_prompt);
    } else {
      ctx.beep();
      message_box(ctx, refusal);
      refusal.clear();
    }
    ctx.at(5, 2, "ENTER DATE WANTED or ZAP ");
    std::string def = chosen_date;
    def.resize(8, ' ');
    FieldResult typed = ask_field(ctx, 5, 27, def, keys);
    if (typed.code == edit::up) {
      // Up steps to the next day of the date shown.
      std::string next = number_to_text(dbl(text_to_number(typed.text.substr(3, 2)) + 1));
      typed.text.replace(3, 2, next.substr(next.size() - 2));
      ctx.at(5, 27, typed.text);
    }
    return std::move(typed.text);
  }

  void zap() {
    message_box(ctx, "ENTER YEAR TO CLEAR ");
    const std::string typed = edit_at(ctx, 5, 27, "  ", FieldKind::number).text;
    // A field without digits clears nothing: 0 is a year (2000) now.
    if (typed.find_first_of("0123456789") == std::string::npos) return;
    const int yy = whole_number(typed);
    if (yy < 0 || yy > 99) return;
    if (!heatlog::zappable(yy)) {
      refusal = heatlog::zap_refusal;
      return;
    }
    step(ctx, [&] {
      PostingLock held(ctx);
      heatlog::zap_season(days, yy);
    });
  }

  // The date typed, checked; false sends the user back to the date prompt.
  bool take_date(std::string d) {
    if (!check_date(ctx, d).accepted()) return false;
    int mm = date_month(d), dd = date_day(d), yy = date_year(d);
    if (mm < 1 || mm > 12) return false;
    if (mm == 2 && dd == 29) {
      refusal = heatlog::february_29_refusal;
      return false;
    }
    if (dd > month_lengths[static_cast<std::size_t>(mm - 1)]) {
      refusal = heatlog::month_length_refusal(month_lengths[static_cast<std::size_t>(mm - 1)]);
      return false;
    }
    chosen_date = d;
    month = mm, day = dd, year = yy;
    return true;
  }

  void show_month() {
    for (int row = 9; row <= 20; ++row) ctx.at(row, 8, std::string(60, ' '));
    ctx.locate(9, 8);
    int row = 9;
    for (int d = 1; d <= month_length(); ++d) {
      ctx.print_using(" ##\\##", {sng(month), sng(d), semi});
      ctx.colour(ctx.settings.bg_colour, ctx.settings.fg_colour);
      ctx.print_using("### ", {i16(shown.day[d - 1]), semi});
      ctx.normal_colours();
      if (d % 6 == 0) {
        row += 2;
        ctx.locate(row, 8);
      }
    }
    show_totals();
  }

  void show_totals() {
    ctx.locate(21, 2);
    ctx.print_using("DEGREE DAYS IN MONTH ####              DEGREE DAYS THIS SEASON #### ",
                    {i16(shown.total), i16(season), semi});
  }

  void show_day() {
    ctx.locate(7, 10);
    ctx.print_using("\\        \\  ###", {chosen_date, i16(shown.day[day - 1]), semi});
    // The temperatures typed for the day before would stand beside this day's labels.
    ctx.at(7, 36, "MAX     ");
    ctx.at(8, 36, "MIN     ");
  }

  void set_day(int value) {
    int change = value - shown.day[day - 1];
    shown.day[day - 1] = value;
    shown.total += change;
    season += change;
  }

  static bool storable(int value) { return value >= 0 && value <= degdays::max_value; }

  // The day's figure from the temperatures, or typed directly.
  void take_temperatures() {
    std::string refused;
    for (;;) {
      message_box(ctx, refused.empty() ? heatlog::max_prompt : refused);
      refused.clear();
      double high = text_to_number(edit_at(ctx, 7, 40, std::string(5, ' '), FieldKind::number).text);
      if (high == 0) break;
      message_box(ctx, "Enter MIN (Low) temperature");
      double low = text_to_number(edit_at(ctx, 8, 40, std::string(5, ' '), FieldKind::number).text);
      if (high < 0) break;
      double value = 65 - std::floor((high + low) * 0.5);
      if (!storable(static_cast<int>(std::fmax(std::fmin(value, 1e6), -1e6)))) {
        ctx.beep();
        refused = heatlog::temperature_refusal(value);
        continue;
      }
      set_day(static_cast<int>(value));
      ctx.locate(7, 22);
      ctx.print_using("###", {i16(shown.day[day - 1]), semi});
      show_month();
      return;
    }
    direct_entry();
  }

  void direct_entry() {
    for (;;) {
      std::string def = number_to_text(i16(shown.day[day - 1])).substr(1) + "  ";
      int value = whole_number(edit_at(ctx, 7, 22, def.substr(0, 3), FieldKind::number).text);
      if (storable(value)) {
        set_day(value);
        show_month();
        show_day();
        return;
      }
      ctx.beep();
      message_box(ctx, heatlog::direct_refusal);
    }
  }

  void store() {
    // Under the lock, over the month as it is on file then: another terminal's days stay.
    step(ctx, [&] {
      PostingLock held(ctx);
      const heatlog::MonthDays stored = heatlog::read_month(days, month, year);
      heatlog::write_month(days, month, year, heatlog::merged_days(stored.day, as_read, shown.day));
    });
  }

  void run() {
    for (;;) {
      const std::string t = ask_date();
      if (starts_with_word(t, "END", "end")) exit_to_menu(ctx);
      if (starts_with_word(t, "ZAP", "zap")) {
        zap();
        continue;
      }
      if (!take_date(t)) continue;
      step(ctx, [&] {
        shown = heatlog::read_month(days, month, year);
        as_read = shown.day;
        season = heatlog::season_total(days, month, year);
      });
      show_month();
      show_day();
      take_temperatures();
      store();
    }
  }
};

}  // namespace

void heatlog_main(Context& ctx) {
  run_dialogue<Heatlog>(ctx, {.own_name = "HEATLOG", .writes_data = true, .locks_per_posting = true});
}

}  // namespace fd
