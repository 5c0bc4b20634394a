#pragma once
// A temporary data directory with builders that write the data files byte for byte,
// and a run helper that drives a program's entry function with a key script.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/run.h"
#include "testing/virtual_platform.h"

namespace fd::testing {

struct RunResult {
  int status = 0;  // as a headless run: 0 chained, 1 fatal, 3 keys ran out
  std::string chain_target;
  std::array<std::string, 26> rows;   // 1-25, CP437 bytes, 80 columns each
  std::array<std::string, 26> attrs;  // 1-25, the attribute byte of each cell
  std::string printer;
  std::vector<std::string> children;
  long beeps = 0;
  std::size_t keys_left = 0;

  const std::string& chained_to() const { return chain_target; }
  bool fatal() const { return status == 1; }
  bool keys_ran_out() const { return status == 3; }
  // Row r as CP437 bytes: column c is at index c - 1.
  const std::string& screen_row(int r) const { return rows.at(static_cast<std::size_t>(r)); }
  // Row r as UTF-8, trailing blanks cut.
  std::string screen_text(int r) const;
  // The whole screen as UTF-8 lines, for failure messages.
  std::string screen() const;
  // Whether any row shows `text` (UTF-8).
  bool shows(std::string_view text) const;
};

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

class Fixture {
 public:
  Fixture();
  const std::string& dir() const { return dir_.path(); }
  std::string path(std::string_view name) const { return dir() + "/" + std::string(name); }

  // The date and time the programs see.
  DateTime clock{1991, 1, 15, 10, 30, 0};
  // Directories of mapped drive letters.
  std::map<char, std::string> drives;
  // Programs the run can start (all, when unset).
  std::optional<std::vector<std::string>> available_programs;
  // The first this-many printer writes of the next run fail (device fault).
  int printer_failures = 0;

  RunResult run(ProgramEntry entry, std::string_view keys);

  // Raw files.
  void write_file(std::string_view name, std::string_view bytes) const;
  std::string file_bytes(std::string_view name) const;
  bool file_exists(std::string_view name) const;
  std::string record(std::string_view name, int record_length, int record) const;
  void write_record(std::string_view name, int record_length, int record, const std::string& bytes) const;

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
