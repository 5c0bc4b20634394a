#include "common/dates.h"

#include <cstdio>

#include "common/screen_helpers.h"
#include "records/number.h"

namespace fd {

namespace {
int part(std::string_view date, std::size_t from, std::size_t len) {
  if (from >= date.size()) return 0;
  return static_cast<int>(text_to_number(date.substr(from, len)));
}
bool is_separator(char c) {
  return c == '/' || c == '-';
}
}  // namespace

int date_month(std::string_view date) {
  return part(date, 0, 2);
}
int date_day(std::string_view date) {
  return part(date, 3, 2);
}
int date_year(std::string_view date) {
  return part(date, 6, 2);
}

void check_date(Context& ctx, bool dashes_to_slashes) {
  std::string& d = ctx.edit_text;
  for (;;) {
    ctx.date_error = 0;
    if (!d.empty() && text_to_number(d.substr(0, 1)) < 1) d[0] = '0';
    if (d.size() >= 6) break;
    d = "0" + d;
  }
  if (d.find_first_of("/-") == std::string::npos)
    d = d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
  if (is_separator(d[1])) d = ("0" + d).substr(0, 8);
  if (d.size() > 4 && is_separator(d[4])) d = d.substr(0, 3) + "0" + d.substr(3, 4);
  if (text_to_number(d) >= 1) {
    int month = date_month(d);
    if (month < 1 || month > 12) {
      ctx.beep();
      ctx.message_text = "---INVALID MONTH " + d + " at " + number_to_text(dbl(ctx.current_record));
      show_message(ctx);
    }
    int day = date_day(d);
    if (day < 1 || day > 31) {
      ctx.beep();
      ctx.message_text = "--- INVALID DAY " + d;
      show_message(ctx);
    }
  }
  if (dashes_to_slashes) {
    if (d.size() > 2 && d[2] == '-') d[2] = '/';
    if (d.size() > 5 && d[5] == '-') d[5] = '/';
  }
}

int days_between(const Context& ctx, std::string_view from, std::string_view to) {
  auto cum = [&](int m) {
    if (m < 1) m = 1;
    if (m > 12) m = 12;
    int s = 0;
    for (int i = 1; i < m; ++i) s += ctx.month_days[i];
    return s;
  };
  int m1 = date_month(from), d1 = date_day(from), y1 = full_year(date_year(from));
  int m2 = date_month(to), d2 = date_day(to), y2 = full_year(date_year(to));
  return 365 * (y2 - y1) + cum(m2) - cum(m1) + d2 - d1;
}

long date_order_key(std::string_view date) {
  return static_cast<long>(full_year(date_year(date))) * 10000 + date_month(date) * 100 + date_day(date);
}

std::string today_text(Context& ctx) {
  DateTime t = ctx.p.clock.now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", t.month % 100, t.day % 100, t.year % 100);
  return buf;
}

}  // namespace fd
