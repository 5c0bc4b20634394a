#include "records/customer.h"

#include <cmath>

namespace fd {

std::string new_customer_record() {
  std::string r(customer::record_length, ' ');
  r.replace(0, 26, std::string(26, '\0'));
  customer::delivery_days.set(r, 0);
  customer::budget_limit.set(r, 0.0);
  customer::k_factor.set(r, 0.0);
  customer::reserve.set(r, 0);
  customer::tank_size.set(r, 0);
  customer::gl_account.set(r, 0);
  return r;
}

std::string customer_header_record(int next_record) {
  std::string r(customer::record_length, ' ');
  customer::header_next_record.set(r, next_record);
  return r;
}

namespace {

constexpr std::size_t balance_width = 8;

// The balance's text in at most `room` characters. Cutting a longer text would change
// the value read back (the sign, or the thousands, of -12345.67 or 123456.78), so it is
// rounded to as many decimals as fit instead, after a positive value has given up its
// leading blank, as cutting from the left always did.
std::string fitted_balance(Number balance) {
  auto shorten = [&](std::string t) {
    if (t.size() > balance_width && t[0] == ' ') t.erase(0, 1);
    return t;
  };
  std::string t = shorten(number_to_text(balance));
  for (int decimals = 7; t.size() > balance_width && decimals >= 0; --decimals) {
    const double scale = std::pow(10.0, decimals);
    const double v = balance.value < 0 ? -std::floor(-balance.value * scale + 0.5) / scale
                                       : std::floor(balance.value * scale + 0.5) / scale;
    t = shorten(number_to_text(Number{v, balance.kind == NumKind::Int16 ? NumKind::Double : balance.kind}));
  }
  return t;
}

}  // namespace

std::string open_balance_right(Number balance) {
  std::string t = std::string(balance_width, ' ') + fitted_balance(balance);
  return t.substr(t.size() - balance_width);
}

bool balance_text_keeps(std::string_view text, double value) {
  return std::fabs(text_to_number(text) - value) <= 0.5;
}

CustomerFiles::CustomerFiles(FileSystem& fs, const std::string& data_drive)
    : master_(fs, data_drive + customer_file_name, customer::record_length),
      annex_(fs, data_drive + annex_file_name, annex::record_length) {}

void CustomerFiles::read_customer(int record) {
  master_.read(record);
  annex_.read(record);
}

void CustomerFiles::write_customer(int record) {
  master_.write(record);
  annex_.write(record);
}

}  // namespace fd
