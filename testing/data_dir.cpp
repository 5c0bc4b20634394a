/*
 * Builds and reads the data files that tests run on. Everything rests on whole-file reads and
 * writes: `write_record` loads the file, replaces one record and writes it all back, and the
 * builders encode a spec and pass it on. Records count from 1, and whatever a file does not hold
 * reads as NULs.
 */
#include "testing/data_dir.h"

#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "records/customer.h"
#include "records/degdays.h"

namespace fd::testing {

DataDir::DataDir() = default;

// Replaces the whole file; binary mode keeps the bytes from being changed by line-end translation.
void DataDir::write_file(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that does not exist gives an empty string, which is how `write_record` can start a new
// file.
std::string DataDir::file_bytes(std::string_view name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool DataDir::file_exists(std::string_view name) const {
  return std::ifstream(path(name)).good();
}

// Record n starts at (n - 1) * length. One past the end comes back as all NULs and a cut-off last
// one is filled up with them, so callers can rely on the full length.
std::string DataDir::record(std::string_view name, int record_length, int record) const {
  std::string all = file_bytes(name);
  std::size_t off = static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(record_length);
  std::string r = off < all.size() ? all.substr(off, static_cast<std::size_t>(record_length)) : "";
  r.resize(static_cast<std::size_t>(record_length), '\0');
  return r;
}

void DataDir::write_record(std::string_view name, int record_length, int record,
                           const std::string& bytes) const {
  std::string all = file_bytes(name);
  std::size_t off = static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(record_length);
  // Writing past the end fills the gap with NULs: record 4 put into a file of one record leaves 2
  // and 3 empty.
  if (all.size() < off + static_cast<std::size_t>(record_length))
    all.resize(off + static_cast<std::size_t>(record_length), '\0');
  std::string rec = bytes;
  // Bytes are cut or padded to exactly one record, so the records after it never move.
  rec.resize(static_cast<std::size_t>(record_length), '\0');
  all.replace(off, rec.size(), rec);
  write_file(name, all);
}

std::string DataDir::master(RecordNo r) const {
  return record(customer_file_name, customer::record_length, r.value);
}

std::string DataDir::annex(RecordNo r) const {
  return record(annex_file_name, annex::record_length, r.value);
}

// Rewrites the control file as five records: the settings, then one for each letterhead line. The
// colours are two pairs of digits, so "0700" gives foreground "07" and background "00".
void DataDir::control(const ControlSpec& wanted) const {
  std::string rec1(control::record_length, ' ');
  control::drive_letter.set(rec1, std::string(1, wanted.drive));
  const std::string colours = fit(wanted.colours, 4);
  control::foreground.set(rec1, colours.substr(0, 2));
  control::background.set(rec1, colours.substr(2, 2));
  std::string all = rec1;
  // Converted before it is fitted, so the length is counted in code page bytes and not in UTF-8
  // ones.
  for (const std::string& line : wanted.letterhead) all += fit(utf8_to_cp437(line), control::record_length);
  write_file(control_file_name, all);
}

std::string customer_record_bytes(const CustomerSpec& c) {
  CustomerMaster m;
  // An unset text stays as a new record has it (the first two NUL, the rest spaces).
  auto text = [](std::string& field, const std::string& v) {
    if (!v.empty()) field = utf8_to_cp437(v);
  };
  text(m.client_name, c.name);
  text(m.address_1, c.address_1);
  text(m.address_2, c.address_2);
  text(m.city, c.city);
  text(m.state, c.state);
  text(m.zip, c.zip);
  text(m.customer_id, c.customer_id);
  text(m.phone_2, c.phone_2);
  text(m.customer_type, c.customer_type);
  text(m.comments, c.comments);
  text(m.furnace_type, c.furnace_type);
  text(m.fuel_type, c.fuel_type);
  text(m.tax_state, c.tax_state);
  text(m.last_delivery, c.last_delivery);
  text(m.last_paid, c.last_paid);
  // The record keeps these as 16-bit integers, so a spec must stay within -32768 to 32767 to be
  // written unchanged.
  m.tank_size = static_cast<std::int16_t>(c.tank_size);
  m.reserve = static_cast<std::int16_t>(c.reserve);
  m.bill_to = static_cast<std::int16_t>(c.bill_to);
  m.gl_account = static_cast<std::int16_t>(c.gl_account);
  m.delivery_days = static_cast<std::int16_t>(c.delivery_days);
  m.k_factor = c.k_factor;
  m.budget_limit = c.budget_limit;
  return encode(m);
}

// The discount and contract texts go in as given, without the code page conversion that the
// master's texts get.
std::string annex_record_bytes(const CustomerSpec& c) {
  return encode(Annex{.open_balance = open_balance_right(dbl(c.open_balance)),
                      .discount_terms = c.discount_terms,
                      .discount_days = c.discount_days,
                      .contract_expiry = c.contract_expiry});
}

void DataDir::customer_header(int next_record) const {
  write_record(customer_file_name, customer::record_length, 1, customer_header_record(next_record));
}

// Can be called in any order and again for the same customer; the header is brought up to date
// each time.
void DataDir::customer(int number, const CustomerSpec& wanted) const {
  int rec = customer_record(number);
  write_record(customer_file_name, customer::record_length, rec, customer_record_bytes(wanted));
  // Measured after the record is in: customer 3 makes the file four records long, so the next free
  // one is 5. Rewriting an earlier customer leaves the number as it was.
  int next = static_cast<int>(file_bytes(customer_file_name).size() / customer::record_length) + 1;
  customer_header(next);
  write_record(annex_file_name, annex::record_length, rec, annex_record_bytes(wanted));
}

// Days not given are stored as 0 and entries after the 31st are ignored.
void DataDir::degree_days(int month, int year, const std::vector<int>& days) const {
  std::array<int, 31> d{};
  for (std::size_t i = 0; i < days.size() && i < 31; ++i) d[i] = days[i];
  write_record(degdays_file_name, degdays::record_length, degdays::record_of(month, year),
               degdays::month_record(d, month));
}

int DataDir::degree_day(int month, int day, int year) const {
  std::string r = record(degdays_file_name, degdays::record_length, degdays::record_of(month, year));
  // One byte a day, from day 1 at offset 0; read as unsigned so that values above 127 do not turn
  // negative.
  return static_cast<unsigned char>(r[static_cast<std::size_t>(day - 1)]);
}

}  // namespace fd::testing
