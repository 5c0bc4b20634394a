/*
 * Packs a month's day values, one byte each, into a space-filled record.
 */
#include "records/degdays.h"

namespace fd::degdays {

std::string month_record(const std::array<int, 31>& days, int month) {
  std::string r(record_length, ' ');
  for (int d = 0; d < month_lengths[month - 1]; ++d) r[d] = static_cast<char>(days[d]);
  return r;
}

}  // namespace fd::degdays
