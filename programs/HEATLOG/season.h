#pragma once
// Reading the degree-day file by month and summing the heating season (September 1 to
// August 31) up to a month. Years are two-digit (80-99: 1980-1999, 00-79: 2000-2079).
#include <array>

#include "records/data_file.h"

namespace fd::heatlog {

struct MonthDays {
  std::array<int, 31> day{};  // days past the month's end are 0
  int total = 0;
};

MonthDays read_month(DataFile& file, int month, int year);
void write_month(DataFile& file, int month, int year, const std::array<int, 31>& days);
// The month to write when another terminal may have logged days of it since it was read
// (`as_read`): the days changed here (`edited`) over what the file holds now (`stored`).
std::array<int, 31> merged_days(const std::array<int, 31>& stored, const std::array<int, 31>& as_read,
                                const std::array<int, 31>& edited);

// The season total through the whole of month/year; the season of a month before
// September began in September of the year before (1999 for 2000).
int season_total(DataFile& file, int month, int year);

// Whether the file holds the whole season that begins in September of `year`: every
// year but 79, whose season would end in 2080.
bool zappable(int year);
// Clears the season that begins in September of `year` (months 9-12 of it and 1-8 of
// the next year) to zero bytes.
void zap_season(DataFile& file, int year);

}  // namespace fd::heatlog
