/*
 * Decodes, totals, stores and clears degree-day months. read_month copies the file buffer into a
 * MonthDays, and season_total sums those totals month by month. merged_days prepares the days that
 * write_month stores.
 */
#include "programs/HEATLOG/season.h"

#include "records/calendar.h"
#include "records/degdays.h"

namespace fd::heatlog {

namespace {
int year_before(int year) {
  // Adding 99 avoids a negative remainder: 0 gives 99, 91 gives 90.
  return (year + 99) % 100;
}
int length_of(int month) {
  return month_lengths[static_cast<std::size_t>(month - 1)];
}
}  // namespace

MonthDays read_month(DataFile& file, int month, int year) {
  MonthDays m;
  file.read(degdays::record_of(month, year));
  // Stops at the month's length because the padding spaces after it, byte value 32, would pass for
  // degree days.
  for (int d = 1; d <= length_of(month); ++d) {
    m.day[d - 1] = degdays::day_value(file.buffer(), d);
    m.total += m.day[d - 1];
  }
  return m;
}

void write_month(DataFile& file, int month, int year, const std::array<int, 31>& days) {
  file.write(degdays::record_of(month, year), degdays::month_record(days, month));
}

std::array<int, 31> merged_days(const std::array<int, 31>& stored, const std::array<int, 31>& as_read,
                                const std::array<int, 31>& edited) {
  std::array<int, 31> out = stored;
  for (std::size_t d = 0; d < out.size(); ++d)
    if (edited[d] != as_read[d]) out[d] = edited[d];
  return out;
}

int season_total(DataFile& file, int month, int year) {
  int total = 0;
  if (month < 9) {
    for (int m = 9; m <= 12; ++m) total += read_month(file, m, year_before(year)).total;
    for (int m = 1; m < month; ++m) total += read_month(file, m, year).total;
  } else {
    for (int m = 9; m < month; ++m) total += read_month(file, m, year).total;
  }
  return total + read_month(file, month, year).total;
}

bool zappable(int year) {
  return year != 79;
}

void zap_season(DataFile& file, int year) {
  const std::string zeros(degdays::record_length, '\0');
  for (int m = 9; m <= 12; ++m) file.write(degdays::record_of(m, year), zeros);
  // 99 wraps to 0, but 79 would reach 1980's records, so zappable must be asked first.
  for (int m = 1; m <= 8; ++m) file.write(degdays::record_of(m, (year + 1) % 100), zeros);
}

}  // namespace fd::heatlog
