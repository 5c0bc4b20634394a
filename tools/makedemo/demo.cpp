#include "tools/makedemo/demo.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "records/customer.h"
#include "records/degdays.h"
#include "records/fields.h"
#include "records/open_items.h"
#include "tools/makedemo/writers.h"

namespace fd::makedemo {

namespace {

namespace fs = std::filesystem;

// A small generator of our own: the standard distributions differ between libraries,
// and the same seed must give the same files everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool percent(int p) { return below(100) < p; }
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
constexpr std::array<const char*, 6> furnaces = {"BOILER", "WARM AIR", "STEAM", "HOT WATER", "FURNACE", ""};
constexpr std::array<const char*, 8> comments = {
    "DOG IN YARD",      "FILL PIPE AT REAR", "CALL BEFORE DELIVERY", "GATE CODE 1990",
    "TANK IN BASEMENT", "LONG HOSE NEEDED",  "KEY UNDER MAT",        "SENIOR DISCOUNT"};
constexpr std::array<int, 3> tank_sizes = {275, 550, 1000};

struct Customer {
  std::string name, address_1, address_2, city, state, zip, id, phone_2, type, comments, furnace, fuel,
      tax_state, last_delivery, last_paid;
  int tank_size = 0, reserve = 0, bill_to = 0, gl_account = 0, delivery_days = 0;
  double k_factor = 0, budget_limit = 0;
  std::string discount_terms, discount_days, contract_expiry, comments_2;
};

std::string phone(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "555-%04d", n % 10000);
  return buf;
}

std::string date_text(int month, int day, int year) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", month, day, year % 100);
  return buf;
}

std::string person_name(Rng& rng, bool lower_case) {
  std::string last = lower_case ? rng.pick(lower_case_names) : rng.pick(last_names);
  std::string first = rng.pick(first_names);
  if (lower_case) {  // "van Allen, Peter": typed in mixed case
    for (std::size_t i = 1; i < first.size(); ++i) first[i] = static_cast<char>(first[i] - 'A' + 'a');
  } else if (rng.percent(10)) {
    first += " & " + std::string(rng.pick(first_names));
  }
  return last + ", " + first;
}

std::vector<Customer> make_customers(int count, Rng& rng) {
  // Every customer gets its own ID: the first `count` numbers of a shuffled 555-0000..9999.
  std::vector<int> numbers(10000);
  std::iota(numbers.begin(), numbers.end(), 0);
  for (int i = 0; i < count; ++i)
    std::swap(numbers[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(rng.between(i, 9999))]);

  std::vector<Customer> out(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Customer& c = out[static_cast<std::size_t>(i)];
    const int number = i + 1;
    bool business = rng.percent(6);
    if (business)
      c.name = rng.pick(businesses);
    else
      c.name = person_name(rng, number == 2 || rng.percent(4));
    // A few names the lookups must tell apart: a shared beginning, the same name twice.
    if (number == 5) c.name = "SMITH, JOHN";
    if (number == 6) c.name = "SMITHSON, MARY";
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

    int kind = business ? 2 : rng.percent(65) ? 0 : 1;
    c.type = kind == 0 ? "AUTOMATIC" : kind == 1 ? "WILL CALL" : "COMMERCIAL";
    c.tank_size = business ? 1000 : rng.pick(tank_sizes);
    c.reserve = c.tank_size / 5;
    int fuel = rng.below(100);
    c.fuel = fuel < 78 ? "FUEL" : fuel < 90 ? "KERO" : "DIESEL";
    c.gl_account = fuel < 78 ? 4010 : fuel < 90 ? 4020 : 4030;
    c.furnace = rng.pick(furnaces);
    if (kind == 0) {
      c.delivery_days = std::array{14, 21, 28, 30}[static_cast<std::size_t>(rng.below(4))];
      c.k_factor = rng.between(35, 80) / 10.0;
    } else if (kind == 2) {
      c.delivery_days = 7;
      c.tax_state = c.state;
      c.gl_account = 4050;
    }
    if (rng.percent(20)) c.comments = rng.pick(comments);
    if (rng.percent(85)) c.last_delivery = date_text(rng.between(10, 12), rng.between(1, 28), 1990);
    if (rng.percent(75)) c.last_paid = date_text(rng.between(10, 12), rng.between(1, 28), 1990);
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
    if (rng.percent(25)) c.contract_expiry = date_text(rng.between(6, 9), 30, 1991);
    if (c.budget_limit > 0) c.comments_2 = "BUDGET PLAN, 10 PAYMENTS";
  }
  return out;
}

std::string customer_bytes(const Customer& c) {
  namespace cu = customer;
  std::string r = new_customer_record();
  cu::furnace_type.set(r, c.furnace);
  cu::customer_id.set(r, c.id);
  cu::tank_size.set(r, c.tank_size);
  cu::reserve.set(r, c.reserve);
  cu::client_name.set(r, c.name);
  cu::address_1.set(r, c.address_1);
  cu::address_2.set(r, c.address_2);
  cu::city.set(r, c.city);
  cu::bill_to.set(r, c.bill_to);
  cu::state.set(r, c.state);
  cu::zip.set(r, c.zip);
  cu::phone_2.set(r, c.phone_2);
  cu::customer_type.set(r, c.type);
  cu::comments.set(r, c.comments);
  cu::k_factor.set(r, c.k_factor);
  cu::last_delivery.set(r, c.last_delivery);
  cu::last_paid.set(r, c.last_paid);
  cu::gl_account.set(r, c.gl_account);
  cu::tax_state.set(r, c.tax_state);
  cu::delivery_days.set(r, c.delivery_days);
  cu::fuel_type.set(r, c.fuel);
  cu::budget_limit.set(r, c.budget_limit);
  return r;
}

std::string annex_bytes(const Customer& c) {
  std::string a = new_annex_record();
  annex::open_balance.set(a, open_balance_right(dbl(0)));  // no items yet
  annex::comments_2.set(a, c.comments_2);
  annex::discount_terms.set(a, c.discount_terms);
  annex::discount_days.set(a, c.discount_days);
  annex::contract_expiry.set(a, c.contract_expiry);
  return a;
}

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

// Degree days from September 1990 through `today`'s month taken in 1991; that month
// only up to the day before today, as the daily entry would have it.
std::string degree_day_file(const DateTime& today, Rng& rng) {
  // Typical daily degree days of each month of a northern heating season.
  constexpr std::array<int, 12> typical = {40, 36, 30, 18, 8, 2, 0, 1, 6, 15, 25, 36};
  const int first = degdays::record_of(9, 90);
  const int last = degdays::record_of(today.month, 91);
  std::string out(static_cast<std::size_t>(last) * degdays::record_length, '\0');
  for (int year = 90; year <= 91; ++year) {
    for (int month = 1; month <= 12; ++month) {
      int r = degdays::record_of(month, year);
      if (r < first || r > last) continue;
      std::array<int, 31> days{};
      int filled = r == last ? std::min(today.day - 1, 31) : 31;
      for (int d = 0; d < filled; ++d) {
        int base = typical[static_cast<std::size_t>(month - 1)];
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

}  // namespace

std::vector<DemoFile> demo_files(const DemoOptions& options) {
  Rng rng(options.seed);
  const std::vector<Customer> customers = make_customers(options.customers, rng);
  const int records = options.customers + 1;  // with the header

  std::string master = customer_header_record(records + 1);
  std::string annex_file = new_annex_record();  // record 1 is not used
  master.reserve(static_cast<std::size_t>(records) * customer::record_length);
  annex_file.reserve(static_cast<std::size_t>(records) * annex::record_length);
  std::vector<LinkEntry> ids, names, addresses;
  for (std::size_t i = 0; i < customers.size(); ++i) {
    const int rec = customer_record(static_cast<int>(i) + 1);
    const std::string bytes = customer_bytes(customers[i]);
    master += bytes;
    annex_file += annex_bytes(customers[i]);
    ids.push_back({customer::customer_id.get(bytes), rec});
    names.push_back({customer::client_name.get(bytes), rec});
    addresses.push_back({customer::address_1.get(bytes), rec});
  }

  RememberedPrices prices;
  prices.last_cost_kero = 0.989;
  prices.last_price_fuel = 1.099;
  prices.last_cost_fuel = 0.799;
  prices.last_cost_diesel = 0.829;
  prices.last_price_diesel = 1.159;
  prices.last_price_kero = 1.399;

  return {
      {control_file_name, control_file()},
      {customer_file_name, std::move(master)},
      {annex_file_name, std::move(annex_file)},
      {custid_file_name, id_link_file(std::move(ids))},
      {cusname_file_name, name_link_file(std::move(names))},
      {cusaddr_file_name, address_link_file(std::move(addresses))},
      {arolink_file_name, customer_link_file(records)},
      {aropen_file_name, open_item_file(prices)},
      {prodtabl_file_name, product_file(products())},
      {statetax_file_name, state_tax_file()},
      {degdays_file_name, degree_day_file(options.today, rng)},
  };
}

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
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  return std::nullopt;
}

namespace {

const char* const usage = "usage: makedemo DIR [--customers N] [--seed S] [--install DIR] [--force]\n";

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
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int run(const std::vector<std::string>& args, const std::string& exe_dir, const DateTime& today,
        std::ostream& out, std::ostream& err) {
  DemoOptions options;
  options.today = today;
  std::string dir;
  std::optional<std::string> install;
  bool force = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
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
    std::sort(install_files.begin(), install_files.end());
  }

  // Never clobber a dealer's data: any data file, or any file we would write, stops us.
  std::map<std::string, std::string> existing = directory_entries(dir);
  if (!force) {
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
      if (!in && !in.eof()) throw std::runtime_error("cannot read " + p.string());
      write_whole_file(target(p.filename().string()), bytes.str());
    }
  } catch (const std::exception& e) {
    err << "makedemo: " << e.what() << "\n";
    return 1;
  }
  out << "makedemo: " << options.customers << " customers written to " << dir;
  if (!install_files.empty())
    out << ", " << install_files.size() << (install_files.size() == 1 ? " file" : " files") << " copied from "
        << *install;
  out << "\n";
  return 0;
}

}  // namespace fd::makedemo
