#pragma once
// A temporary data directory with builders that write the data files byte for byte.
// Record tests use it alone; program tests use it through Fixture, which adds runs.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "testing/virtual_platform.h"

namespace fd::testing {

// A customer as the screens number it, and a record as the files do (customer n is
// record n + 1): test helpers take one or the other, never a bare int.
struct CustomerNo {
  int value;
};
struct RecordNo {
  int value;
};
inline RecordNo record_of(CustomerNo c) {
  return {c.value + 1};
}

struct ControlSpec {
  char drive = ' ';
  std::string colours = "0700";  // bytes 3-6: foreground, background
  std::array<std::string, 4> letterhead = {"FUELDESK TEST OIL CO", "12 MAIN STREET", "SPRINGFIELD", ""};
};

// A customer record by its fields; anything unset stays as a new record has it.
struct CustomerSpec {
  std::string name;
  std::string address_1;
  std::string address_2;
  std::string city;
  std::string state;
  std::string zip;
  std::string customer_id;  // first phone number
  std::string phone_2;
  std::string customer_type;
  std::string comments;
  std::string furnace_type;
  std::string fuel_type;
  std::string tax_state;
  std::string last_delivery;
  std::string last_paid;
  int tank_size = 0;
  int reserve = 0;
  int bill_to = 0;
  int gl_account = 0;
  int delivery_days = 0;
  double k_factor = 0;
  double budget_limit = 0;
  // Annex.
  double open_balance = 0;  // written right-justified, as a double (as the ageing run does)
  std::string discount_terms;
  std::string discount_days;
  std::string contract_expiry;
};

std::string customer_record_bytes(const CustomerSpec& c);
std::string annex_record_bytes(const CustomerSpec& c);

class DataDir {
 public:
  DataDir();
  const std::string& dir() const { return dir_.path(); }
  std::string path(std::string_view name) const { return dir() + "/" + std::string(name); }

  // Directories of mapped drive letters.
  std::map<char, std::string> drives;

  // Raw files.
  void write_file(std::string_view name, std::string_view bytes) const;
  std::string file_bytes(std::string_view name) const;
  bool file_exists(std::string_view name) const;
  std::string record(std::string_view name, int record_length, int record) const;
  void write_record(std::string_view name, int record_length, int record, const std::string& bytes) const;
  // A customer's master and annex records, read as the layouts cut them.
  std::string master(RecordNo r) const;
  std::string master(CustomerNo c) const { return master(record_of(c)); }
  std::string annex(RecordNo r) const;
  std::string annex(CustomerNo c) const { return annex(record_of(c)); }

  // Builders.
  void control(const ControlSpec& wanted = {}) const;
  // Writes customer `number` (record number + 1), the header and an annex record.
  void customer(int number, const CustomerSpec& wanted) const;
  // The master's header record alone (next free record).
  void customer_header(int next_record) const;
  void degree_days(int month, int year, const std::vector<int>& days) const;
  int degree_day(int month, int day, int year) const;

 private:
  TempDir dir_;
};

}  // namespace fd::testing
