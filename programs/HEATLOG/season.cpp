/*
 * Turns monthly records of the degree-day file into day values and sums, and writes or clears
 * them. Reads share the file's one buffer, so read_month copies the days out before the next month
 * replaces them.
 */
#include "programs/HEATLOG/season.h"

#include "records/degdays.h"

namespace fd::heatlog {

MonthDays read_month(DataFile& file, int month, int year) {
  MonthDays m;
  int record = degdays::record_of(month, year);
  if (record < 1) return m;
  file.read(record);
  for (int d = 1; d <= month_lengths[month - 1]; ++d) {
    m.day[d - 1] = degdays::day_value(file.buffer(), d);
    m.total += m.day[d - 1];
  }
  return m;
}

void write_month(DataFile& file, int month, int year, const std::array<int, 31>& days) {
  file.write(degdays::record_of(month, year), degdays::month_record(days, month));
}

int season_total(DataFile& file, int month, int year) {
  int total = 0;
  if (month < 9) {
    // In 2000 this passes year -1, which record_of must file as 1999.
    for (int m = 9; m <= 12; ++m) total += read_month(file, m, year - 1).total;
    for (int m = 1; m < month; ++m) total += read_month(file, m, year).total;
  } else {
    for (int m = 9; m < month; ++m) total += read_month(file, m, year).total;
  }
  return total + read_month(file, month, year).total;
}

void zap_season(DataFile& file, int year) {
  const std::string zeros(degdays::record_length, '\0');
  for (int m = 9; m <= 12; ++m) file.write(degdays::record_of(m, year), zeros);
  // For 99 this passes year 100, which must reach the records of 2000.
  for (int m = 1; m <= 8; ++m) file.write(degdays::record_of(m, year + 1), zeros);
}

}  // namespace fd::heatlog
