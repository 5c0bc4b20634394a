/*
 * Makes a full set of sample data files for a fuel-oil dealer, from a seed and a date, and writes
 * them to a directory. run() reads the arguments, gets all file contents in memory from
 * demo_files(), refuses to overwrite existing data unless forced, and then writes. demo_files()
 * first makes the weather, then the customers, then a year of deliveries, charges and payments
 * that post_history() posts in a temporary directory and reads back. One Rng is passed by
 * reference through customers and history, so a draw added, removed or moved changes everything
 * drawn after it.
 */
#include "tools/makedemo/demo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "common/ageing.h"
#include "common/screen_helpers.h"
#include "platform/files.h"
#include "platform/process.h"
#include "records/customer.h"
#include "records/sort_files.h"
#include "records/tables.h"
#include "records/degdays.h"
#include "records/fields.h"
#include "ledger/open_item_files.h"
#include "tools/makedemo/writers.h"

namespace fd::makedemo {

namespace {

namespace fs = std::filesystem;

// A small generator of our own: the standard distributions differ between libraries,
// and the same seed must give the same files everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  // Steps the state by a fixed odd constant and scrambles a copy of it; the state itself never
  // holds the scrambled value. Unsigned overflow wraps by definition, which the arithmetic relies
  // on.
  std::uint64_t next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be positive, as zero would divide by zero.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Both ends can come up: between(10, 12) is 10 + below(3), so 10, 11 or 12. hi must not be less
  // than lo.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool percent(int p) { return below(100) < p; }
  // Draws one element and returns a reference into the container, which must therefore not be
  // empty and must outlive the use of the result.
  template <typename Items>
  const auto& pick(const Items& items) {
    return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
  }

 private:
  std::uint64_t state_;
};

// Names are CP437 text as the files hold it ("\x90" is É). Several share a beginning,
// so that a name search lists more than one.
constexpr std::array<const char*, 72> last_names = {
    "SMITH",    "SMITHSON",  "SMITHERS",    "JOHNSON",   "JOHNS",    "JOHNSTON", "MILLER",     "MILLS",
    "BROWN",    "BROWNING",  "DAVIS",       "DAVIDSON",  "WILSON",   "WILLIAMS", "WILLIAMSON", "ANDERSON",
    "ANDREWS",  "THOMPSON",  "THOMAS",      "MARTIN",    "MARTINEZ", "CLARK",    "CLARKSON",   "LEWIS",
    "WALKER",   "HALL",      "HALLORAN",    "ALLEN",     "YOUNG",    "KING",     "KINGSLEY",   "WRIGHT",
    "SCOTT",    "GREEN",     "GREENE",      "GREENBERG", "BAKER",    "ADAMS",    "NELSON",     "CARTER",
    "MITCHELL", "ROBERTS",   "TURNER",      "PHILLIPS",  "CAMPBELL", "PARKER",   "EVANS",      "EDWARDS",
    "COLLINS",  "STEWART",   "MORRIS",      "MURPHY",    "COOK",     "ROGERS",   "MORGAN",     "COOPER",
    "PETERSON", "REED",      "BAILEY",      "KELLY",     "HOWARD",   "WARD",     "O'BRIEN",    "O'NEIL",
    "MCDONALD", "MACDONALD", "B\x90LANGER", "ZIMMERMAN", "YATES",    "ST. JOHN", "DUBOIS",     "NOVAK"};
// Typed as the family writes it: these sort after every upper-case name.
constexpr std::array<const char*, 6> lower_case_names = {"van Allen", "de Luca",  "von Stein",
                                                         "du Pont",   "van Dyke", "da Silva"};
constexpr std::array<const char*, 30> first_names = {
    "JOHN",    "MARY",      "ROBERT",  "PATRICIA", "JAMES",   "LINDA", "MICHAEL", "BARBARA",
    "WILLIAM", "ELIZABETH", "DAVID",   "SUSAN",    "RICHARD", "JOAN",  "JOSEPH",  "MARGARET",
    "THOMAS",  "DOROTHY",   "CHARLES", "HELEN",    "ED",      "ANN",   "FRANK",   "RUTH",
    "GEORGE",  "CAROL",     "HAROLD",  "ALICE",    "WALTER",  "EDNA"};
constexpr std::array<const char*, 12> businesses = {
    "RIVERSIDE DINER",     "ST. MARY'S CHURCH",  "MAPLE GROVE SCHOOL", "TOWN OF NORTH HAVEN",
    "CEDAR FALLS GRANGE",  "HILLTOP GARAGE",     "LAKEVIEW MOTEL",     "FIRST BAPTIST CHURCH",
    "MILLBROOK FIRE DEPT", "VALLEY FARM SUPPLY", "OAKDALE LIBRARY",    "RIVERTON MACHINE SHOP"};
constexpr std::array<const char*, 20> streets = {
    "MAIN ST",  "ELM ST",    "OAK AVE",    "MAPLE AVE", "CHURCH ST",      "RIVER RD",  "HILL RD",
    "PARK AVE", "DEPOT RD",  "MILL LN",    "SCHOOL ST", "LAKE SHORE DR",  "CENTER ST", "PINE ST",
    "WATER ST", "BRIDGE ST", "ORCHARD LN", "FERRY RD",  "WASHINGTON AVE", "HIGH ST"};
struct Town {
  const char* city;
  const char* state;
  const char* zip;
};
// City, state and zip are drawn as one row so that they agree with each other. Each state here has
// a rate line in state_tax_file(), and a state added here needs one there too.
constexpr std::array<Town, 10> towns = {{{"MAPLE RIDGE", "NY", "12401"},
                                         {"NORTH HAVEN", "NY", "12404"},
                                         {"CEDAR FALLS", "NY", "12410"},
                                         {"MILLBROOK", "NY", "12545"},
                                         {"RIVERTON", "CT", "06065"},
                                         {"OAKDALE", "CT", "06370"},
                                         {"EASTON", "PA", "18042"},
                                         {"FAIRVIEW", "PA", "18052"},
                                         {"HILLSDALE", "NJ", "07642"},
                                         {"LAKEVILLE", "MA", "02347"}}};
// The empty last entry leaves about one customer in six without a furnace type.
constexpr std::array<const char*, 6> furnaces = {"BOILER", "WARM AIR", "STEAM", "HOT WATER", "FURNACE", ""};
constexpr std::array<const char*, 8> comments = {
    "DOG IN YARD",      "FILL PIPE AT REAR", "CALL BEFORE DELIVERY", "GATE CODE 1990",
    "TANK IN BASEMENT", "LONG HOSE NEEDED",  "KEY UNDER MAT",        "SENIOR DISCOUNT"};
// Each size also sets the reserve, a fifth of it: 55, 110 and 200 gallons.
constexpr std::array<int, 3> tank_sizes = {275, 550, 1000};

// A customer as plain values, before encoding. Zero or empty means the customer has none: a
// k_factor of 0 sends customer_history() to the interval deliveries, and an empty contract_expiry
// means no contract charge. contract_start and delivery_days steer the history as well, but
// contract_start is not written to any record.
struct Customer {
  std::string name, address_1, address_2, city, state, zip, id, phone_2, type, comments, furnace, fuel,
      tax_state;
  int tank_size = 0, reserve = 0, bill_to = 0, gl_account = 0, delivery_days = 0;
  double k_factor = 0, budget_limit = 0;
  std::string discount_terms, discount_days, contract_expiry, comments_2;
  int contract_start = 0;  // day number of the first day the contract covers
};

// Pads to four digits, so 42 becomes "555-0042". Different numbers below 10000 give different
// texts, which is what keeps the customer IDs unique.
std::string phone(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "555-%04d", n % 10000);
  return buf;
}

// Gives MM/DD/YY. month_of_day() and DayFigures cut the parts out by position, at 0, 3 and 6, so
// the fixed width matters.
std::string date_text(int month, int day, int year) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", month, day, year % 100);
  return buf;
}

// Gives "LAST, FIRST", for one in ten of the upper-case names with a second first name, as in
// "SMITH, JOHN & MARY". The lower-case branch makes one draw fewer, so which branch is taken
// affects all later draws.
std::string person_name(Rng& rng, bool lower_case) {
  std::string last = lower_case ? rng.pick(lower_case_names) : rng.pick(last_names);
  std::string first = rng.pick(first_names);
  if (lower_case) {  // "van Allen, Peter": typed in mixed case
    // The shift from upper to lower case works for A to Z only, so the first names must consist of
    // those letters alone.
    for (std::size_t i = 1; i < first.size(); ++i) first[i] = static_cast<char>(first[i] - 'A' + 'a');
  } else if (rng.percent(10)) {
    first += " & " + std::string(rng.pick(first_names));
  }
  return last + ", " + first;
}

// Days since 1 January 1970 and back, for the history's dates.
int day_number(int y, int m, int d) {
  // Counts years from March, so that a leap day falls at the end of the year and the month lengths
  // follow one formula. January and February belong to the year before.
  y -= m <= 2;
  const int era = y / 400;
  const int yoe = y - era * 400;
  // Days from 1 March: the 153 / 5 term adds up the repeating 31 and 30 day months. For 1 January
  // it gives (153 * 10 + 2) / 5 = 306.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, 146097 days. 1 January 1970 gives 4 * 146097 + 135080 - 719468 = 0. The
  // plain divisions hold for years after 0 only.
  return era * 146097 + doe - 719468;
}

// The inverse of day_number(), giving the date as text. Day 0 becomes 719468, which is era 4 and
// day 135080 of it, then year 369, day 306 and March-based month 10, and so "01/01/70".
std::string date_of_day(int z) {
  z += 719468;
  const int era = z / 146097;
  const int doe = z - era * 146097;
  // Takes the leap days out before dividing by 365; without these corrections the last days of
  // long runs of years would land in the next year.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  // January and February get back the year that day_number() took from them.
  return date_text(m, d, yoe + era * 400 + (m <= 2));
}

// A maintenance contract runs a year from the first of a month to the last day of the
// twelfth. Most end within the coming year; a few ended last month and are not yet
// renewed. Either way it began within the year of history, so its charge is there.
void set_contract(Customer& c, const DateTime& today, Rng& rng) {
  const int ends_in = rng.percent(12) ? -1 : rng.between(0, 11);  // months after today's
  // Months are counted from year 0 with January as 0, so that adding months carries into the year
  // by itself. In March 1990 the index is 1990 * 12 + 2 = 23882; with ends_in -1 it is 23881,
  // which is February 1990.
  const int end_index = today.year * 12 + today.month - 1 + ends_in;
  const int end_year = end_index / 12, end_month = end_index % 12 + 1;
  // The first day of the month after the last one; the day before it is the month's last day
  // whatever its length or leap year. December moves on to January of the next year.
  const int after_end = day_number(end_year + (end_month == 12), end_month % 12 + 1, 1);
  c.contract_expiry = date_of_day(after_end - 1);
  // Eleven months back makes twelve with the end month. An end in February 1990 gives a start on 1
  // March 1989, which for a March 1990 date is exactly the first day post_history() covers.
  const int start_index = end_index - 11;
  c.contract_start = day_number(start_index / 12, start_index % 12 + 1, 1);
}

// Makes the customers in number order; number i + 1 sits at index i. count must not be above
// 10000, as each customer uses up one of the 10000 phone numbers.
std::vector<Customer> make_customers(int count, const DateTime& today, Rng& rng) {
  // Every customer gets its own ID: the first `count` numbers of a shuffled 555-0000..9999.
  std::vector<int> numbers(10000);
  std::iota(numbers.begin(), numbers.end(), 0);
  // Only the first count places are shuffled, each swapped with itself or a later place, so no
  // number is repeated.
  for (int i = 0; i < count; ++i)
    std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(rng.between(i, 9999))]);

  std::vector<Customer> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Customer& c = out[static_cast<std::size_t>(i)];
    // Customer numbers start at 1. The record number is one higher again, because record 1 of the
    // master is the header, and customer_record() makes that step.
    const int number = i + 1;
    bool business = rng.percent(6);
    if (business)
      c.name = rng.pick(businesses);
    else
      c.name = person_name(rng, number == 2 || rng.percent(4));
    // A few names the lookups must tell apart: a shared beginning, the same name twice.
    if (number == 5) c.name = "SMITH, JOHN";
    if (number == 6) c.name = "SMITHSON, MARY";
    // Repeats customer 1's name about halfway through the file: customer 7 of 8, or 51 of 100. It
    // never falls on 5 or 6, so the two fixed names survive, and below 8 customers there is no
    // repeat.
    if (count >= 8 && number == std::max(7, count / 2 + 1)) c.name = out[0].name;

    // The address link's header key is its next free record as an int16 (at most
    // 10001, high byte 0x27). Every address here has a digit or letter as its second
    // character, above any such high byte, so no address sorts before the header, which
    // the lookup's bisection relies on. A one-digit house number ("1 MAIN ST") could.
    c.address_1 = std::to_string(rng.between(10, 999)) + " " + rng.pick(streets);
    if (rng.percent(4))
      c.address_1 =
          "RD " + std::to_string(rng.between(1, 6)) + " BOX " + std::to_string(rng.between(10, 400));
    if (rng.percent(8))
      c.address_2 = rng.percent(50) ? "APT " + std::to_string(rng.between(1, 12))
                                    : "PO BOX " + std::to_string(rng.between(10, 999));
    const Town& t = rng.pick(towns);
    c.city = t.city;
    c.state = t.state;
    c.zip = t.zip;
    c.id = phone(numbers[static_cast<std::size_t>(i)]);
    if (rng.percent(30)) c.phone_2 = phone(rng.below(10000));

    // 0 is automatic delivery, 1 will call and 2 commercial. The kind decides below whether
    // deliveries follow the weather or an interval, and who is taxed.
    int kind = business ? 2 : rng.percent(65) ? 0 : 1;
    c.type = kind == 0 ? "AUTOMATIC" : kind == 1 ? "WILL CALL" : "COMMERCIAL";
    c.tank_size = business ? 1000 : rng.pick(tank_sizes);
    c.reserve = c.tank_size / 5;
    int fuel = rng.below(100);
    // Of 100 draws, 78 are fuel oil, 12 kerosene and 10 diesel. The account number on the next
    // line uses the same limits, so the two must be changed together.
    c.fuel = fuel < 78 ? "FUEL" : fuel < 90 ? "KERO" : "DIESEL";
    c.gl_account = fuel < 78 ? 4010 : fuel < 90 ? 4020 : 4030;
    c.furnace = rng.pick(furnaces);
    if (kind == 0) {
      c.delivery_days = std::array{14, 21, 28, 30}[static_cast<std::size_t>(rng.below(4))];
      // One decimal, from 3.5 to 8.0. Only automatic customers get a K-factor; customer_history()
      // picks its delivery method by whether it is above zero.
      c.k_factor = rng.between(35, 80) / 10.0;
    } else if (kind == 2) {
      c.delivery_days = 7;
      // Only commercial customers have a tax state, so only their deliveries become taxed sales.
      // Their account number also replaces the one chosen by fuel.
      c.tax_state = c.state;
      c.gl_account = 4050;
    }
    if (rng.percent(20)) c.comments = rng.pick(comments);
    // Points to a customer with a lower number, so a customer never bills to itself and a chain of
    // bill-to customers cannot run in a circle. The first five are left out.
    if (number > 5 && rng.percent(3)) c.bill_to = rng.between(1, number - 1);
    if (rng.percent(10)) c.budget_limit = std::array{500, 750, 1000}[static_cast<std::size_t>(rng.below(3))];

    int terms = rng.below(100);
    if (terms < 12) {
      c.discount_terms = "2%";
      c.discount_days = "10";
    } else if (terms < 18) {
      c.discount_terms = ".05G";
      c.discount_days = "15";
    }
    // Drawn after the name, address and terms, and only a customer with a contract makes the
    // further draws inside set_contract().
    if (rng.percent(25)) set_contract(c, today, rng);
    if (c.budget_limit > 0) c.comments_2 = "BUDGET PLAN, 10 PAYMENTS";
  }
  return out;
}

// The casts to 16 bits rely on the ranges chosen in make_customers(): the largest value is a
// bill-to number, below 10000. The last delivery and last payment dates are not set here;
// post_history() fills them in from the posted items.
std::string customer_bytes(const Customer& c) {
  auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
  return encode(CustomerMaster{.furnace_type = c.furnace,
                               .customer_id = c.id,
                               .tank_size = i16(c.tank_size),
                               .reserve = i16(c.reserve),
                               .client_name = c.name,
                               .address_1 = c.address_1,
                               .address_2 = c.address_2,
                               .city = c.city,
                               .bill_to = i16(c.bill_to),
                               .state = c.state,
                               .zip = c.zip,
                               .phone_2 = c.phone_2,
                               .customer_type = c.type,
                               .comments = c.comments,
                               .k_factor = c.k_factor,
                               .gl_account = i16(c.gl_account),
                               .tax_state = c.tax_state,
                               .delivery_days = i16(c.delivery_days),
                               .fuel_type = c.fuel,
                               .budget_limit = c.budget_limit});
}

// Starts with a zero balance. post_history() writes the balance and age fields later, for the
// customers that the ageing lists.
std::string annex_bytes(const Customer& c) {
  return encode(Annex{.open_balance = open_balance_right(dbl(0)),  // no items yet
                      .comments_2 = c.comments_2,
                      .discount_terms = c.discount_terms,
                      .discount_days = c.discount_days,
                      .contract_expiry = c.contract_expiry});
}

// One record of settings followed by four letterhead records, all of the same length. Each starts
// as blanks so that what the fields do not cover is spaces.
std::string control_file() {
  std::string settings(control::record_length, ' ');
  control::drive_letter.set(settings, " ");  // the data lives beside the programs
  control::foreground.set(settings, "07");
  control::background.set(settings, "01");
  std::string out = settings;
  for (const char* line :
       {"MAPLE RIDGE FUEL OIL CO.", "120 DEPOT ROAD", "MAPLE RIDGE, NY 12401", "(555) 555-0100"}) {
    std::string rec(control::record_length, ' ');
    control::letterhead_line.set(rec, line);
    out += rec;
  }
  return out;
}

std::string state_tax_file() {
  // "DI" first: a reader stops at the customer's state, so a diesel rate listed after
  // the states would never be seen.
  return "\"DI\",.25\r\n\"NY\",.07\r\n\"CT\",.06\r\n\"PA\",.06\r\n\"NJ\",.07\r\n\"MA\",.05\r\n";
}

std::vector<Product> products() {
  return {{"I", "N", "FUEL OIL", {}},          {"T", "Y", "TAXABLE SALE", {}},
          {"D", "N", "DIESEL FUEL", {".05G"}}, {"K", "N", "KEROSENE", {".02G"}},
          {"S", "Y", "SERVICE", {}},           {"C", "N", "CONTRACT", {}}};
}

// Degree days of the last heating season (September to August) and of the current one
// from September through `today`'s month, that month only up to the day before today,
// as the daily entry would have it. A season before 1980 has no records.
std::string degree_day_file(const DateTime& today, Rng& rng) {
  // Typical daily degree days of each month of a northern heating season.
  constexpr std::array<int, 12> typical = {40, 36, 30, 18, 8, 2, 0, 1, 6, 15, 25, 36};
  // From September on, the current season started this year, otherwise last year. For January 1990
  // that is 1989, so the records filled begin with September 1988.
  const int season = today.month >= 9 ? today.year : today.year - 1;  // the current one starts
  const int first_year = std::max(season - 1, 1980);
  const int last = degdays::record_of(today.month, today.year % 100);
  // The file is zero-filled up to this month's record, so the months before the first season exist
  // as zero bytes and every later record falls in its place.
  std::string out(static_cast<std::size_t>(last) * degdays::record_length, '\0');
  for (int year = first_year; year <= today.year; ++year) {
    for (int month = 1; month <= 12; ++month) {
      if (year == first_year && month < 9) continue;
      int r = degdays::record_of(month, year % 100);
      // Months after today's have no record, and writing one would run past the end of the buffer.
      if (r > last) continue;
      std::array<int, 31> days{};
      // On the 15th this fills 14 days, and on the 1st none. Earlier months draw 31 values
      // whatever their length.
      int filled = r == last ? std::min(today.day - 1, 31) : 31;
      for (int d = 0; d < filled; ++d) {
        int base = typical[static_cast<std::size_t>(month - 1)];
        // January's 40 varies by 15 either way, from 25 to 55. July's 0 varies by 2, and the clamp
        // turns the negative half into 0.
        int spread = base / 3 + 2;
        days[static_cast<std::size_t>(d)] =
            std::clamp(base + rng.between(-spread, spread), 0, degdays::max_value);
      }
      out.replace(static_cast<std::size_t>(r - 1) * degdays::record_length, degdays::record_length,
                  degdays::month_record(days, month));
    }
  }
  return out;
}


// --- A year of history ---------------------------------------------------------------

int month_of_day(int z) {
  return std::stoi(date_of_day(z).substr(0, 2));
}

// The degree days of each day of the demo's file, by day number (0 where none is logged).
class DayFigures {
 public:
  // Reads the finished degree day file back, so the deliveries follow the very figures that the
  // demo data shows. Both ends of the range are included.
  DayFigures(const std::string& file, int first_day, int last_day) : first_(first_day) {
    for (int z = first_day; z <= last_day; ++z) {
      const std::string d = date_of_day(z);
      const int m = std::stoi(d.substr(0, 2)), day = std::stoi(d.substr(3, 2)), yy = std::stoi(d.substr(6, 2));
      const auto at = static_cast<std::size_t>(degdays::record_of(m, yy) - 1) * degdays::record_length;
      int v = 0;
      // 29 February keeps the value 0, as does a day whose record lies beyond the end of the file.
      if (day <= 28 || m != 2)
        if (at + degdays::record_length <= file.size()) v = degdays::day_value(file.substr(at, degdays::record_length), day);
      values_.push_back(v);
    }
  }
  // A day outside the range counts as 0, not as an error.
  int at(int day) const {
    const int i = day - first_;
    return i >= 0 && i < static_cast<int>(values_.size()) ? values_[static_cast<std::size_t>(i)] : 0;
  }

 private:
  int first_;
  std::vector<int> values_;
};

// One posting waiting for its turn. The item is already encoded, and the day is kept beside it as
// a number because sorting by the MM/DD/YY text would go wrong across years.
struct Event {
  int day;
  int customer;   // customer number; 0 for a truck load
  std::string item;
};

constexpr std::array<const char*, 3> vendor_names = {"NORTHEAST PETROLEUM", "HUDSON TERMINAL CO", "VALLEY OIL SUPPLY"};

// One customer's year: deliveries at their interval (seldom in summer), a service call
// now and then, the contract charge, and the payments the customer's habit gives.
void customer_history(const Customer& c, int number, int first_day, int today, const DayFigures& degree_days,
                      Rng& rng, std::vector<Event>& events) {
  const bool kero = c.fuel == "KERO", diesel = c.fuel == "DIESEL";
  const std::string type = kero ? "K" : diesel ? "D" : "I";
  // Price and cost per gallon must match the remembered prices set in demo_files(), which go into
  // the open-item header.
  const double price = kero ? 1.399 : diesel ? 1.159 : 1.099;
  const double cost = kero ? 0.989 : diesel ? 0.829 : 0.799;
  const int habit = rng.below(100);  // under 65 prompt, under 80 late, under 92 partial, else slow
  // Customers without delivery days, the will-call ones, get a delivery about every 45 days.
  const int interval = c.delivery_days > 0 ? c.delivery_days : 45;
  // The multiplication comes before the remainder: customer 10 starts at 1070, and the first
  // charge, which adds one before use, is ticket 1071. Numbers rise within a customer but can
  // repeat between customers.
  int ticket = 1000 + number * 7 % 9000;
  // Adds one charge and, if it falls before today, the payment for it. gallons is 0 for service
  // and contract charges, which also leaves price, cost and tank figures at 0 and rules out the
  // discount.
  auto charge = [&](int day, const std::string& t, double amount, double gallons, double tax) {
    const auto owner = static_cast<std::int16_t>(customer_record(number));
    events.push_back({day, number,
                      encode(Item{.customer_rec = owner,
                                  .ticket = std::to_string(++ticket),
                                  .item_date = date_of_day(day),
                                  .item_type = t[0],
                                  .amount = amount,
                                  .truck = std::to_string(1 + number % 3),
                                  .price_per_gal = gallons > 0 ? price : 0,
                                  .gallons = gallons,
                                  .state_tax = tax,
                                  .cost_per_gal = gallons > 0 ? cost : 0,
                                  .in_tank = gallons > 0 ? c.tank_size - gallons : 0})});
    const double total = amount + tax;
    // The payment, if the habit brings it before today.
    int wait = 0;
    double paid = total;
    // The habit is drawn once per customer, so one customer pays all charges in the same manner. A
    // partial payer sends 40 to 80 percent of each total and the rest stays open.
    if (habit < 65) {
      wait = rng.between(8, 28);
    } else if (habit < 80) {
      wait = rng.between(40, 110);
    } else if (habit < 92) {
      wait = rng.between(15, 40);
      paid = round_cents(total * rng.between(40, 80) / 100.0);
    } else {
      wait = rng.between(60, 200);
    }
    // Nothing is dated today or later. A charge whose payment would come then is left unpaid,
    // which is where recent open balances come from.
    if (day + wait >= today) return;
    events.push_back(
        {day + wait, number,
         encode(Item{.customer_rec = owner,
                     .ticket = rng.percent(20) ? std::string() : std::to_string(rng.between(100, 9999)),
                     .item_date = date_of_day(day + wait),
                     .item_type = 'P',
                     .amount = paid})});
    // A prompt payer with terms takes the discount: a credit.
    if (!c.discount_terms.empty() && habit < 65 && wait <= 10 && gallons > 0) {
      // Prompt payers wait at least 8 days, so only payments after 8, 9 or 10 days get here. The
      // credit carries the ticket of its charge and the date of its payment, and is taken on the
      // amount before tax.
      events.push_back({day + wait, number,
                        encode(Item{.customer_rec = owner,
                                    .ticket = std::to_string(ticket),
                                    .item_date = date_of_day(day + wait),
                                    .item_type = 'A',
                                    .amount = -round_cents(amount * 0.02),
                                    .load_product = std::string(2, '\0')})});  // discount_mark: int16 0
    }
  };
  if (c.k_factor > 0) {
    // On automatic delivery the tank goes down by the day's degree days over K, and the
    // truck comes when the forecast has it near the reserve, a little early as routes
    // go, and fills it. A few houses burn a quarter less than their K says (new windows,
    // a new burner): the K-factor check finds them.
    const double burns = rng.percent(5) ? c.k_factor * 1.25 : c.k_factor;
    // The year starts with the tank at any level from a quarter of the way above the reserve to
    // full: for 275 gallons with a reserve of 55, from 110 to 275.
    double level = rng.between(c.reserve + (c.tank_size - c.reserve) / 4, c.tank_size);
    int early = rng.between(0, 10);
    for (int day = first_day; day < today; ++day) {
      // With a K of 5.0, a day of 40 degree days takes 8 gallons; where burns was raised to 6.25
      // it takes 6.4.
      level -= degree_days.at(day) / burns;
      // The margin is early percent of the tank. For 275 gallons, a reserve of 55 and early at 10,
      // the truck comes once the level is 82.5 or less; with early at 0 it waits for 55.
      if (level > c.reserve + c.tank_size * early / 100.0) continue;
      // A level below zero counts as empty, so a delivery is never larger than the tank. A level
      // of 80.4 in a 275 tank gives 194 gallons, in whole gallons.
      const double gallons = std::floor(c.tank_size - std::max(level, 0.0));
      // The product is taken in single precision before rounding. Prices have three decimals, so
      // exact half cents occur (55 gallons at 1.099 is 60.445), and working in double could move
      // such an amount by a cent.
      const double amount = round_cents(static_cast<float>(gallons) * static_cast<float>(price));
      const double tax = c.tax_state.empty() ? 0 : round_cents(amount * 0.07);
      charge(day, c.tax_state.empty() ? type : "T", amount, gallons, tax);
      level = c.tank_size;
      early = rng.between(0, 10);
    }
  }
  // For an automatic customer the condition ends this loop at once, but the starting draw is still
  // made; moving it inside a test would shift all later draws. The step is at least 4 days, from
  // the shortest interval of 7 less 3, so the loop always moves forward.
  for (int day = first_day + rng.below(interval); c.k_factor <= 0 && day < today;
       day += interval + rng.between(-3, 3)) {
    const int m = month_of_day(day);
    const bool summer = m >= 5 && m <= 9;
    // From May to September about 85 percent of the visits are dropped. The day still advances by
    // its interval.
    if (summer && !rng.percent(15)) continue;
    // Between a quarter and three quarters of the tank: 68 to 206 gallons for a 275 tank.
    const double gallons = std::max(50, rng.between(c.tank_size / 4, c.tank_size * 3 / 4));
    const double amount = round_cents(static_cast<float>(gallons) * static_cast<float>(price));
    const double tax = c.tax_state.empty() ? 0 : round_cents(amount * 0.07);
    // A customer with a tax state gets item type T in place of the fuel's own letter, while price
    // and cost stay those of the fuel.
    charge(day, c.tax_state.empty() ? type : "T", amount, gallons, tax);
  }
  // About one customer in eight has a service call, on any day of the history before today.
  if (rng.percent(12)) charge(first_day + rng.below(today - first_day), "S", rng.between(45, 120), 0, 0);
  // Billed in the contract's first two weeks, and never later than yesterday.
  if (!c.contract_expiry.empty())
    charge(std::min(c.contract_start + rng.between(0, 13), today - 1), "C", 129, 0, 0);
}

// The contents of the files that posting creates or changes, read back as whole strings.
struct LedgerFiles {
  std::string master, annex, links, items, vendors, payables;
};

// Posts the history through the shared open-item routines, oldest first, as the office
// would have entered it, then brings every customer's balance, age class and last dates
// in line with what was posted (the ageing of the month-end run, on `today`).
LedgerFiles post_history(const std::vector<Customer>& customers, std::string master, std::string annex_file,
                         const RememberedPrices& prices, const std::string& degree_day_bytes,
                         const DateTime& today_date, Rng& rng) {
  const int records = static_cast<int>(customers.size()) + 1;
  // The process number and a drawn number keep runs apart. That draw comes from the shared
  // generator, so it is part of the sequence the history depends on.
  const fs::path dir = fs::temp_directory_path() / ("makedemo." + std::to_string(process::own_id()) + "." +
                                                   std::to_string(rng.next() % 1000000));
  fs::create_directories(dir);
  // Removes the directory on every way out, exceptions included. Being declared before the file
  // objects, it is destroyed after them. The error code keeps the destructor from throwing.
  struct Cleanup {
    fs::path p;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(p, ec);
    }
  } cleanup{dir};
  PosixFileSystem files(dir.string());
  // The item and link files must be in place before OpenItemFiles starts work on them further
  // down.
  files.write_text(aropen_file_name, open_item_file(prices));
  files.write_text(arolink_file_name, customer_link_file(records));
  // The first vendor record stays blank, so vendor 1 is record 2, as with customers.
  std::string vendors(vendor::record_length, ' ');
  for (const char* v : vendor_names) {
    std::string rec(vendor::record_length, ' ');
    vendor::vendor_name.set(rec, v);
    vendors += rec;
  }
  files.write_text(vendor_file_name, vendors);

  const int today = day_number(today_date.year, today_date.month, today_date.day);
  // The first of this month a year ago. set_contract() counts on this, as its earliest contract
  // starts on the same day.
  const int first_day = day_number(today_date.year - 1, today_date.month, 1);
  const DayFigures degree_days(degree_day_bytes, first_day, today);
  std::vector<Event> events;
  for (std::size_t i = 0; i < customers.size(); ++i)
    customer_history(customers[i], static_cast<int>(i) + 1, first_day, today, degree_days, rng, events);
  // Truck loads: two a week from the vendors.
  std::vector<std::pair<int, double>> loads;  // event index -> cost
  for (int day = first_day + 2; day < today; day += rng.between(2, 5)) {
    const int v = rng.below(static_cast<int>(vendor_names.size())) + 1;
    // Loads run from 2000 to 7500 gallons in steps of 100.
    const double gallons = rng.between(20, 75) * 100;
    // In a load, customer_rec holds the vendor's record number, one above the drawn vendor number;
    // the posting loop reads it back from there.
    events.push_back({day, 0,
                      encode(Item{.customer_rec = static_cast<std::int16_t>(v + 1),
                                  .ticket = "L" + std::to_string(day % 100000),
                                  .item_date = date_of_day(day),
                                  .item_type = 'L',
                                  .amount = round_cents(gallons * 0.799),
                                  .truck = std::to_string(1 + day % 3),
                                  .price_per_gal = 0.799,
                                  .gallons = gallons,
                                  .load_product = "IL"})});
  }
  // Events of one day keep the order in which they were added: customers by number, a payment
  // before its discount credit, and truck loads last.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.day < b.day; });

  // Never more than the file holds, nor a customer's 256: the latest history is kept.
  std::vector<int> per_customer(customers.size() + 1, 0);
  // Chosen in a backward pass and posted in a forward one, so the newest events win the space
  // while the files are still written oldest first.
  std::vector<bool> keep(events.size(), false);
  int room = item::capacity;
  for (std::size_t k = events.size(); k-- > 0 && room > 0;) {
    const int n = events[k].customer;
    // An event over a customer's limit takes no room in the file, so older events of other
    // customers can still use it. Loads have customer 0 and count against the file only.
    if (n > 0 && per_customer[static_cast<std::size_t>(n)] >= item_link::slots) continue;
    if (n > 0) ++per_customer[static_cast<std::size_t>(n)];
    keep[k] = true;
    --room;
  }

  OpenItemFiles open_items(files);
  // Indexed by customer number, with element 0 unused. Each customer's links are carried from one
  // append to the next, so the same element must be passed every time.
  std::vector<ItemLinks> links(customers.size() + 1);
  std::vector<std::vector<std::string>> owned(customers.size() + 1);
  std::vector<std::string> last_delivery(customers.size() + 1), last_paid(customers.size() + 1);
  auto header = [&](std::string& h) { write_remembered_prices(h, prices); };
  for (std::size_t k = 0; k < events.size(); ++k) {
    if (!keep[k]) continue;
    const Event& e = events[k];
    if (e.customer == 0) {
      // A refused append ends the posting. What follows works from the items posted so far, so
      // balances and dates still agree with the file.
      if (!open_items.append_load(e.item, header).ok()) break;
      const int vendor_rec = item::customer_rec.get(e.item);
      const std::string date = item::item_date.get(e.item);
      record_vendor_load(files, vendor_rec, date);
      (void)append_payable(files, vendor_rec, item::ticket.get(e.item), date, item::amount.get(e.item));
      continue;
    }
    const auto n = static_cast<std::size_t>(e.customer);
    if (!open_items.append_item(e.item, links[n], customer_record(e.customer), header).ok()) break;
    // Kept in posting order for the ageing below, and only after the append succeeded.
    owned[n].push_back(e.item);
    const char t = item_type_of(e.item);
    // As posting sets them: a payment the last-paid date, any charge the last delivery
    // (a discount credit goes with its payment).
    if (t == 'P')
      last_paid[n] = item::item_date.get(e.item);
    else if (t != 'A')
      last_delivery[n] = item::item_date.get(e.item);
  }

  const int rm = today_date.month, rd = today_date.day, ry = today_date.year % 100;
  for (std::size_t n = 1; n <= customers.size(); ++n) {
    // Record numbers start at 1, so the offset uses rec - 1. The same number finds the customer in
    // both the master and the annex.
    const auto rec = static_cast<std::size_t>(customer_record(static_cast<int>(n)));
    std::string a = annex_file.substr((rec - 1) * annex::record_length, annex::record_length);
    std::string m = master.substr((rec - 1) * customer::record_length, customer::record_length);
    // Later events overwrote earlier ones, so the date held is the newest. A customer without any
    // charge keeps the field as it was encoded.
    if (!last_delivery[n].empty()) customer::last_delivery.set(m, last_delivery[n]);
    if (!last_paid[n].empty()) customer::last_paid.set(m, last_paid[n]);
    std::vector<std::string> dates;
    for (const std::string& it : owned[n]) dates.push_back(item::item_date.get(it));
    const ageing::AgedCustomer aged = ageing::age_customer(owned[n], dates, rm, rd, ry);
    if (aged.listed) {
      annex::age_class.set(a, std::string(1, static_cast<char>('0' + aged.settled.age_class)));
      annex::age_amount.set(a, aged.settled.age_amount);
      annex::open_balance.set(a, open_balance_right(ageing::balance_number(aged.total)));
    } else {
      // A customer the ageing does not list gets class 0 and no amount, and keeps the zero balance
      // from annex_bytes().
      annex::age_class.set(a, "0");
      annex::age_amount.set(a, 0);
    }
    annex_file.replace((rec - 1) * annex::record_length, annex::record_length, a);
    master.replace((rec - 1) * customer::record_length, customer::record_length, m);
  }
  // Must come before the files are read back below, and the reading before the directory is
  // removed on return.
  files.sync_all();
  LedgerFiles out;
  out.master = std::move(master);
  out.annex = std::move(annex_file);
  out.links = files.read_text(arolink_file_name).value_or("");
  out.items = files.read_text(aropen_file_name).value_or("");
  out.vendors = files.read_text(vendor_file_name).value_or("");
  out.payables = files.read_text(pyopen_file_name).value_or("");
  return out;
}

// CUSTOMER.SRT: every customer by name.
std::string name_sort_file(const std::string& master) {
  std::vector<std::pair<std::string, int>> keys;
  const int records = static_cast<int>(master.size() / customer::record_length);
  // Starts at record 2, past the header.
  for (int r = 2; r <= records; ++r)
    keys.emplace_back(customer::client_name.get(master.substr(static_cast<std::size_t>(r - 1) * customer::record_length,
                                                              customer::record_length))
                          .substr(0, 20),
                      r);
  // Equal names stay in record order. The comparison is by byte value, so lower-case names follow
  // all upper-case ones, and the accented letter in one of the names sorts after plain letters.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& [key, r] : keys) out += sort_entry_line(r, key);
  return out;
}

// Writes five messages of three lines each, fitted to 60 characters. Unused lines are written too,
// so a message is found by its position.
std::string statement_messages() {
  MessageLines lines;
  const std::array<std::array<const char*, 3>, 5> texts = {{
      {"THANK YOU FOR YOUR BUSINESS. ASK ABOUT OUR BUDGET PLAN", "AND OUR BURNER SERVICE CONTRACTS.", ""},
      {"YOUR ACCOUNT IS CURRENT. THANK YOU.", "", ""},
      {"YOUR ACCOUNT IS PAST DUE. PLEASE REMIT THE BALANCE", "OVER 30 DAYS AT YOUR EARLIEST CONVENIENCE.", ""},
      {"YOUR ACCOUNT IS OVER 60 DAYS PAST DUE. PLEASE CALL", "OUR OFFICE TO ARRANGE PAYMENT.", ""},
      {"YOUR ACCOUNT IS OVER 90 DAYS PAST DUE. DELIVERIES", "WILL BE C.O.D. UNTIL THE ACCOUNT IS BROUGHT", "UP TO DATE."},
  }};
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = 0; j < 3; ++j) lines[i][j] = fit(texts[i][j], 60);
  std::string out;
  for (const auto& message : lines)
    for (const std::string& l : message) out += l + "\r\n";
  return out;
}

}  // namespace

std::vector<DemoFile> demo_files(const DemoOptions& options) {
  Rng rng(options.seed);
  // The weather comes first and from a generator of its own: the deliveries follow it.
  Rng weather(options.seed ^ 0x5EA50Dull);
  // The history reads this string and it is also returned as a file, so it is moved only at the
  // very end.
  std::string degree_days = degree_day_file(options.today, weather);
  const std::vector<Customer> customers = make_customers(options.customers, options.today, rng);
  const int records = options.customers + 1;  // with the header

  // The header holds the next free record: with 100 customers there are 101 records and the next
  // free one is 102.
  std::string master = customer_header_record(records + 1);
  // The unused first record keeps annex and master in step, so one record number serves for both.
  std::string annex_file = new_annex_record();  // record 1 is not used
  master.reserve(static_cast<std::size_t>(records) * customer::record_length);
  annex_file.reserve(static_cast<std::size_t>(records) * annex::record_length);
  std::vector<LinkEntry> ids, names, addresses;
  for (std::size_t i = 0; i < customers.size(); ++i) {
    const int rec = customer_record(static_cast<int>(i) + 1);
    const std::string bytes = customer_bytes(customers[i]);
    master += bytes;
    annex_file += annex_bytes(customers[i]);
    // The keys are read back from the encoded record, so the link files hold exactly what a lookup
    // finds in the master. post_history() later changes only the two date fields there, and the
    // keys stay valid.
    ids.push_back({customer::customer_id.get(bytes), rec});
    names.push_back({customer::client_name.get(bytes), rec});
    addresses.push_back({customer::address_1.get(bytes), rec});
  }

  // These must be the same figures as the prices and costs in customer_history(), or the header
  // would disagree with the posted items.
  RememberedPrices prices;
  prices.last_cost_kero = 0.989;
  prices.last_price_fuel = 1.099;
  prices.last_cost_fuel = 0.799;
  prices.last_cost_diesel = 0.829;
  prices.last_price_diesel = 1.159;
  prices.last_price_kero = 1.399;

  LedgerFiles ledger =
      post_history(customers, std::move(master), std::move(annex_file), prices, degree_days, options.today, rng);
  // Built while the ledger still holds the master, which the list below moves away.
  std::string sort_file = name_sort_file(ledger.master);
  return {
      {control_file_name, control_file()},
      {customer_file_name, std::move(ledger.master)},
      {annex_file_name, std::move(ledger.annex)},
      {custid_file_name, id_link_file(std::move(ids))},
      {cusname_file_name, name_link_file(std::move(names))},
      {cusaddr_file_name, address_link_file(std::move(addresses))},
      {arolink_file_name, std::move(ledger.links)},
      {aropen_file_name, std::move(ledger.items)},
      {vendor_file_name, std::move(ledger.vendors)},
      {pyopen_file_name, std::move(ledger.payables)},
      {"CUSTOMER.SRT", std::move(sort_file)},
      {stmess_file_name, statement_messages()},
      {prodtabl_file_name, product_file(products())},
      {statetax_file_name, state_tax_file()},
      {degdays_file_name, std::move(degree_days)},
  };
}

// Tries the starting directory and up to three parents. At each level an "install" folder wins
// over the source tree named in a CMake cache. Nothing found gives an empty result, which run()
// accepts and then copies no such files.
std::optional<std::string> find_install_dir(const std::string& exe_dir) {
  std::error_code ec;
  fs::path dir = exe_dir.empty() ? fs::path(".") : fs::path(exe_dir);
  // The executable sits in <build>/bin; the build directory may lie inside the source
  // tree or elsewhere, in which case its CMakeCache.txt names the source tree.
  for (int up = 0; up < 4 && !dir.empty(); ++up) {
    if (fs::is_directory(dir / "install", ec)) return (dir / "install").string();
    std::ifstream cache(dir / "CMakeCache.txt");
    for (std::string line; cache && std::getline(cache, line);) {
      const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
      if (line.rfind(key, 0) != 0) continue;
      fs::path source = fs::path(line.substr(key.size())) / "install";
      if (fs::is_directory(source, ec)) return source.string();
    }
    // The root is its own parent; without this the loop would look at it again.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return std::nullopt;
}

namespace {

const char* const usage = "usage: makedemo DIR [--customers N] [--seed S] [--install DIR] [--force]\n";

// The whole text must be one number in range: an empty text, "-5", "12x" or a value too big for 64
// bits is refused. value may have been set even when the result is false, as with "12x".
bool parse_number(const std::string& text, std::uint64_t& value) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The files of a directory by their upper-case names (the programs match names
// without regard to case, so "customer.qzd" is the customer master too).
std::map<std::string, std::string> directory_entries(const fs::path& dir) {
  std::map<std::string, std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names[upper_case(it->path().filename().string())] = it->path().filename().string();
  return names;
}

void write_whole_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so the test must come after it to notice a full
  // disk. The same test covers a file that could not be opened.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Returns 0 on success or after the help text, 1 when creating, reading or writing fails, and 2
// for bad arguments or a refusal to overwrite.
int run(const std::vector<std::string>& args, const std::string& exe_dir, const DateTime& today,
        std::ostream& out, std::ostream& err) {
  DemoOptions options;
  options.today = today;
  std::string dir;
  std::optional<std::string> install;
  bool force = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and steps over it, whatever it looks like, so "--install --force"
    // names a folder "--force". At the end of the list it gives null.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--customers" || a == "--seed") {
      const std::string* v = value();
      std::uint64_t n = 0;
      if (!v || !parse_number(*v, n) ||
          (a == "--customers" && n > static_cast<std::uint64_t>(max_customers))) {
        err << "makedemo: " << a << " needs a number" << (a == "--customers" ? " from 0 to 9999" : "") << "\n"
            << usage;
        return 2;
      }
      if (a == "--customers")
        options.customers = static_cast<int>(n);
      else
        options.seed = n;
    } else if (a == "--install") {
      const std::string* v = value();
      if (!v) {
        err << "makedemo: --install needs a folder\n" << usage;
        return 2;
      }
      install = *v;
    } else if (a == "--force") {
      force = true;
    } else if (a == "--help" || a == "-h") {
      out << usage;
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      err << "makedemo: unknown option " << a << "\n" << usage;
      return 2;
    } else if (dir.empty()) {
      dir = a;
    } else {
      err << "makedemo: one data directory at a time\n" << usage;
      return 2;
    }
  }
  if (dir.empty()) {
    err << usage;
    return 2;
  }

  std::error_code ec;
  // A folder the user named must exist, while one that is merely searched for may be missing.
  // Hence this test comes before the search.
  if (install && !fs::is_directory(*install, ec)) {
    err << "makedemo: install folder " << *install << " does not exist\n";
    return 2;
  }
  if (!install) install = find_install_dir(exe_dir);
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    err << "makedemo: " << dir << " is not a directory\n";
    return 2;
  }

  std::vector<DemoFile> files = demo_files(options);
  std::vector<fs::path> install_files;
  if (install) {
    for (fs::directory_iterator it(*install, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec)) install_files.push_back(it->path());
    // The directory is listed in no particular order; sorting makes the order of copying the same
    // each time.
    std::sort(install_files.begin(), install_files.end());
  }

  // Never clobber a dealer's data: any data file, or any file we would write, stops us.
  std::map<std::string, std::string> existing = directory_entries(dir);
  if (!force) {
    // A set names each file once, in sorted order, even if it clashes for more than one reason.
    std::set<std::string> clashes;
    for (const auto& [key, name] : existing)
      if (key.size() > 4 && key.substr(key.size() - 4) == ".QZD") clashes.insert(name);
    for (const DemoFile& f : files)
      if (auto e = existing.find(upper_case(f.name)); e != existing.end()) clashes.insert(e->second);
    for (const fs::path& p : install_files)
      if (auto e = existing.find(upper_case(p.filename().string())); e != existing.end())
        clashes.insert(e->second);
    if (!clashes.empty()) {
      err << "makedemo: " << dir << " already holds";
      for (const std::string& name : clashes) err << " " << name;
      err << "; nothing written (--force replaces them)\n";
      return 2;
    }
  }

  // From here on the disk is changed. An error stops the work with status 1, and files already
  // written stay.
  try {
    fs::create_directories(dir);
    // An existing file of the same name in another case is replaced, not doubled.
    auto target = [&](const std::string& name) {
      auto e = existing.find(upper_case(name));
      return fs::path(dir) / (e != existing.end() ? e->second : name);
    };
    for (const DemoFile& f : files) write_whole_file(target(f.name), f.bytes);
    for (const fs::path& p : install_files) {
      std::ifstream in(p, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      // An empty source file is no error: the failed insertion marks the output stream, not the
      // input tested here. A file that could not be opened is caught.
      if (!in && !in.eof()) throw std::runtime_error("cannot read " + p.string());
      write_whole_file(target(p.filename().string()), bytes.str());
    }
  } catch (const std::exception& e) {
    err << "makedemo: " << e.what() << "\n";
    return 1;
  }
  out << "makedemo: " << options.customers << " customers written to " << dir;
  // Files can only be listed when a folder was given or found, so this test also guards the use of
  // the optional value.
  if (!install_files.empty())
    out << ", " << install_files.size() << (install_files.size() == 1 ? " file" : " files") << " copied from "
        << *install;
  out << "\n";
  return 0;
}

}  // namespace fd::makedemo
