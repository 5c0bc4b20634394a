#pragma once
// Dates are MM/DD/YY texts with a two-digit year; day counts use 365-day years. Where a
// year is counted, 80-99 are 1980-1999 and 00-79 are 2000-2079 (records/calendar.h).
#include <string>
#include <string_view>

#include "common/context.h"

namespace fd {

// What a date check found: the refusal it showed (the last one, when there were two),
// empty when the date stands. A month refusal names the current record.
struct [[nodiscard]] DateCheck {
  std::string refusal;
  bool accepted() const { return refusal.empty(); }
};

// Normalises and checks `date` in place: a typed MMDDYY gets its separators, one-digit
// months and days get their zero. An impossible month or day beeps and shows the
// message. `dashes_to_slashes` is false only in cash receipts, which keep the
// separators as typed.
DateCheck check_date(Context& ctx, std::string& date, bool dashes_to_slashes = true);

// The parts of a stored date that check_date passes as it stands (but for dashes, which
// it makes slashes): eight characters "MM/DD/YY" of digits and separators, a month 1-12
// with a day 1-31, or month 00. Anything else is false and goes through check_date.
struct DateParts {
  int month = 0, day = 0, year = 0;
};
bool plain_checked_date(std::string_view date, DateParts& parts);

// A date typed for an item or a customer: normalised as check_date does, then held to a
// real calendar date MM/DD/YY (a two-digit year; February 29 in the leap years of the
// year window). Accepted: `date` is the date (eight characters). A refused date beeps
// and shows why on the message line (row 23, cleared first); the caller asks again
// without redrawing its prompt, so the message stays until the next key.
DateCheck check_entry_date(Context& ctx, std::string& date, bool dashes_to_slashes = true);

// `typed` normalised as check_date would leave it, without a check or a message.
std::string normalised_date(std::string typed, bool dashes_to_slashes = true);
// Whether the first eight characters of a stored date are a real calendar date
// (either separator).
bool is_calendar_date(std::string_view date);
// Blanks, or blanks with slashes: no date.
bool is_blank_date(std::string_view date);
// Whether `date` is a real date after `than` in the year window; any real date is after
// one that is not (a blank or damaged stored date).
bool later_date(std::string_view date, std::string_view than);

// Days from the first date to the second with the month table in force; whole years
// count from the windowed years, so 12/31/99 to 01/01/00 is 1.
int days_between(const Context& ctx, std::string_view from, std::string_view to);

// Month, day and year of a date text (blank parts read 0).
int date_month(std::string_view date);
int date_day(std::string_view date);
int date_year(std::string_view date);

// A number that puts dates in order: the windowed year, month and day as YYYYMMDD, so
// 12/31/99 comes before 01/01/00.
long date_order_key(std::string_view date);

// Today as the system writes it: "MM-DD-YY".
std::string today_text(Context& ctx);

}  // namespace fd
