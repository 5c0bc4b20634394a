/*
 * Turns typed dates into MM/DD/YY text, judges them and does day arithmetic on them. Typed text
 * goes through add_separators first, because the readers of month, day and year look at fixed
 * offsets 0, 3 and 6. check_date tests only month 1-12 and day 1-31, while check_entry_date
 * demands a real calendar date through calendar_fault. Both edit the caller's string in place, and
 * a refused date stays there normalised.
 */
#include "common/dates.h"

#include <algorithm>
#include <cstdio>

#include "common/screen_helpers.h"
#include "records/calendar.h"
#include "records/number.h"

namespace fd {

namespace {
bool is_digit_char(char c) {
  return c >= '0' && c <= '9';
}
int part(std::string_view date, std::size_t from, std::size_t len) {
  if (from >= date.size()) return 0;
  // Two digits, as nearly every stored date holds them, read as they stand.
  if (len == 2 && from + 2 <= date.size() && is_digit_char(date[from]) && is_digit_char(date[from + 1]))
    return (date[from] - '0') * 10 + (date[from + 1] - '0');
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

namespace {

// Steps every typed date goes through: a blank or non-digit first character becomes
// "0", a short entry gets zeros in front, a typed MMDDYY its separators, a one-digit
// month or day its zero.
void add_separators(std::string& d) {
  // Each pass mends the first character, then puts one zero in front until there are six: "5"
  // grows to "000005" and ends as "00/00/05".
  for (;;) {
    if (!d.empty() && text_to_number(d.substr(0, 1)) < 1) d[0] = '0';
    if (d.size() >= 6) break;
    d = "0" + d;
  }
  if (d.find_first_of("/-") == std::string::npos)
    d = d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
  // For "1/5/91  " this line gives "01/5/91 ", cut to eight characters; the next finds the slash
  // at index 4 and gives "01/05/91". The month is widened first because the day test counts on it.
  if (is_separator(d[1])) d = ("0" + d).substr(0, 8);
  if (d.size() > 4 && is_separator(d[4])) d = d.substr(0, 3) + "0" + d.substr(3, 4);
}

void dashes_to_slashes_in(std::string& d) {
  if (d.size() > 2 && d[2] == '-') d[2] = '/';
  if (d.size() > 5 && d[5] == '-') d[5] = '/';
}

bool two_digits(std::string_view d, std::size_t at) {
  return d.size() >= at + 2 && d[at] >= '0' && d[at] <= '9' && d[at + 1] >= '0' && d[at + 1] <= '9';
}
bool separator_at(std::string_view d, std::size_t at) {
  return at < d.size() && is_separator(d[at]);
}

enum class DateFault { none, month, day, year };

// What keeps `d` from being a real MM/DD/YY date (blanks after the eighth character
// are the field's own). February has its 29th in the leap years of the year window.
DateFault calendar_fault(std::string_view d) {
  // The month is settled first because it indexes month_lengths below.
  if (!two_digits(d, 0) || date_month(d) < 1 || date_month(d) > 12 || !separator_at(d, 2))
    return DateFault::month;
  const bool year_ok = two_digits(d, 6) && d.find_first_not_of(' ', 8) == std::string_view::npos;
  const int month = date_month(d);
  int length = month_lengths[static_cast<std::size_t>(month - 1)];
  // With an unreadable year February gets 29 days, so "02/29/9x" is refused for its year, not its
  // day. Dividing by 4 is enough: the only century year in 1980-2079 is 2000, a leap year.
  if (month == 2 && (!year_ok || full_year(date_year(d)) % 4 == 0)) length = 29;
  if (!two_digits(d, 3) || date_day(d) < 1 || date_day(d) > length || !separator_at(d, 5))
    return DateFault::day;
  return year_ok ? DateFault::none : DateFault::year;
}

}  // namespace

DateCheck check_date(Context& ctx, std::string& d, bool dashes_to_slashes) {
  DateCheck check;
  auto refuse = [&](std::string message) {
    ctx.beep();
    check.refusal = std::move(message);
    show_message(ctx, check.refusal);
  };
  add_separators(d);
  // The leading number is the month, so month 00 skips both tests and "00/00/05" is accepted.
  if (text_to_number(d) >= 1) {
    int month = date_month(d);
    if (month < 1 || month > 12)
      refuse("---INVALID MONTH " + d + " at " + number_to_text(dbl(ctx.current_record)));
    // Runs even after a refused month: "13/40/91" beeps twice and keeps only the day message.
    int day = date_day(d);
    if (day < 1 || day > 31) refuse("--- INVALID DAY " + d);
  }
  if (dashes_to_slashes) dashes_to_slashes_in(d);
  return check;
}

bool plain_checked_date(std::string_view d, DateParts& parts) {
  if (d.size() != 8 || !two_digits(d, 0) || !two_digits(d, 3) || !two_digits(d, 6) || !is_separator(d[2]) ||
      !is_separator(d[5]))
    return false;
  parts = {date_month(d), date_day(d), date_year(d)};
  // Month 00 passes with any day, as in check_date. The parts are already filled in when this line
  // gives false, so use them only on true.
  return parts.month == 0 || (parts.month <= 12 && parts.day >= 1 && parts.day <= 31);
}

DateCheck check_entry_date(Context& ctx, std::string& d, bool dashes_to_slashes) {
  add_separators(d);
  const DateFault fault = calendar_fault(d);
  if (fault == DateFault::none) {
    d.resize(8);
    if (dashes_to_slashes) dashes_to_slashes_in(d);
    return {};
  }
  ctx.beep();
  const std::string shown = d.substr(0, 8);
  DateCheck check;
  if (fault == DateFault::month)
    check.refusal = "---INVALID MONTH " + shown + " at " + number_to_text(dbl(ctx.current_record));
  else if (fault == DateFault::day)
    check.refusal = "--- INVALID DAY " + shown;
  else
    check.refusal = "--- INVALID YEAR " + shown;
  // The prompt under the message would show through its end.
  ctx.at(23, 2, std::string(message_box_inner_width, ' '));
  show_message(ctx, check.refusal);
  return check;
}

std::string normalised_date(std::string typed, bool dashes_to_slashes) {
  add_separators(typed);
  if (dashes_to_slashes) dashes_to_slashes_in(typed);
  return typed;
}

bool is_calendar_date(std::string_view date) {
  return calendar_fault(date.substr(0, std::min<std::size_t>(date.size(), 8))) == DateFault::none;
}

bool is_blank_date(std::string_view date) {
  return date.find_first_not_of(" /") == std::string_view::npos;
}

bool later_date(std::string_view date, std::string_view than) {
  // The order of these two tests matters: when neither date is real, the answer is false.
  if (!is_calendar_date(date)) return false;
  if (!is_calendar_date(than)) return true;
  auto key = [](std::string_view d) {
    return (full_year(date_year(d)) * 100 + date_month(d)) * 100 + date_day(d);
  };
  return key(date) > key(than);
}

int days_between(const Context& ctx, std::string_view from, std::string_view to) {
  auto cum = [&](int m) {
    // Clamped so that a blank or bad month stays inside the table; month 0 counts as January.
    if (m < 1) m = 1;
    if (m > 12) m = 12;
    int s = 0;
    for (int i = 1; i < m; ++i) s += ctx.month_days[i];
    return s;
  };
  int m1 = date_month(from), d1 = date_day(from), y1 = full_year(date_year(from));
  int m2 = date_month(to), d2 = date_day(to), y2 = full_year(date_year(to));
  // From 12/15/99 to 01/15/00 this is 365 + 0 - 334 + 15 - 15 = 31. The count is negative when the
  // first date is the later one.
  return 365 * (y2 - y1) + cum(m2) - cum(m1) + d2 - d1;
}

long date_order_key(std::string_view date) {
  return static_cast<long>(full_year(date_year(date))) * 10000 + date_month(date) * 100 + date_day(date);
}

std::string today_text(Context& ctx) {
  DateTime t = ctx.p.clock.now();
  char buf[16];
  // The remainders keep each number to two digits, so 2026 prints as 26 and the text fits buf.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", t.month % 100, t.day % 100, t.year % 100);
  return buf;
}

}  // namespace fd
