#include "programs/MONBILL/ageing.h"

#include <cmath>

#include "common/screen_helpers.h"
#include "records/customer.h"

namespace fd::monbill {

int age_column(int days, double t) {
  // 60 days give 1 and stay in column 1; 61 give 2, 91 give 3 and 121 give 4, each its own column.
  const double periods = std::ceil(static_cast<double>(days) / 30.0) - 1;
  if (t < 0 || periods >= 4) return 4;
  if (periods <= 1) return 1;
  return periods == 2 ? 2 : 3;
}

void apply_payment(Ages& age, double t) {
  double carry = round_cents(t);
  for (int c = 4; c >= 2; --c) {
    age[c] += carry;
    carry = 0;
    // With 50 in column 4, a payment of -80 leaves -30, which empties it and passes on to column
    // 3.
    if (age[c] >= 0) break;
    carry = age[c];
    age[c] = 0;
  }
  if (carry < 0) age[1] += carry;
}

double printed_cents(double amount) {
  return round_cents(amount) + 0.0;  // + 0.0 turns a rounded -0 into 0
}

int settle_ages(Ages& age) {
  for (int c = 1; c <= 3; ++c) {
    if (age[c] < 0) {
      age[c + 1] += age[c];
      age[c] = 0;
    }
  }
  // Cents summed in binary leave traces (0.10 + 0.20 - 0.30 is not 0): a column that
  // prints 0.00 must not choose the dunning message.
  for (int c = 1; c <= 4; ++c) age[c] = printed_cents(age[c]);
  for (int c = 4; c >= 1; --c)
    if (age[c] > 0) return c;
  return 1;
}

double total_due(const Ages& age) {
  return printed_cents(age[1] + age[2] + age[3] + age[4]);
}

std::string statement_date_form(std::string_view date) {
  std::string d(date);
  d.resize(8, ' ');
  // The month goes first, as its zero moves the day into place: 1/5/24, 01/5/24, 01/05/24.
  if (d[1] == '-' || d[1] == '/') d = ("0" + d).substr(0, 8);
  if (d[4] == '/') d = (d.substr(0, 3) + "0" + d.substr(3)).substr(0, 8);
  return d;
}

std::string city_line(const std::string& customer_record) {
  // Only the city's own 28 characters: the two bytes after it are the bill-to number.
  std::string city = customer::city.get(customer_record);
  std::size_t end = city.size();
  while (end > 0) {
    const auto b = static_cast<unsigned char>(city[end - 1]);
    if (b >= 33 && b <= 122) break;
    --end;
  }
  city.resize(end);
  return city + " " + customer::state.get(customer_record) + " " + customer::zip.get(customer_record);
}

}  // namespace fd::monbill
