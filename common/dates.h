#pragma once
// Dates are MM/DD/YY texts with a two-digit year; day counts use 365-day years. Where a
// year is counted, 80-99 are 1980-1999 and 00-79 are 2000-2079 (records/calendar.h).
#include <string>
#include <string_view>

#include "common/context.h"

namespace fd {

// Normalises and checks the date in edit_text in place: a typed MMDDYY gets its
// separators, one-digit months and days get their zero. An impossible month or day
// beeps, shows the message and sets date_error = 1. `dashes_to_slashes` is false only
// in cash receipts, which keep the separators as typed.
void check_date(Context& ctx, bool dashes_to_slashes = true);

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
