#include "records/customer.h"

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

std::string open_balance_right(Number balance) {
  std::string t = std::string(8, ' ') + number_to_text(balance);
  return t.substr(t.size() - 8);
}

std::string open_balance_left(Number balance) {
  return fit(number_to_text(balance), 8);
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
