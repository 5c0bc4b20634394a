#pragma once
// Reading the degree-day file by month and summing the heating season (September 1 to
// August 31) up to a month.
#include <array>

#include "records/data_file.h"

namespace fd::heatlog {

struct MonthDays {
  std::array<int, 31> day{};  // days past the month's end are 0
  int total = 0;
};

// The days of month/year; a month before 1980 (no record) reads as all 0.
MonthDays read_month(DataFile& file, int month, int year);
void write_month(DataFile& file, int month, int year, const std::array<int, 31>& days);

// The season total through the whole of month/year.
int season_total(DataFile& file, int month, int year);

// Clears the season that begins in September of `year` (months 9-12 of it and 1-8 of
// the next year) to zero bytes.
void zap_season(DataFile& file, int year);

}  // namespace fd::heatlog
