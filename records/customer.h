#pragma once
// Customer master (256-byte records; record 1 is the header, customer n is record
// n + 1), customer annex (128 bytes, same record numbers) and the control file.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "records/data_file.h"
#include "records/fields.h"
#include "records/number.h"

namespace fd {

inline constexpr const char* customer_file_name = "CUSTOMER.QZD";
inline constexpr const char* annex_file_name = "CUSTANEX.QZD";
inline constexpr const char* control_file_name = "CONTROL.QZD";

namespace customer {
inline constexpr int record_length = 256;
inline constexpr TextField furnace_type{0, 10};
inline constexpr TextField customer_id{10, 12};
inline constexpr Int16Field tank_size{22};
inline constexpr Int16Field reserve{24};
inline constexpr TextField client_name{26, 30};
inline constexpr TextField address_1{56, 30};
inline constexpr TextField address_2{86, 30};
inline constexpr TextField city{116, 28};
inline constexpr Int16Field bill_to{144};
inline constexpr TextField state{146, 2};
inline constexpr TextField zip{148, 10};
inline constexpr TextField phone_2{158, 12};
inline constexpr TextField customer_type{170, 10};
inline constexpr TextField comments{180, 36};
inline constexpr SingleField k_factor{216};
inline constexpr TextField last_delivery{220, 8};
inline constexpr TextField last_paid{228, 8};
inline constexpr Int16Field gl_account{236};
inline constexpr TextField tax_state{238, 2};
inline constexpr Int16Field delivery_days{240};
inline constexpr TextField fuel_type{242, 10};
inline constexpr SingleField budget_limit{252};

// Overlaid views of the same buffer.
inline constexpr TextField city_line{116, 30};      // city with bill_to, as one text (adding)
inline constexpr TextField leading_part{0, 26};     // NUL in a new record
inline constexpr TextField trailing_part{26, 230};  // spaces in a new record
inline constexpr TextField tank_and_reserve{22, 4};
inline constexpr TextField id_and_tank{10, 16};
inline constexpr TextField comments_and_k{180, 40};

// Header: the next free record number at bytes 10-11, the rest of that field spaces.
inline constexpr Int16Field header_next_record{10};
}  // namespace customer

namespace annex {
inline constexpr int record_length = 128;
inline constexpr TextField open_balance{0, 8};
inline constexpr TextField comments_2{8, 30};
inline constexpr TextField comments_3{38, 30};
inline constexpr TextField discount_terms{68, 6};
inline constexpr TextField discount_days{74, 2};
inline constexpr TextField contract_expiry{76, 8};
inline constexpr TextField age_class{84, 1};
inline constexpr SingleField age_amount{85};
inline constexpr TextField unused{89, 39};
}  // namespace annex

namespace control {
inline constexpr int record_length = 64;
inline constexpr TextField drive_letter{1, 1};
inline constexpr TextField foreground{2, 2};
inline constexpr TextField background{4, 2};
inline constexpr TextField letterhead_line{0, 64};  // records 2-5
}  // namespace control

// A customer record as a value; like Item (records/open_items.h), a decoded record keeps
// every byte, so encode(decode_customer(r)) == r, and a text shorter than its field is
// stored padded with spaces. One built from defaults is new_customer_record().
struct CustomerMaster {
  std::string furnace_type = std::string(10, '\0');  // a new record's first 26 bytes are NUL
  std::string customer_id = std::string(12, '\0');
  std::int16_t tank_size = 0;
  std::int16_t reserve = 0;
  std::string client_name{};
  std::string address_1{};
  std::string address_2{};
  std::string city{};
  std::int16_t bill_to = 0x2020;  // two spaces: a new record leaves it unwritten
  std::string state{};
  std::string zip{};
  std::string phone_2{};
  std::string customer_type{};
  std::string comments{};
  MbfSingle k_factor{};
  std::string last_delivery{};
  std::string last_paid{};
  std::int16_t gl_account = 0;
  std::string tax_state{};
  std::int16_t delivery_days = 0;
  std::string fuel_type{};
  MbfSingle budget_limit{};

  friend bool operator==(const CustomerMaster&, const CustomerMaster&) = default;
};
std::string encode(const CustomerMaster& customer);
CustomerMaster decode_customer(std::string_view record);
// The city as a quick add keys it (customer::city_line): 30 characters, the last two
// stored in the bill-to number's bytes.
void set_city_line(CustomerMaster& customer, std::string_view text);

// An annex record as a value. A new annex record is all spaces, age_amount included:
// its four bytes are a number only once the ageing run has written one.
struct Annex {
  std::string open_balance{};  // decimal text (open_balance_right)
  std::string comments_2{};
  std::string comments_3{};
  std::string discount_terms{};
  std::string discount_days{};
  std::string contract_expiry{};
  std::string age_class{};
  MbfSingle age_amount = MbfSingle::of_bytes("    ");
  std::string unused{};

  friend bool operator==(const Annex&, const Annex&) = default;
};
std::string encode(const Annex& annex);
Annex decode_annex(std::string_view record);

// Customer number (as shown) <-> record number.
inline int customer_record(int customer_number) {
  return customer_number + 1;
}
inline int customer_number(int record) {
  return record - 1;
}

// A new customer record: bytes 0-25 NUL, the rest spaces, numbers zero.
std::string new_customer_record();
// A new annex record: 128 spaces.
inline std::string new_annex_record() {
  return std::string(annex::record_length, ' ');
}
// The header record holding `next_record`.
std::string customer_header_record(int next_record);

// Open balance as decimal text, right-justified in 8 with a positive value's blank
// given up first, so the cents stay whenever 8 characters can hold them. Readers take
// its value (old files also hold it left-justified). The kind decides the digits: a
// single's value written as a double would show digits it never had.
std::string open_balance_right(Number balance);
// Whether a balance text reads back as `value` to the dollar. Eight characters hold
// eight digits at most: a longer figure, or one a single keeps in exponent form (10
// million and more), comes out as another number, and is not to be stored.
bool balance_text_keeps(std::string_view text, double value);

// Master and annex together, same record numbers.
class CustomerFiles {
 public:
  explicit CustomerFiles(FileSystem& fs, const std::string& data_drive = "");
  DataFile& master() { return master_; }
  DataFile& annex() { return annex_; }
  std::string& record() { return master_.buffer(); }
  std::string& annex_record() { return annex_.buffer(); }

  int next_customer_record() const { return master_.next_record(); }
  void read_customer(int record);
  void write_customer(int record);

 private:
  DataFile master_;
  DataFile annex_;
};

}  // namespace fd
