// The ledger under a few hundred random lines: tickets, route sheets and open-item edits
// keyed headless through the three entry programs, in sessions of a few lines, each a
// run of its program. After every session each customer's open balance must be the sum
// of the items its link record lists (as the ageing counts them, to the cent); now and
// then, and at the end, a printed ageing summary must give the same balances, per
// customer on paper and in the annex it rewrites.
//
// The key scripts are made up from what the files hold at the start of a session and
// what the session's own lines do, so a script that loses its way (a prompt that was not
// expected) shows up as a run that does not end at the menu, or as items that are not
// where the lines put them. A failure names its seed: FUELDESK_LEDGER_SEED=<n> runs that
// seed in place of the fixed ones (--gtest_filter='*/0' for it once), and
// FUELDESK_LEDGER_SESSIONS=<n> more or fewer sessions than 60.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/discount.h"
#include "common/screen_helpers.h"
#include "programs/ITEMEDIT/itemedit.h"
#include "programs/OVERDUE/overdue.h"
#include "programs/PAYPOST/paypost.h"
#include "programs/TICKENT/tickent.h"
#include "records/customer.h"
#include "records/fields.h"
#include "records/number.h"
#include "records/open_items.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;
using testing::RunResult;

const std::string E = "{Enter}";

// --- the ledger ------------------------------------------------------------------------

struct Terms {
  const char* terms;
  const char* days;
};

// Customer n: its fuel, tax state and terms for fast payment. Customer 4 is numbered like
// vendor 4, so ticket entry files the loads from that vendor under it.
struct CustomerPlan {
  const char* name;
  const char* fuel;
  const char* tax_state;
  Terms terms;
};
const CustomerPlan plans[] = {
    {"", "", "", {"", ""}},                          // (no customer 0)
    {"ADAMS", "OIL", "", {"", ""}},                  // no terms
    {"BAKER", "OIL", "NY", {"2%", "10"}},            // taxed, a percentage
    {"DIESEL DAN", "DIESEL", "", {".05G", "10"}},    // diesel, cents a gallon
    {"OIL SUPPLY", "OIL", "", {".10G", "10"}},       // also the vendor's loads: never discounted
    {"KERO KATE", "KEROSENE", "NY", {".03", "10"}},  // taxed, a number below 1: per gallon
    {"FLAT FEE", "OIL", "", {"5", "10"}},            // a fixed sum, more than a small charge
    {"NO DAYS", "OIL", "", {"2%", ""}},              // terms without days: none
};
constexpr int customer_count = 7;
constexpr int vendor_number = 4;

bool has_terms(int c) {
  return text_to_number(plans[c].terms.days) >= 1 && text_to_number(plans[c].terms.terms) != 0;
}
bool taxed_customer(int c) {
  return std::string(plans[c].tax_state) != "";
}
bool diesel_customer(int c) {
  return std::string(plans[c].fuel).starts_with("D");
}

void make_ledger(Fixture& data, Ledger& ledger) {
  data.control();
  for (int c = 1; c <= customer_count; ++c) {
    CustomerSpec s;
    s.name = plans[c].name;
    s.fuel_type = plans[c].fuel;
    s.tax_state = plans[c].tax_state;
    s.discount_terms = plans[c].terms.terms;
    s.discount_days = plans[c].terms.days;
    s.tank_size = 275;
    data.customer(c, s);
    ledger.empty_link_record(c);
  }
  ledger.vendor(vendor_number, "OIL SUPPLY");
  RememberedPrices p;
  p.last_price_fuel = 1.099f;
  p.last_price_diesel = 1.0;
  p.last_price_kero = 1.5;
  p.last_cost_fuel = 0.7f;
  p.last_cost_diesel = 0.95f;
  p.last_cost_kero = 0.8f;
  ledger.item_header({.next_item = 2, .prices = p});
  ledger.state_tax("DI,.2\r\nNY,.06\r\n");
  ledger.products({{.code = "K", .taxable = "N", .name = "KEROSENE", .tax = {".05G", "0.01", "", ""}}});
}

// --- what the files hold, and what a session expects of them ----------------------------

// Money that is known within bounds: a default the program works out is not predicted to
// the cent, only kept in range.
struct Range {
  double lo = 0, hi = 0;
  static Range exactly(double v) { return {v, v}; }
  Range operator+(Range o) const { return {lo + o.lo, hi + o.hi}; }
  Range operator-(Range o) const { return {lo - o.hi, hi - o.lo}; }
  bool exact() const { return lo == hi; }
};

// One listed item of a customer.
struct Entry {
  std::string ticket;  // 8 characters
  char type = 'I';
  Range amount;
  float gallons = 0;
  Range total;  // what it adds to the balance
};

struct Book {
  std::vector<Entry> items;  // in link order, the customer's own and not deleted
  Range balance;
  int last_slot = 0;  // of the link record: a full one refuses every new item
  int listed_without_loads() const {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Entry& e) { return e.type != 'L'; }));
  }
};

double balance_in_annex(const Fixture& data, int c) {
  return text_to_number(annex::open_balance.get(data.record(annex_file_name, annex::record_length, c + 1)));
}

// The customer's items as every reader takes them.
std::vector<std::string> listed(const Ledger& ledger, int c) {
  std::vector<std::string> out;
  for (int n : listed_items(ledger.links_of(c), ledger.next_item_record())) {
    std::string it = ledger.item_bytes(n);
    if (!is_deleted(it, c + 1)) out.push_back(it);
  }
  return out;
}

// The balance the items give, as the ageing run counts them: loads never, each item to
// the cent.
double items_sum(const Ledger& ledger, int c) {
  double sum = 0;
  for (const std::string& it : listed(ledger, c))
    if (item_type_of(it) != 'L') sum = round_cents(sum + round_cents(item_total(it)));
  return sum;
}

std::map<int, Book> read_books(const Fixture& data, const Ledger& ledger) {
  std::map<int, Book> books;
  for (int c = 1; c <= customer_count; ++c) {
    Book& b = books[c];
    b.balance = Range::exactly(balance_in_annex(data, c));
    b.last_slot = ledger.links_of(c).last_slot;
    for (const std::string& it : listed(ledger, c)) {
      Entry e;
      e.ticket = item::ticket.get(it);
      e.type = item_type_of(it);
      e.amount = Range::exactly(item::amount.get(it));
      e.gallons = static_cast<float>(item::gallons.get(it));
      e.total = Range::exactly(e.type == 'L' ? 0 : round_cents(item_total(it)));
      b.items.push_back(e);
    }
  }
  return books;
}

// --- random choices ---------------------------------------------------------------------

struct Random {
  std::mt19937 g;
  explicit Random(unsigned seed) : g(seed) {}
  int below(int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(below(static_cast<int>(v.size())))];
  }
};

// A figure typed into a field of `width`, and the value the program takes from it.
struct Typed {
  std::string text;
  double value;
};
Typed money(long cents, std::size_t width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld.%02ld", cents / 100, std::labs(cents % 100));
  std::string t = buf;
  if (cents < 0 && cents > -100) t = "-" + t;
  if (t.size() > width) {  // one decimal less, rounded to the dime
    const long dimes = (cents + (cents < 0 ? -5 : 5)) / 10;
    std::snprintf(buf, sizeof buf, "%s%ld.%ld", dimes < 0 && dimes > -10 ? "-" : "", dimes / 10,
                  std::labs(dimes % 10));
    t = buf;
  }
  return {t, static_cast<float>(text_to_number(t))};
}

// A tax to the half cent (as a figure worked out elsewhere may be typed): its item then
// holds a fraction of a cent, which the balance must count as the ageing does.
Typed half_cent(long cents) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld.%02ld5", cents / 100, cents % 100);
  return {buf, static_cast<float>(text_to_number(buf))};
}

std::string pad(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

std::string random_date(Random& rnd) {
  static const int months[] = {10, 11, 12, 1};
  static const int days[] = {31, 30, 31, 31};
  const int i = rnd.below(4);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", months[i], rnd.between(1, days[i]), i == 3 ? 91 : 90);
  return buf;
}

// The limits of the annex's eight characters, with room for a session's lines.
constexpr double highest_balance = 85000;
constexpr double lowest_balance = -8000;

// Whether the discount a customer's terms take from a charge is more than the charge (the
// line is then refused); nullopt when the bounds of the charge do not tell.
std::optional<bool> discount_exceeds_charge(int c, const Entry& charge) {
  const char* terms = plans[c].terms.terms;
  const auto over = [&](double amount) {
    const float a = static_cast<float>(amount);
    return discount_exceeds(terms_discount(terms, a, charge.gallons), a);
  };
  const bool lo = over(charge.amount.lo), hi = over(charge.amount.hi);
  if (lo != hi) return std::nullopt;
  return lo;
}

// What one session of keys is expected to do.
struct Expected {
  std::map<int, Book> books;
  int new_items = 0;  // records appended to AROPEN.QZD (a route-sheet load is not listed)
};

class Session {
 public:
  Session(Random& rnd, std::map<int, Book> books, int& ticket_counter)
      : rnd_(rnd), ticket_counter_(ticket_counter) {
    expected.books = std::move(books);
  }
  std::string keys;
  Expected expected;

  std::string new_ticket() { return std::to_string(ticket_counter_++); }
  Book& book(int c) { return expected.books[c]; }

  // A charge of this size may go to the customer; else a payment brings it down.
  bool room_for_charge(int c, double most) { return book(c).balance.hi + most <= highest_balance; }
  // The largest payment the customer can take, in cents (0: none).
  long room_for_payment(int c) {
    const double room = book(c).balance.lo - lowest_balance;
    return room < 1 ? 0 : static_cast<long>(std::min(room, 15000.0) * 100);
  }
  // Whether the customer can take a payment of up to `most` (the net of a charge).
  bool room_to_pay(int c, double most) { return book(c).balance.lo - most >= lowest_balance; }
  long payment_cents(int c) {
    const long most = room_for_payment(c);
    if (most <= 100) return 0;
    const long typical = rnd_.chance(80) ? std::min(most, 150000L) : most;
    return rnd_.between(100, static_cast<int>(typical));
  }
  // Gallons of a delivery: mostly a house tank, now and then a tanker's worth (more often
  // for a customer with terms: a discount on five figures).
  int gallons(int c) {
    return rnd_.chance(has_terms(c) ? 30 : 12) ? rnd_.between(2500, 4000) : rnd_.between(10, 600);
  }
  // A service or contract charge: now and then a small one, less than a fixed discount or
  // just above it.
  long charge_cents(int most) {
    if (!rnd_.chance(25)) return rnd_.between(1000, most);
    return rnd_.chance(50) ? rnd_.between(500, 510) : rnd_.between(100, 600);
  }
  // An amount for `g` gallons at a plausible price, as typed into a field of `width`.
  Typed delivery_amount(int g, std::size_t width) {
    return money(static_cast<long>(g * rnd_.between(80, 350)), width);
  }
  // The customer's newest charge the discount window takes (not a payment, discount or
  // balance brought forward, nor a load).
  std::optional<Entry> newest_charge(int c) {
    const auto& items = book(c).items;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (it->type != 'P' && it->type != 'A' && it->type != 'B' && it->type != 'L') return *it;
    return std::nullopt;
  }
  // The window lists the customer's items and stops at every eighteenth for Enter.
  std::string window_pages(int c) {
    std::string k;
    for (int i = 0; i < book(c).listed_without_loads() / 18; ++i) k += E;
    return k;
  }
  // Room in the customer's link record for a line's items (a removal frees a slot only
  // in its own half: counted as none).
  bool room_for_items(int c) { return book(c).last_slot + 4 <= item_link::slots; }
  void add(int c, const Entry& e) {
    ++book(c).last_slot;
    book(c).items.push_back(e);
    book(c).balance = book(c).balance + e.total;
    ++expected.new_items;
  }
  // Items whose totals cancel to the cent (a charge and the payment of what it shows).
  void add_settled(int c, const std::vector<Entry>& entries) {
    const Range before = book(c).balance;
    for (const Entry& e : entries) add(c, e);
    book(c).balance = before + Range{-0.02, 0.02};
  }
  // A customer for the next line and whether it pays (else it is charged), within the
  // limits of the annex.
  // 0: no customer has room for another line.
  std::pair<int, bool> customer_for(bool payment) {
    int c = rnd_.between(1, customer_count);
    for (int tries = 0; tries < 2 * customer_count; ++tries, c = c % customer_count + 1) {
      if (!room_for_items(c)) continue;
      if (payment && room_for_payment(c) > 100) return {c, true};
      if (!payment && room_for_charge(c, 16000)) return {c, false};
      if (room_for_payment(c) > 100) return {c, true};
    }
    return {0, false};
  }

 protected:
  Random& rnd_;
  int& ticket_counter_;
};

// A charge line's total within bounds: the amount, a state tax of 6 percent, the diesel
// or product taxes by the gallon.
Range charge_total(Range amount, float gallons, std::optional<double> typed_tax = {}) {
  Range taxes = typed_tax ? Range::exactly(*typed_tax) : Range{0, amount.hi * 0.07 + 0.01};
  return amount + taxes + (gallons > 0 ? Range{0, gallons * 0.4 + amount.hi * 0.011 + 0.01} : Range{});
}
// A discount and its tax adjustment, within bounds.
Range discount_total(int c, const Entry& charge) {
  const float most =
      terms_discount(plans[c].terms.terms, static_cast<float>(charge.amount.hi), charge.gallons);
  return {-(most * 1.07 + 0.02), 0};
}

// --- ticket entry -----------------------------------------------------------------------

class TicketSession : public Session {
 public:
  using Session::Session;

  // A line on the screen that was posted in this run: Up from the row below changes it.
  struct Row {
    int customer;
    std::size_t entry;  // in the customer's book
    char kind;          // 'F' fuel, 'S', 'C', 'P', 'L'
  };

  void build(int lines) {
    for (int i = 0; i < lines; ++i) {
      if (row_ > 21) new_page();
      if (row_ > 6 && rows_[row_ - 1] && rnd_.chance(25)) {
        change_row();
      } else if (rnd_.chance(3)) {
        keys += "{Esc}";
        row_ = 23;
      } else {
        new_line();
      }
    }
    if (row_ > 21) new_page();
    keys += "END" + E;
  }

 private:
  int row_ = 6;
  std::array<std::optional<Row>, 24> rows_{};

  void new_page() {
    row_ = 6;
    rows_.fill(std::nullopt);
  }
  void posted(const Row& r) {
    rows_[static_cast<std::size_t>(row_)] = r;
    ++row_;
  }
  std::size_t last_entry(int c) { return book(c).items.size() - 1; }

  // The customer column, the date and the type.
  void start(int c, const std::string& type) {
    keys += std::to_string(c) + E;
    keys += rnd_.chance(50) ? E : random_date(rnd_) + E;
    keys += type;
  }

  void new_line() {
    const int pick = rnd_.below(100);
    if (pick < 7 && room_for_items(vendor_number)) return load_line();
    const auto [c, pays] = customer_for(pick < 35);
    if (c == 0) return;
    if (pays) return payment_line(c);
    if (pick < 45) return service_line(c);
    if (pick < 53) return contract_line(c);
    fuel_line(c);
  }

  // The OK question of a charge line: Y, N, or D for the discount window. From the
  // window the discount comes off this charge and what is paid on it is posted with it.
  void ok_with_window(int c, const Entry& charge) {
    const char kind = charge.type == 'S' ? 'S' : 'F';
    const int pick = rnd_.below(100);
    if (pick < 5) {
      keys += "N" + E;
      return;  // nothing posted; the row is keyed again
    }
    if (pick >= 20) {
      keys += E;
      add(c, charge);
      posted({c, last_entry(c), kind});
      return;
    }
    keys += "D" + E + window_pages(c);
    const std::optional<bool> over = has_terms(c) ? discount_exceeds_charge(c, charge) : std::nullopt;
    if (!has_terms(c) || !over || rnd_.chance(30)) {
      // No terms take nothing, whatever the answer.
      keys += (!has_terms(c) && rnd_.chance(50) ? "Y" : "N") + E;
      add(c, charge);
      posted({c, last_entry(c), kind});
      return;
    }
    keys += "Y" + E;
    if (*over) return;  // refused whole: the row is keyed again under the message
    if (rnd_.chance(8)) {
      keys += "99999" + E + E + E;  // a discount typed over the charge: refused whole
      return;
    }
    keys += E + E + E;  // the discount and its two tax adjustments as offered
    Entry d;
    d.ticket = charge.ticket;
    d.type = 'A';
    d.total = discount_total(c, charge);
    const int net = rnd_.below(100);
    if (net < 10) {
      keys += "{Up}";  // no payment: the discount stays with the line
      add(c, charge);
      const std::size_t at = last_entry(c);
      add(c, d);
      posted({c, at, kind});
      return;
    }
    Entry p;
    p.ticket = pad(new_ticket(), 8);
    p.type = 'P';
    std::optional<Typed> typed;
    if (net >= 70) typed = money(rnd_.between(100, 50000), 7);
    keys += (typed ? typed->text : "") + E + p.ticket.substr(0, 7) + E;
    const std::size_t at = book(c).items.size();
    const bool nothing_left =
        charge.total.exact() &&
        std::fabs(charge.total.lo - terms_discount(plans[c].terms.terms, static_cast<float>(charge.amount.lo),
                                                   charge.gallons)) < 0.005;
    if (!typed && nothing_left) {
      add(c, charge);  // the discount takes it all: nothing is paid, no payment posted
      add(c, d);
    } else if (typed) {
      p.total = Range::exactly(-typed->value);
      add(c, charge);
      add(c, d);
      add(c, p);
    } else {
      add_settled(c, {charge, d, p});  // the net settles the charge
    }
    posted({c, at, kind});
  }

  void fuel_line(int c) {
    static const std::vector<char> letters = {'I', 'I', 'T', 'D', 'K'};
    char type = rnd_.pick(letters);
    start(c, type == 'I' && rnd_.chance(50) ? E : std::string(1, type) + E);
    if (type == 'I' && diesel_customer(c)) type = 'D';
    const int g = gallons(c);
    Entry e;
    e.ticket = pad(new_ticket(), 8);
    e.type = type;
    e.gallons = static_cast<float>(g);
    keys += std::to_string(g) + E;
    keys += E;  // the in-tank figure from the tank
    keys += used_part(e.ticket) + E;
    bool price_typed = rnd_.chance(40);
    float price = 0;
    if (price_typed) {
      price = static_cast<float>(rnd_.between(850, 3200) / 1000.0);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.3f", price);
      price = static_cast<float>(text_to_number(buf));
      keys += std::string(buf) + E;
    } else {
      keys += E;
    }
    if (rnd_.chance(45)) {
      const Typed t = delivery_amount(g, 7);
      keys += t.text + E;
      e.amount = Range::exactly(t.value);
    } else {
      keys += E;
      if (price_typed) {
        const double a = static_cast<float>(round_cents(static_cast<float>(g) * price));
        e.amount = Range::exactly(a);
      } else {
        e.amount = {g * 0.8, g * 3.5};
      }
    }
    std::optional<double> tax;
    if (taxed_customer(c) || type == 'T' || type == 'K') {
      if (rnd_.chance(25)) {
        const Typed t = rnd_.chance(30) ? half_cent(rnd_.between(0, 999)) : money(rnd_.between(0, 9999), 6);
        keys += t.text + E;
        tax = t.value;
      } else {
        keys += E;
        if (!taxed_customer(c)) tax = 0;
      }
    } else if (!taxed_customer(c)) {
      tax = 0;
    }
    if (type == 'K') keys += E;  // the product's taxes
    keys += rnd_.chance(20) ? ".85" + E : E;
    e.total = charge_total(e.amount, e.gallons, tax);
    ok_with_window(c, e);
  }

  void service_line(int c) {
    start(c, "S" + E);
    Entry e;
    e.type = 'S';
    // Small charges too: less than a fixed discount.
    const Typed t = money(charge_cents(90000), 7);
    keys += t.text + E;
    e.amount = Range::exactly(t.value);
    keys += E;  // the state tax as offered
    e.total = charge_total(e.amount, 0, taxed_customer(c) ? std::nullopt : std::optional<double>(0));
    ok_with_window(c, e);
  }

  void contract_line(int c) {
    start(c, "C" + E);
    Entry e;
    e.type = 'C';
    e.ticket = pad(new_ticket(), 8);
    keys += used_part(e.ticket) + E;
    const Typed t = money(charge_cents(200000), 7);
    keys += t.text + E;  // posted at once
    e.amount = Range::exactly(t.value);
    e.total = e.amount;
    add(c, e);
    posted({c, last_entry(c), 'C'});
  }

  void payment_line(int c) {
    start(c, rnd_.chance(20) ? "p" + E : "P" + E);
    // The check number of one of the customer's charges: its discount is taken.
    std::vector<Entry> matchable;
    for (const Entry& e : book(c).items)
      if (e.type != 'B' && e.type != 'S' && e.type != 'A' && e.type != 'P' && e.type != 'L' &&
          e.amount.exact() && used_part(e.ticket) != "")
        matchable.push_back(e);
    if (has_terms(c) && !matchable.empty() && rnd_.chance(35)) {
      const Entry& charge = rnd_.pick(matchable);
      if (room_to_pay(c, charge.total.hi)) return matched_payment(c, charge);
    }
    Entry p;
    p.type = 'P';
    p.ticket = pad(new_ticket(), 8);
    keys += used_part(p.ticket) + E;
    const long cents = payment_cents(c);
    const Typed t = money(cents, 7);
    keys += t.text + E;
    p.amount = Range::exactly(t.value);
    p.total = Range::exactly(-t.value);
    const int pick = rnd_.below(100);
    if (pick < 5) {
      keys += "N" + E;
      return;
    }
    if (pick >= 20) {
      keys += E;
      add(c, p);
      posted({c, last_entry(c), 'P'});
      return;
    }
    // The window: the discount on the customer's newest charge, and the net paid on it.
    keys += "D" + E + window_pages(c);
    const std::optional<Entry> base = newest_charge(c);
    const std::optional<bool> over =
        base && has_terms(c) ? discount_exceeds_charge(c, *base) : std::optional<bool>(false);
    if (!base || !has_terms(c) || !over || !room_to_pay(c, base->total.hi + p.amount.hi) || rnd_.chance(30)) {
      keys += "N" + E;
      add(c, p);
      posted({c, last_entry(c), 'P'});
      return;
    }
    keys += "Y" + E;
    if (*over) return;
    keys += E + E + E;
    Entry d;
    d.ticket = base->ticket;
    d.type = 'A';
    d.total = discount_total(c, *base);
    if (rnd_.chance(15)) {
      keys += "{Up}";  // no net: the payment posts as typed, the discount with it
    } else if (rnd_.chance(50)) {
      keys += E + p.ticket.substr(0, 7) + E;
      p.total = Range{0, 0} - (base->total + d.total);
    } else {
      const Typed n = money(rnd_.between(100, 30000), 7);
      keys += n.text + E + p.ticket.substr(0, 7) + E;
      p.total = Range::exactly(-n.value);
    }
    add(c, d);
    add(c, p);
    posted({c, last_entry(c), 'P'});
  }

  void matched_payment(int c, const Entry& charge) {
    keys += charge.ticket + E;
    const std::optional<bool> over = discount_exceeds_charge(c, charge);
    if (*over) return;  // refused whole before anything is asked
    Entry d;
    d.ticket = charge.ticket;
    d.type = 'A';
    d.total = discount_total(c, charge);
    Entry p;
    p.type = 'P';
    p.ticket = pad(new_ticket(), 8);
    if (rnd_.chance(60)) {
      keys += E;
      p.total = Range{0, 0} - (charge.total + d.total);
    } else {
      const Typed n = money(rnd_.between(100, 30000), 7);
      keys += n.text + E;
      p.total = Range::exactly(-n.value);
    }
    keys += p.ticket.substr(0, 7) + E;
    keys += E + E;  // the amount is the net; OK
    add(c, d);
    add(c, p);
    posted({c, last_entry(c), 'P'});
  }

  void load_line() {
    static const std::vector<char> letters = {'I', 'D', 'K'};
    const char letter = rnd_.pick(letters);
    start(vendor_number, "L" + E + std::string(1, letter) + E);
    Entry e;
    e.type = 'L';
    e.ticket = pad(new_ticket(), 8);
    e.gallons = static_cast<float>(rnd_.between(1000, 8000));
    keys += std::to_string(static_cast<int>(e.gallons)) + E + E + used_part(e.ticket) + E;
    keys += rnd_.chance(30) ? ".79" + E : E;
    keys += E;  // the amount as offered
    const int pick = rnd_.below(100);
    if (pick < 5) {
      keys += "N" + E;
      return;
    }
    if (pick < 25)
      keys += "D" + E + window_pages(vendor_number) + (rnd_.chance(50) ? "Y" : "N") + E;
    else
      keys += E;
    add(vendor_number, e);
    posted({vendor_number, last_entry(vendor_number), 'L'});
  }

  // Up from the row below: the stored line is offered field by field with its own
  // figures; a new amount changes it in place.
  void change_row() {
    keys += "{Up}";
    --row_;
    const Row r = *rows_[static_cast<std::size_t>(row_)];
    Entry& e = book(r.customer).items[r.entry];
    const Range before = e.total;
    keys += E + E + E;  // the customer, the date and the type as stored
    const bool new_amount = rnd_.chance(60);
    std::optional<Typed> amount;
    const Range others = book(r.customer).balance - before;
    auto amount_field = [&](std::size_t width) {
      if (new_amount) {
        const long cents = e.type == 'P'   ? std::max(100L, payment_cents(r.customer) / 4)
                           : e.gallons > 0 ? rnd_.between(100, static_cast<int>(e.gallons * 300))
                                           : rnd_.between(100, 90000);
        amount = money(cents, width);
        // Within the annex's eight characters whatever it comes to.
        const Range most = e.type == 'P' ? Range::exactly(-amount->value)
                                         : charge_total(Range::exactly(amount->value), e.gallons);
        if (others.lo + std::min(0.0, most.lo) >= lowest_balance && others.hi + most.hi <= highest_balance) {
          keys += amount->text + E;
          return;
        }
        amount.reset();
      }
      keys += E;
    };
    switch (r.kind) {
      case 'F': {
        keys += E + E + E + E;  // gallons, in-tank, ticket, price
        amount_field(7);
        if (taxed_customer(r.customer) || e.type == 'T' || e.type == 'K') keys += E;
        if (e.type == 'K') keys += E;
        keys += E;  // the cost
        break;
      }
      case 'S':
        amount_field(7);
        keys += E;
        break;
      case 'C':
        keys += E;
        amount_field(7);
        break;
      case 'P':
        keys += E;
        amount_field(7);
        break;
      case 'L':
        keys += E + E + E + E + E;  // the fuel letter, gallons, in-tank, ticket, price
        amount_field(7);
        break;
    }
    if (r.kind != 'C') {
      if (rnd_.chance(5)) {
        keys += "N" + E;  // the stored line stays; a new line follows on this row
        return;
      }
      keys += E;
    }
    if (amount) {
      e.amount = Range::exactly(amount->value);
      if (r.kind == 'P')
        e.total = Range::exactly(-amount->value);
      else if (r.kind == 'C')
        e.total = e.amount;
      else if (r.kind == 'L')
        e.total = Range::exactly(0);
      else
        e.total = charge_total(e.amount, r.kind == 'S' ? 0 : e.gallons,
                               taxed_customer(r.customer) ? std::nullopt : std::optional<double>(0));
    }
    book(r.customer).balance = others + e.total;
    ++row_;
  }
};

// --- route entry ------------------------------------------------------------------------

class RouteSession : public Session {
 public:
  using Session::Session;

  void build(int lines) {
    page();
    for (int i = 0; i < lines; ++i) {
      if (row_ > 21) page();
      if (rnd_.chance(3)) {
        keys += new_ticket() + E + "{Esc}";  // the line dropped, the page again
        page();
        continue;
      }
      line();
    }
    if (row_ > 21) page();
    keys += "END" + E;
  }

 private:
  int row_ = 6;
  int current_customer_ = 0;

  void page() {
    keys += rnd_.chance(60) ? random_date(rnd_) + E : E;
    keys += rnd_.chance(20) ? "2" + E : E;
    row_ = 6;
  }

  void line() {
    const int pick = rnd_.below(100);
    if (pick < 7) return load();
    const auto [c, pays] = customer_for(pick < 32);
    if (c == 0) return;
    if (pays) return payment(c);
    if (pick < 42) return amount_only(c, 'S');
    if (pick < 50) return amount_only(c, 'C');
    delivery(c);
  }

  // What the discount rule does with the charge once money is received with it.
  enum class Rule { none, taken, refused, unforeseen };
  Rule discount_rule_on(int c, const Entry& charge, bool amount_known) {
    if (!has_terms(c)) return Rule::none;
    if (!amount_known) return charge.gallons >= 10 ? Rule::taken : Rule::unforeseen;
    const float a = static_cast<float>(charge.amount.lo);
    const float d = terms_discount(plans[c].terms.terms, a, charge.gallons);
    if (d == 0) return Rule::none;
    return discount_exceeds(d, a) ? Rule::refused : Rule::taken;
  }

  // The money received with a charge, the discount it earns, the check and OK.
  void received(int c, Entry charge, bool amount_known) {
    const Rule rule = discount_rule_on(c, charge, amount_known);
    if (rnd_.chance(25) || rule == Rule::unforeseen) {
      keys += "0" + E;  // nothing received: no check number, no discount
      return ok({charge}, false);
    }
    // What is received: what the line shows, or a sum typed.
    auto answer = [&](Entry& p) {
      if (rnd_.chance(60)) {
        keys += E;
        return true;  // the line's total: the two cancel
      }
      const Typed t = money(rnd_.between(100, 50000), 8);
      keys += t.text + E;
      p.total = Range::exactly(-t.value);
      return false;
    };
    Entry p;
    p.type = 'P';
    bool settles = answer(p);
    if (rule == Rule::refused) return;  // more than the charge: nothing written, the row keyed again
    if (rule == Rule::taken) {
      // The amount less the discount; the received amount is asked again.
      charge.total = charge.total + Range{discount_total(c, charge).lo, 0};
      p.total = {};
      settles = answer(p);
    }
    keys += check();
    ok({charge, p}, settles);
  }

  // The OK question: N drops the line, anything else posts it.
  void ok(const std::vector<Entry>& entries, bool settles) {
    if (rnd_.chance(5)) {
      keys += "N" + E;
      return;
    }
    keys += E;
    const int c = current_customer_;
    if (settles)
      add_settled(c, entries);
    else
      for (const Entry& e : entries) add(c, e);
    ++row_;
  }

  std::string check() {
    if (rnd_.chance(50)) return E;  // the last payment line's check number
    return pad(new_ticket(), 7) + E;
  }

  void delivery(int c) {
    static const std::vector<std::string> letters = {"", "", "T", "D", "K"};
    const std::string letter = rnd_.pick(letters);
    Entry e;
    const std::string number = new_ticket();
    e.ticket = pad(number, 8);
    keys += letter + number + E + std::to_string(c) + E;
    current_customer_ = c;
    char type = letter.empty() ? 'I' : letter[0];
    const std::string fuel = plans[c].fuel;
    if (type == 'I' || type == 'T') {
      if (type == 'T' && fuel.starts_with("D")) type = 'X';
      if (type != 'X' && fuel.starts_with("DI")) type = 'D';
      if (fuel.starts_with("KE")) type = 'K';
    }
    e.type = type == 'X' ? 'T' : type;
    const int g = gallons(c);
    e.gallons = static_cast<float>(g);
    keys += std::to_string(g) + E + E;  // gallons, in-tank
    bool known = true;
    if (rnd_.chance(50)) {
      const Typed t = delivery_amount(g, 8);
      keys += t.text + E;
      e.amount = Range::exactly(t.value);
    } else {
      keys += E;
      e.amount = {g * 0.8, g * 3.5};
      known = false;
    }
    const bool taxed = std::string("SXKTD").find(type) != std::string::npos || diesel_customer(c);
    std::optional<double> tax = 0;
    if (taxed) {
      keys += E;
      tax.reset();
    }
    if (letter == "K" || type == 'X' || type == 'D' || fuel.starts_with("DI")) keys += E;  // the second tax
    e.total = charge_total(e.amount, e.gallons, taxed_customer(c) ? tax : std::optional<double>(0));
    received(c, e, known);
  }

  void amount_only(int c, char type) {
    Entry e;
    e.type = type;
    const std::string number = new_ticket();
    e.ticket = pad(number, 8);
    keys += std::string(1, type) + number + E + std::to_string(c) + E;
    current_customer_ = c;
    const Typed t = money(charge_cents(200000), 8);
    keys += t.text + E;
    e.amount = Range::exactly(t.value);
    const bool taxed = type == 'S' || diesel_customer(c);
    if (taxed) keys += E;
    e.total = charge_total(e.amount, 0, taxed && taxed_customer(c) ? std::nullopt : std::optional<double>(0));
    received(c, e, true);
  }

  void payment(int c) {
    const std::string number = new_ticket();
    keys += "P" + number + E + std::to_string(c) + E;
    current_customer_ = c;
    const Typed t = money(rnd_.chance(5) ? 0 : payment_cents(c), 8);
    keys += t.text + E;
    if (t.value == 0) return ok({}, false);  // nothing received: last paid alone
    keys += check();
    Entry p;
    p.type = 'P';
    p.ticket = pad(number, 8);
    p.total = Range::exactly(-t.value);
    ok({p}, false);
  }

  void load() {
    static const std::vector<std::string> letters = {"I", "D", "K"};
    keys += "L" + new_ticket() + E + std::to_string(vendor_number) + E;
    keys += rnd_.pick(letters) + E + std::to_string(rnd_.between(1000, 8000)) + E;
    keys += rnd_.chance(30) ? ".81" + E : E;
    keys += E;
    ++expected.new_items;  // written, listed under no customer; the row is keyed again
  }
};

// --- the open-item editor -----------------------------------------------------------------

class EditSession : public Session {
 public:
  using Session::Session;

  void build(int visits) {
    std::vector<int> customers;
    for (int c = 1; c <= customer_count; ++c) customers.push_back(c);
    std::shuffle(customers.begin(), customers.end(), rnd_.g);
    for (int i = 0; i < visits; ++i) visit(customers[static_cast<std::size_t>(i)]);
    keys += "0" + E;
  }

 private:
  // Where editing starts: the last item of the first page (a load takes no row).
  int start_index(const Book& b) {
    int row = 6, last = -1;
    for (std::size_t i = 0; i < b.items.size() && row <= 21; ++i) {
      last = static_cast<int>(i);
      if (b.items[i].type != 'L') ++row;
    }
    return last;
  }
  std::string go_to(int from, int to) {
    std::string k;
    for (int i = to; i < from; ++i) k += "{Up}";
    for (int i = from; i < to; ++i) k += "{Down}";
    return k;
  }

  void visit(int c) {
    keys += std::to_string(c) + E;
    Book& b = book(c);
    const int start = start_index(b);
    std::vector<int> targets;
    for (std::size_t i = 0; i < b.items.size(); ++i)
      if (b.items[i].type != 'L') targets.push_back(static_cast<int>(i));
    const int pick = rnd_.below(100);
    if (targets.empty() && !room_for_items(c)) {
      keys += "END" + E;  // nothing to change and no room to add
      return;
    }
    if ((targets.empty() || pick < 50) && room_for_items(c)) {
      if (start >= 0) keys += go_to(start, static_cast<int>(b.items.size()));
      add_item(c);
    } else {
      const int t = rnd_.pick(targets);
      keys += go_to(start, t);
      if (pick < 72)
        change_item(c, static_cast<std::size_t>(t));
      else if (pick < 88)
        kill_item(c, static_cast<std::size_t>(t));
      else
        pass_through(b.items[static_cast<std::size_t>(t)]);
    }
    keys += "END" + E;
  }

  void add_item(int c) {
    static const std::vector<char> types = {'I', 'I', 'T', 'D', 'K', 'S', 'C', 'P', 'P', 'A', 'B'};
    char type = rnd_.pick(types);
    if (type != 'P' && type != 'A' && !room_for_charge(c, 16000)) type = 'P';
    if (type == 'P' && room_for_payment(c) <= 100) type = 'I';
    Entry e;
    e.type = type;
    e.ticket = pad(new_ticket(), 8);
    keys += e.ticket + E + std::string(1, type) + E + random_date(rnd_) + E + E;  // ticket, type, date, truck
    if (type == 'P') {
      const Typed t = money(payment_cents(c), 10);
      keys += t.text + E;
      e.total = Range::exactly(-t.value);
    } else {
      const Figures f = charge_figures(type == 'A');
      const int g = rnd_.between(0, 4000);
      keys += f.keys + std::to_string(g) + E + "1.25" + E + ".75" + E;
      e.amount = Range::exactly(f.amount.value);
      e.gallons = static_cast<float>(g);
      e.total = f.total;
    }
    add(c, e);
  }

  // A charge's amount and taxes typed: a credit's negative.
  struct Figures {
    std::string keys;
    Typed amount;
    Range total;
  };
  Figures charge_figures(bool credit) {
    const Typed a = money(credit ? -rnd_.between(100, 5000) : rnd_.between(100, 1500000), 10);
    const Typed st = credit            ? money(-rnd_.between(0, 300), 8)
                     : rnd_.chance(20) ? half_cent(rnd_.between(0, 90000))
                                       : money(rnd_.between(0, 90000), 8);
    const Typed dt = money(rnd_.chance(70) ? 0 : (credit ? -1 : 1) * rnd_.between(1, 5000), 8);
    // Counted as the ageing counts it: the three as stored, added in double, to the cent.
    const double total = round_cents(a.value + st.value + dt.value);
    return {a.text + E + st.text + E + dt.text + E, a, Range::exactly(total)};
  }

  // A new amount, and for a charge new taxes: the balance moves by the difference.
  void change_item(int c, std::size_t i) {
    Entry& e = book(c).items[i];
    const Range before = e.total;
    const Range others = book(c).balance - before;
    keys += E;  // the ticket as it is
    // A payment takes no more than the annex can hold below it.
    const double room = std::min(15000.0, others.lo - lowest_balance);
    const bool retyped =
        e.type != 'P' && e.type != 'A' && room >= 1 && rnd_.chance(15);  // a payment after all
    keys += retyped ? "P" + E : E;
    keys += E + E;  // the date and truck
    if (e.type == 'P' || retyped) {
      if (room < 1) {
        keys += E;  // the sum paid as it is
      } else {
        const Typed t = money(rnd_.between(100, static_cast<int>(room * 100)), 10);
        keys += t.text + E;
        e.type = 'P';
        e.amount = Range::exactly(t.value);
        e.total = Range::exactly(-t.value);
      }
    } else {
      Figures f = charge_figures(e.type == 'A');
      if (others.hi + f.total.hi > highest_balance || others.lo + f.total.lo < lowest_balance) {
        keys += E + E + E;  // too much for the annex: the figures as they are
      } else {
        keys += f.keys;
        e.amount = Range::exactly(f.amount.value);
        e.total = f.total;
      }
      keys += E + E + E;  // gallons, price, cost
    }
    book(c).balance = others + e.total;
  }

  void kill_item(int c, std::size_t i) {
    Book& b = book(c);
    const Range before = b.items[i].total;
    if (b.balance.lo - before.hi < lowest_balance || b.balance.hi - before.lo > highest_balance) {
      pass_through(b.items[i]);
      return;
    }
    keys += "KILL" + E;
    b.balance = b.balance - before;
    b.items.erase(b.items.begin() + static_cast<std::ptrdiff_t>(i));
  }

  void pass_through(const Entry& e) {
    keys += E + E + E + E + E;  // ticket, type, date, truck, amount
    if (e.type != 'P') keys += E + E + E + E + E;
  }
};

// --- checks -----------------------------------------------------------------------------

// Every customer's balance is the sum of its listed items, to the cent; and the session
// did what its keys meant.
std::string ledger_problems(const Fixture& data, const Ledger& ledger, const Expected* expected,
                            int next_before) {
  std::ostringstream why;
  for (int c = 1; c <= customer_count; ++c) {
    const double balance = balance_in_annex(data, c), sum = items_sum(ledger, c);
    std::ostringstream problem;
    if (std::fabs(balance - sum) > 0.005)
      problem << " balance " << std::fixed << balance << " but items " << sum;
    if (expected) {
      const Book& b = expected->books.at(c);
      const int n = static_cast<int>(listed(ledger, c).size());
      if (n != static_cast<int>(b.items.size()))
        problem << " lists " << n << " items, expected " << b.items.size();
      if (balance < b.balance.lo - 0.05 || balance > b.balance.hi + 0.05)
        problem << " balance " << std::fixed << balance << " outside " << b.balance.lo << " .. "
                << b.balance.hi;
    }
    if (problem.str().empty()) continue;
    why << " customer " << c << problem.str() << ", its items:";
    for (const std::string& it : listed(ledger, c))
      why << " " << item::item_type.get(it) << "/" << used_part(item::ticket.get(it)) << " "
          << item::amount.get(it) << "+" << item::state_tax.get(it) << "+" << item::diesel_tax.get(it);
    why << ";";
  }
  if (expected && ledger.next_item_record() - next_before != expected->new_items)
    why << " " << ledger.next_item_record() - next_before << " items written, expected "
        << expected->new_items << ";";
  return why.str();
}

// A printed ageing summary: per customer the total on paper and the balance it writes
// back, both the sum of the items.
std::string ageing_problems(Fixture& data, const Ledger& ledger) {
  RunResult r = data.run(overdue_main, "01/31/91" + E + "P" + E + "N" + E + E + "9999" + E + "S" + E);
  if (r.chained_to() != "HUBMENU") return " the ageing run did not end: " + r.screen();
  std::map<int, double> printed;
  std::istringstream lines(r.printer);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 6 || line[4] != ' ' || line.find_first_of("0123456789") >= 4) continue;
    const std::size_t last = line.find_last_not_of(" \r");
    const std::size_t from = line.find_last_of(' ', last);
    printed[std::atoi(line.substr(0, 4).c_str())] = text_to_number(line.substr(from + 1, last - from));
  }
  std::ostringstream why;
  for (int c = 1; c <= customer_count; ++c) {
    const double sum = items_sum(ledger, c), annex = balance_in_annex(data, c);
    if (std::fabs(annex - sum) > 0.005)
      why << " ageing wrote customer " << c << " balance " << std::fixed << annex << ", items " << sum << ";";
    const double on_paper = printed.count(c) ? printed[c] : 0;
    if (std::fabs(on_paper - sum) > 0.005)
      why << " ageing printed customer " << c << " total " << std::fixed << on_paper << ", items " << sum
          << ";";
  }
  return why.str();
}

struct RunSummary {
  std::string failure;
  int lines = 0;
  std::map<char, int> sessions;
  std::map<char, int> item_types;  // of every item written, killed ones too
  double highest = 0, lowest = 0;  // balances after a session
  int ageing_runs = 0;
};

RunSummary run_seed(unsigned seed, int sessions) {
  RunSummary out;
  Fixture data;
  Ledger ledger(data);
  make_ledger(data, ledger);
  Random rnd(seed);
  int ticket_counter = 1000;
  for (int s = 0; s < sessions; ++s) {
    const int next_before = ledger.next_item_record();
    const int pick = rnd.below(100);
    const char program = pick < 45 ? 'T' : pick < 80 ? 'R' : 'E';
    const int lines = program == 'E' ? rnd.between(1, 3) : rnd.between(1, 6);
    std::string keys;
    Expected expected;
    ProgramEntry entry = nullptr;
    auto build = [&](auto&& session) {
      session.build(lines);
      keys = session.keys;
      expected = session.expected;
    };
    if (program == 'T') {
      build(TicketSession(rnd, read_books(data, ledger), ticket_counter));
      entry = tickent_main;
    } else if (program == 'R') {
      build(RouteSession(rnd, read_books(data, ledger), ticket_counter));
      entry = paypost_main;
    } else {
      build(EditSession(rnd, read_books(data, ledger), ticket_counter));
      entry = itemedit_main;
    }
    out.lines += lines;
    ++out.sessions[program];
    RunResult r = data.run(entry, keys);
    std::string why;
    if (r.chained_to() != "HUBMENU" || r.keys_left != 0)
      why = " the run ended with " + std::to_string(r.keys_left) + " keys left, status " +
            std::to_string(r.status);
    why += ledger_problems(data, ledger, &expected, next_before);
    for (int c = 1; c <= customer_count; ++c) {
      out.highest = std::max(out.highest, balance_in_annex(data, c));
      out.lowest = std::min(out.lowest, balance_in_annex(data, c));
    }
    if (why.empty() && (s % 20 == 19 || s == sessions - 1)) {
      why = ageing_problems(data, ledger);
      ++out.ageing_runs;
    }
    if (!why.empty()) {
      out.failure = "seed " + std::to_string(seed) + ", session " + std::to_string(s) + " (" +
                    (program == 'T'   ? "TICKENT"
                     : program == 'R' ? "PAYPOST"
                                      : "ITEMEDIT") +
                    "):" + why + "\nkeys: " + keys + "\nlast screen:\n" + r.screen();
      return out;
    }
  }
  for (int n = item::first_record; n < ledger.next_item_record(); ++n)
    ++out.item_types[item_type_of(ledger.item_bytes(n))];
  return out;
}

// One test per seed, so that ctest runs them side by side.
class LedgerRandom : public ::testing::TestWithParam<unsigned> {};

TEST_P(LedgerRandom, BalancesStayTheSumOfTheItemsAndTheAgeingAgrees) {
  unsigned seed = GetParam();
  int sessions = 60;
  if (const char* s = std::getenv("FUELDESK_LEDGER_SEED")) seed = static_cast<unsigned>(std::atol(s));
  if (const char* n = std::getenv("FUELDESK_LEDGER_SESSIONS")) sessions = std::atoi(n);
  RunSummary r = run_seed(seed, sessions);
  EXPECT_EQ(r.failure, "") << "FUELDESK_LEDGER_SEED=" << seed;
  std::string types;
  for (const auto& [type, n] : r.item_types) types += " " + std::string(1, type) + std::to_string(n);
  std::printf(
      "seed %u: %d lines in %d ticket, %d route and %d edit sessions; items%s; balances %.2f to %.2f; "
      "%d ageing runs\n",
      seed, r.lines, r.sessions['T'], r.sessions['R'], r.sessions['E'], types.c_str(), r.lowest, r.highest,
      r.ageing_runs);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LedgerRandom, ::testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
}  // namespace fd
