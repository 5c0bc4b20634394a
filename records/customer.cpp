/*
 * Turns customer and annex records into values and back, and makes the balance text the annex
 * carries. Decoding first brings the bytes to full record length and then reads field by field;
 * encoding starts from a blank record and sets the same fields, so the two field lists have to
 * stay in step. Balances pass through rounding before they are right-justified, and a separate
 * check tells whether the resulting text still stands for the amount. CustomerFiles moves both
 * files' buffers under one record number.
 */
#include "records/customer.h"

#include <cmath>

namespace fd {

namespace {

// A record of `length` bytes from what was read: a short one padded with NULs, as
// DataFile reads past the end of a file.
std::string whole(std::string_view record, int length) {
  // A longer input is cut to the record length, so the field offsets hold whatever the caller
  // passes.
  std::string r(record.substr(0, static_cast<std::size_t>(length)));
  r.resize(static_cast<std::size_t>(length), '\0');
  return r;
}

}  // namespace

std::string encode(const CustomerMaster& v) {
  namespace f = customer;
  // The fields set below cover all 256 bytes without a gap; a field left out would come back as
  // spaces and lose what the file held.
  std::string r(f::record_length, ' ');
  f::furnace_type.set(r, v.furnace_type);
  f::customer_id.set(r, v.customer_id);
  f::tank_size.set(r, v.tank_size);
  f::reserve.set(r, v.reserve);
  f::client_name.set(r, v.client_name);
  f::address_1.set(r, v.address_1);
  f::address_2.set(r, v.address_2);
  f::city.set(r, v.city);
  f::bill_to.set(r, v.bill_to);
  f::state.set(r, v.state);
  f::zip.set(r, v.zip);
  f::phone_2.set(r, v.phone_2);
  f::customer_type.set(r, v.customer_type);
  f::comments.set(r, v.comments);
  // store and stored carry the single as an MbfSingle, not as a converted number, so its bytes go
  // back as they came.
  f::k_factor.store(r, v.k_factor);
  f::last_delivery.set(r, v.last_delivery);
  f::last_paid.set(r, v.last_paid);
  f::gl_account.set(r, v.gl_account);
  f::tax_state.set(r, v.tax_state);
  f::delivery_days.set(r, v.delivery_days);
  f::fuel_type.set(r, v.fuel_type);
  f::budget_limit.store(r, v.budget_limit);
  return r;
}

CustomerMaster decode_customer(std::string_view record) {
  namespace f = customer;
  const std::string r = whole(record, f::record_length);
  return {.furnace_type = f::furnace_type.get(r),
          .customer_id = f::customer_id.get(r),
          .tank_size = f::tank_size.get(r),
          .reserve = f::reserve.get(r),
          .client_name = f::client_name.get(r),
          .address_1 = f::address_1.get(r),
          .address_2 = f::address_2.get(r),
          .city = f::city.get(r),
          .bill_to = f::bill_to.get(r),
          .state = f::state.get(r),
          .zip = f::zip.get(r),
          .phone_2 = f::phone_2.get(r),
          .customer_type = f::customer_type.get(r),
          .comments = f::comments.get(r),
          .k_factor = f::k_factor.stored(r),
          .last_delivery = f::last_delivery.get(r),
          .last_paid = f::last_paid.get(r),
          .gl_account = f::gl_account.get(r),
          .tax_state = f::tax_state.get(r),
          .delivery_days = f::delivery_days.get(r),
          .fuel_type = f::fuel_type.get(r),
          .budget_limit = f::budget_limit.stored(r)};
}

void set_city_line(CustomerMaster& c, std::string_view text) {
  const std::string line = fit(text, static_cast<std::size_t>(customer::city_line.width));
  // The first 28 characters are the city; characters 29 and 30 become the two bytes of bill_to. A
  // text of 28 characters or fewer leaves two spaces there, 0x2020, the same as in a new record.
  const auto city_width = static_cast<std::size_t>(customer::city.width);
  c.city = line.substr(0, city_width);
  c.bill_to = Int16Field{0}.get(line.substr(city_width));
}

std::string encode(const Annex& v) {
  namespace f = annex;
  std::string r(f::record_length, ' ');
  f::open_balance.set(r, v.open_balance);
  f::comments_2.set(r, v.comments_2);
  f::comments_3.set(r, v.comments_3);
  f::discount_terms.set(r, v.discount_terms);
  f::discount_days.set(r, v.discount_days);
  f::contract_expiry.set(r, v.contract_expiry);
  f::age_class.set(r, v.age_class);
  // Until an ageing run these four bytes are spaces, not a number, so they are kept as an
  // MbfSingle.
  f::age_amount.store(r, v.age_amount);
  f::unused.set(r, v.unused);
  return r;
}

Annex decode_annex(std::string_view record) {
  namespace f = annex;
  const std::string r = whole(record, f::record_length);
  return {.open_balance = f::open_balance.get(r),
          .comments_2 = f::comments_2.get(r),
          .comments_3 = f::comments_3.get(r),
          .discount_terms = f::discount_terms.get(r),
          .discount_days = f::discount_days.get(r),
          .contract_expiry = f::contract_expiry.get(r),
          .age_class = f::age_class.get(r),
          .age_amount = f::age_amount.stored(r),
          .unused = f::unused.get(r)};
}

std::string new_customer_record() {
  return encode(CustomerMaster{});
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
  // Tries 7 decimals down to 0 and stops at the first text that fits: -12345.67 has nine
  // characters and becomes -12345.7. Halves round away from zero for either sign. A figure with
  // more than eight digits before the point is still too long at the end.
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
  // The eight blanks in front make the cut below valid for any length: 5 gives seven blanks and
  // the digit. A text still too long loses its leading characters, 123456789 becoming 23456789,
  // which balance_text_keeps reports as false.
  std::string t = std::string(balance_width, ' ') + fitted_balance(balance);
  return t.substr(t.size() - balance_width);
}

bool balance_text_keeps(std::string_view text, double value) {
  // Rounding to whole dollars moves a value by at most 0.5, so that difference still passes.
  return std::fabs(text_to_number(text) - value) <= 0.5;
}

// The drive text is joined directly to the file name, so it must bring its own colon, as in "B:";
// empty leaves the bare name.
CustomerFiles::CustomerFiles(FileSystem& fs, const std::string& data_drive)
    : master_(fs, data_drive + customer_file_name, customer::record_length),
      annex_(fs, data_drive + annex_file_name, annex::record_length) {}

// Takes a record number, not a customer number: customer 1 is record 2.
void CustomerFiles::read_customer(int record) {
  master_.read(record);
  annex_.read(record);
}

// Both buffers are written, so both must hold this customer; an annex buffer left from another one
// would replace this customer's annex.
void CustomerFiles::write_customer(int record) {
  master_.write(record);
  annex_.write(record);
}

}  // namespace fd
