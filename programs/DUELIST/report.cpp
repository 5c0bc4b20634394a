/*
 * Turns a finished due list or K check into lines of text, with heading and body kept apart in a
 * Report. Rows keep the order and the choice they arrive with; only rounding, padding and layout
 * happen here. Headings and rows are padded separately, so a column's width must change in both.
 */
#include "programs/DUELIST/report.h"

#include <cmath>
#include <cstdio>

namespace fd::duelist {

namespace {

// Cuts as well as pads: a text longer than w loses its end, so the columns after it stay in place.
std::string left(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}

// Never cuts: a number wider than w is printed whole and pushes the rest of the line right.
std::string right(std::string s, std::size_t w) {
  return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

// Halves round away from zero: 2.5 gives 3.
std::string whole(double v) {
  return std::to_string(static_cast<long>(std::lround(v)));
}

std::string fixed(double v, const char* format) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// The number printed is the record number less one, so record 3 shows as customer 2.
std::string customer_line(const CustomerLine& c) {
  std::string line = right(std::to_string(c.record - 1), 4) + "  " + left(c.name, 30) + " " + left(c.address, 30) +
                     " " + c.fuel;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

const std::string indent(6, ' ');
const std::string rule(79, '_');

// Pads to 59 so that the stamp starts in column 60.
std::string title(const std::string& text, const std::string& stamp) {
  return left(std::string(20, ' ') + text, 59) + stamp;
}

}  // namespace

Report due_list_report(const DueList& list, const forecast::DegreeDays& days, forecast::Day due_by,
                       const std::string& stamp) {
  Report r;
  r.heading.push_back(title("DELIVERY FORECAST   DUE BY " + forecast::date_text(due_by), stamp));
  // Forecasts from projections alone say so at the top of every page.
  if (days.stale())
    r.heading.push_back("DEGREE DAYS LAST ENTERED " +
                        (days.last_entered() ? forecast::date_text(*days.last_entered()) : std::string("NONE")));
  r.heading.push_back(left("  NO  NAME", 37) + left("ADDRESS", 31) + "FUEL");
  r.heading.push_back(indent + "    K  LAST DEL  DEG DAYS  GAL LEFT  DUE DATE  TO ORDER");
  r.heading.push_back(rule);

  for (const DueCustomer& d : list.due) {
    r.body.push_back(customer_line(d.customer));
    const forecast::Forecast& f = d.forecast;
    // On any other basis the K, degree day and gallons left columns are blanks of the same width,
    // which keeps the due date under its heading. With a K, gallons left below zero print as 0.
    const bool k = f.basis == forecast::Basis::k_factor;
    std::string line = indent + (k ? fixed(d.customer.k_factor, "%5.2f") : std::string(5, ' ')) + "  " +
                       left(d.customer.last_delivery, 8) + "  " +
                       (k ? right(whole(f.degree_days_since), 8) : std::string(8, ' ')) + "  " +
                       (k ? right(whole(std::fmax(f.gallons_left, 0)), 8) : std::string(8, ' ')) + "  ";
    if (f.due)
      line += forecast::date_text(*f.due) + "  " + (f.to_order ? right(std::to_string(*f.to_order), 8) : std::string(8, ' '));
    else
      line += "NOT DUE IN " + std::to_string(forecast::horizon_days) + " DAYS";
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Added after the trim, so it stands two spaces past the last text, even when there is no
    // amount to order.
    if (d.ordered) line += "  ORDERED";
    r.body.push_back(line);
  }

  if (!list.called_in.empty()) {
    r.body.push_back("");
    r.body.push_back("ORDERS CALLED IN");
    for (const CalledIn& c : list.called_in) {
      r.body.push_back(customer_line(c.customer));
      r.body.push_back(indent + "TAKEN " + c.order.date_taken + "  ORDER " + c.order.order_text + "  PRICE " +
                       fixed(c.order.price, "%.3f") + "  LAST DEL " + c.customer.last_delivery);
    }
  }

  r.body.push_back("");
  r.body.push_back("CUSTOMERS DUE " + std::to_string(list.due.size()) + "   ORDERS CALLED IN " +
                   std::to_string(list.called_in.size()) + "   NOT FORECAST " + std::to_string(list.not_forecast));
  // Without fuel totals a single line with 0 still prints.
  if (list.gallons_by_fuel.empty()) r.body.push_back("GALLONS TO ORDER  " + std::string(10, ' ') + right("0", 9));
  for (const auto& [fuel, gallons] : list.gallons_by_fuel)
    r.body.push_back("GALLONS TO ORDER  " + left(fuel.empty() ? "(NO FUEL)" : fuel, 10) +
                     right(std::to_string(gallons), 9));
  return r;
}

Report k_check_report(const std::vector<KCheckLine>& lines, const std::string& stamp) {
  Report r;
  r.heading.push_back(title("K FACTOR CHECK", stamp));
  r.heading.push_back(left("  NO  NAME", 37) + "STORED K    TYPE K  DIFFERENCE");
  r.heading.push_back(rule);
  for (const KCheckLine& k : lines) {
    // The difference carries its sign: a percent of -20 prints as -20%, one of 20 as +20%.
    std::string line = right(std::to_string(k.customer.record - 1), 4) + "  " + left(k.customer.name, 30) + " " +
                       fixed(k.customer.k_factor, "%8.2f") + "  " + fixed(k.implied, "%8.2f") + "  " +
                       right(fixed(k.percent, "%+.0f") + "%", 10);
    r.body.push_back(line);
  }
  r.body.push_back("");
  // The 15 is only text here: no line is tested against it, so it must agree with the rule that
  // chose the lines.
  r.body.push_back(std::to_string(lines.size()) + " CUSTOMERS LISTED: THEIR K IS OFF BY MORE THAN 15%");
  r.body.push_back("THE CUSTOMER FILE IS NOT CHANGED - TYPE THE K ON THE CUSTOMER SCREEN");
  return r;
}

}  // namespace fd::duelist
