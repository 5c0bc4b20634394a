#include "testing/fixture.h"

#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "records/customer.h"
#include "records/degdays.h"

namespace fd::testing {

std::string RunResult::screen_text(int r) const {
  std::string t = cp437_to_utf8(screen_row(r));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string RunResult::screen() const {
  std::string out;
  for (int r = 1; r <= 25; ++r) out += cp437_to_utf8(screen_row(r)) + "\n";
  return out;
}

bool RunResult::shows(std::string_view text) const {
  for (int r = 1; r <= 25; ++r)
    if (cp437_to_utf8(screen_row(r)).find(text) != std::string::npos) return true;
  return false;
}

Fixture::Fixture() = default;

RunResult Fixture::run(ProgramEntry entry, std::string_view keys) {
  VirtualPlatform vp(dir(), keys, clock, drives);
  if (available_programs) vp.programs.set_available(*available_programs);
  if (printer_failures > 0) vp.printer.fail_next(printer_failures);
  VirtualHost host(vp);
  RunResult r;
  r.status = run_program(host, entry);
  if (r.status == 0) r.chain_target = host.chained_to();
  for (int row = 1; row <= 25; ++row) {
    r.rows[row] = vp.screen.row_text(row);
    std::string a;
    for (int c = 1; c <= 80; ++c) a += static_cast<char>(vp.screen.cell(row, c).attr);
    r.attrs[row] = a;
  }
  r.printer = vp.printer.bytes();
  r.children = vp.programs.started();
  r.beeps = vp.screen.beeps();
  r.keys_left = vp.keyboard.remaining();
  return r;
}

void Fixture::write_file(std::string_view name, std::string_view bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Fixture::file_bytes(std::string_view name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Fixture::file_exists(std::string_view name) const {
  return std::ifstream(path(name)).good();
}

std::string Fixture::record(std::string_view name, int record_length, int record) const {
  std::string all = file_bytes(name);
  std::size_t off = static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(record_length);
  std::string r = off < all.size() ? all.substr(off, static_cast<std::size_t>(record_length)) : "";
  r.resize(static_cast<std::size_t>(record_length), '\0');
  return r;
}

void Fixture::write_record(std::string_view name, int record_length, int record,
                           const std::string& bytes) const {
  std::string all = file_bytes(name);
  std::size_t off = static_cast<std::size_t>(record - 1) * static_cast<std::size_t>(record_length);
  if (all.size() < off + static_cast<std::size_t>(record_length))
    all.resize(off + static_cast<std::size_t>(record_length), '\0');
  std::string rec = bytes;
  rec.resize(static_cast<std::size_t>(record_length), '\0');
  all.replace(off, rec.size(), rec);
  write_file(name, all);
}

void Fixture::control(const ControlSpec& wanted) const {
  std::string rec1(control::record_length, ' ');
  rec1[1] = wanted.drive;
  rec1.replace(2, 4, fit(wanted.colours, 4));
  std::string all = rec1;
  for (const std::string& line : wanted.letterhead) all += fit(utf8_to_cp437(line), control::record_length);
  write_file(control_file_name, all);
}

std::string customer_record_bytes(const CustomerSpec& c) {
  namespace cu = customer;
  std::string r = new_customer_record();
  auto text = [&](const TextField& f, const std::string& v) {
    if (!v.empty()) f.set(r, utf8_to_cp437(v));
  };
  text(cu::client_name, c.name);
  text(cu::address_1, c.address_1);
  text(cu::address_2, c.address_2);
  text(cu::city, c.city);
  text(cu::state, c.state);
  text(cu::zip, c.zip);
  text(cu::customer_id, c.customer_id);
  text(cu::phone_2, c.phone_2);
  text(cu::customer_type, c.customer_type);
  text(cu::comments, c.comments);
  text(cu::furnace_type, c.furnace_type);
  text(cu::fuel_type, c.fuel_type);
  text(cu::tax_state, c.tax_state);
  text(cu::last_delivery, c.last_delivery);
  text(cu::last_paid, c.last_paid);
  cu::tank_size.set(r, c.tank_size);
  cu::reserve.set(r, c.reserve);
  cu::bill_to.set(r, c.bill_to);
  cu::gl_account.set(r, c.gl_account);
  cu::delivery_days.set(r, c.delivery_days);
  cu::k_factor.set(r, c.k_factor);
  cu::budget_limit.set(r, c.budget_limit);
  return r;
}

std::string annex_record_bytes(const CustomerSpec& c) {
  std::string a = new_annex_record();
  annex::open_balance.set(a, open_balance_right(dbl(c.open_balance)));
  if (!c.discount_terms.empty()) annex::discount_terms.set(a, c.discount_terms);
  if (!c.discount_days.empty()) annex::discount_days.set(a, c.discount_days);
  if (!c.contract_expiry.empty()) annex::contract_expiry.set(a, c.contract_expiry);
  return a;
}

void Fixture::customer_header(int next_record) const {
  write_record(customer_file_name, customer::record_length, 1, customer_header_record(next_record));
}

void Fixture::customer(int number, const CustomerSpec& wanted) const {
  int rec = customer_record(number);
  write_record(customer_file_name, customer::record_length, rec, customer_record_bytes(wanted));
  int next = static_cast<int>(file_bytes(customer_file_name).size() / customer::record_length) + 1;
  customer_header(next);
  write_record(annex_file_name, annex::record_length, rec, annex_record_bytes(wanted));
}

void Fixture::degree_days(int month, int year, const std::vector<int>& days) const {
  std::array<int, 31> d{};
  for (std::size_t i = 0; i < days.size() && i < 31; ++i) d[i] = days[i];
  write_record(degdays_file_name, degdays::record_length, degdays::record_of(month, year),
               degdays::month_record(d, month));
}

int Fixture::degree_day(int month, int day, int year) const {
  std::string r = record(degdays_file_name, degdays::record_length, degdays::record_of(month, year));
  return static_cast<unsigned char>(r[static_cast<std::size_t>(day - 1)]);
}

}  // namespace fd::testing
