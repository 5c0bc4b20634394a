#include "programs/DUELIST/due_list.h"

#include <algorithm>
#include <cmath>

#include "records/customer.h"
#include "records/number.h"
#include "records/open_items.h"

namespace fd::duelist {

namespace {

using forecast::Day;

std::string used_text(const std::string& field) {
  std::string t = field.substr(0, field.find("  "));
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.pop_back();
  for (char& c : t)
    if (c == '\0') c = ' ';
  return t;
}

// A record in place; one past the end of the file is empty (read as no items).
std::string_view view_of(const std::string& file, int r, int length) {
  const auto at = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(length);
  if (at >= file.size()) return {};
  return std::string_view(file).substr(at, static_cast<std::size_t>(length));
}

std::string record_of(const std::string& file, int r, int length) {
  const auto at = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(length);
  if (at >= file.size()) return std::string(static_cast<std::size_t>(length), '\0');
  std::string out = file.substr(at, static_cast<std::size_t>(length));
  out.resize(static_cast<std::size_t>(length), '\0');
  return out;
}

// One pass over the customers: their records and delivery items.
struct Customers {
  const Files& files;
  int records = 0;    // whole records in the master
  int next_item = 2;  // items are records 2 .. next_item - 1

  explicit Customers(const Files& f)
      : files(f),
        records(static_cast<int>(f.master.size() / customer::record_length)),
        next_item(static_cast<int>(f.items.size() / item::record_length) + 1) {}

  bool exists(int r) const { return r >= 2 && r <= records; }

  std::string record(int r) const { return record_of(files.master, r, customer::record_length); }

  // A record that holds a customer: a name typed (as the lists take it).
  static bool in_use(const std::string& rec) {
    const auto first = static_cast<unsigned char>(rec[static_cast<std::size_t>(customer::client_name.offset)]);
    return first > ' ' && first < '~';
  }

  static CustomerLine line(int r, const std::string& rec) {
    double k = customer::k_factor.get(rec);
    if (!(k >= 0 && k <= 50)) k = 0;
    return {r, used_text(customer::client_name.get(rec)), used_text(customer::address_1.get(rec)),
            used_text(customer::fuel_type.get(rec)), k, customer::last_delivery.get(rec)};
  }

  static forecast::CustomerFacts facts(const std::string& rec, const CustomerLine& line) {
    forecast::CustomerFacts f;
    f.k_factor = line.k_factor;
    f.tank_size = customer::tank_size.get(rec);
    f.reserve = customer::reserve.get(rec);
    if (f.reserve < 0 || f.reserve > f.tank_size) f.reserve = 0;
    f.delivery_days = customer::delivery_days.get(rec);
    f.last_delivery = forecast::parse_date(line.last_delivery);
    return f;
  }

  // The customer's fuel deliveries (I, T, D, K; a blank type is I), in posting order.
  std::vector<forecast::Delivery> deliveries(int r) const {
    std::vector<forecast::Delivery> out;
    const std::string_view link = view_of(files.links, r, item_link::record_length);
    if (link.size() < static_cast<std::size_t>(item_link::record_length)) return out;
    const ItemLinks links = read_links(link);
    for (int n : listed_items(links, next_item)) {
      // Payments and charges are most of a ledger: their type is looked at in place.
      const std::string_view in_file = view_of(files.items, n, item::record_length);
      const auto stored = static_cast<unsigned char>(in_file[static_cast<std::size_t>(item::item_type.offset)]);
      const char t = stored <= ' ' ? 'I' : static_cast<char>(stored);
      if (t != 'I' && t != 'T' && t != 'D' && t != 'K') continue;
      const std::string it(in_file);
      if (is_deleted(it, r)) continue;
      const std::optional<Day> date = forecast::parse_date(item::item_date.get(it));
      if (!date) continue;
      out.push_back({*date, item::gallons.get(it), item::in_tank.get(it)});
    }
    return out;
  }
};

// An order counts for its customer when it was taken after the last delivery (an order
// of the delivery's own day is what that delivery brought).
bool taken_since(const Order& o, const std::optional<Day>& last_delivery) {
  const std::optional<Day> taken = forecast::parse_date(o.date_taken);
  if (!taken) return false;
  return !last_delivery || *taken > *last_delivery;
}

}  // namespace

DueList make_due_list(const Files& files, const forecast::DegreeDays& days, Day due_by,
                      const std::optional<std::vector<int>>& sort_order) {
  const Customers customers(files);
  DueList out;

  // The open orders of each customer record.
  std::vector<std::vector<const Order*>> orders(static_cast<std::size_t>(customers.records) + 1);
  std::vector<std::optional<Day>> last_delivery(static_cast<std::size_t>(customers.records) + 1);
  for (int r = 2; r <= customers.records; ++r)
    last_delivery[static_cast<std::size_t>(r)] = forecast::parse_date(customer::last_delivery.get(customers.record(r)));
  for (const Order& o : files.orders)
    if (customers.exists(o.customer_rec) && taken_since(o, last_delivery[static_cast<std::size_t>(o.customer_rec)]))
      orders[static_cast<std::size_t>(o.customer_rec)].push_back(&o);

  std::vector<int> chosen;
  std::vector<bool> seen(static_cast<std::size_t>(customers.records) + 1, false);
  if (sort_order) {
    for (int r : *sort_order)
      if (customers.exists(r) && !seen[static_cast<std::size_t>(r)]) {
        seen[static_cast<std::size_t>(r)] = true;
        chosen.push_back(r);
      }
  } else {
    for (int r = 2; r <= customers.records; ++r) chosen.push_back(r);
  }

  std::vector<bool> listed(static_cast<std::size_t>(customers.records) + 1, false);
  const Day horizon = days.today() + std::chrono::days{forecast::horizon_days};
  for (int r : chosen) {
    const std::string rec = customers.record(r);
    if (!Customers::in_use(rec)) continue;
    DueCustomer d;
    d.customer = Customers::line(r, rec);
    const forecast::CustomerFacts facts = Customers::facts(rec, d.customer);
    d.forecast = forecast::forecast(facts, customers.deliveries(r), days);
    if (d.forecast.basis == forecast::Basis::none) {
      ++out.not_forecast;
      continue;
    }
    // Not due within the horizon: listed only when the list reaches past it.
    const bool due = d.forecast.due ? *d.forecast.due <= due_by : due_by > horizon;
    if (!due) continue;
    d.ordered = !orders[static_cast<std::size_t>(r)].empty();
    listed[static_cast<std::size_t>(r)] = true;
    out.due.push_back(std::move(d));
  }
  if (!sort_order)
    std::stable_sort(out.due.begin(), out.due.end(), [&](const DueCustomer& a, const DueCustomer& b) {
      const Day far = horizon + std::chrono::days{1};
      return a.forecast.due.value_or(far) < b.forecast.due.value_or(far);
    });

  for (const DueCustomer& d : out.due) {
    if (!d.ordered) out.to_write.push_back(d.customer.record);
    if (d.forecast.to_order) out.gallons_by_fuel[d.customer.fuel] += *d.forecast.to_order;
  }
  for (const Order& o : files.orders) {
    const auto r = static_cast<std::size_t>(o.customer_rec);
    if (!customers.exists(o.customer_rec) || listed[r]) continue;
    if (sort_order && !seen[r]) continue;  // the sort file chooses the customers
    if (!taken_since(o, last_delivery[r])) continue;
    const std::string rec = customers.record(o.customer_rec);
    CalledIn c{Customers::line(o.customer_rec, rec), o};
    // A quantity ordered is what the truck brings; FILL is known on the day.
    const double gallons = text_to_number(o.order_text);
    if (gallons >= 1) out.gallons_by_fuel[c.customer.fuel] += static_cast<long>(std::floor(gallons));
    out.called_in.push_back(std::move(c));
  }
  return out;
}

std::vector<KCheckLine> k_factor_check(const Files& files, const forecast::DegreeDays& days) {
  const Customers customers(files);
  std::vector<KCheckLine> out;
  for (int r = 2; r <= customers.records; ++r) {
    const std::string rec = customers.record(r);
    if (!Customers::in_use(rec) || Customers::line(r, rec).k_factor <= 0) continue;
    const std::optional<double> implied = forecast::implied_k_factor(customers.deliveries(r), days);
    if (!implied) continue;
    const CustomerLine line = Customers::line(r, rec);
    if (!forecast::k_factor_differs(line.k_factor, *implied)) continue;
    out.push_back({line, *implied, (*implied - line.k_factor) / line.k_factor * 100.0});
  }
  return out;
}

}  // namespace fd::duelist
