#pragma once
// The day's delivery list: every customer's forecast from the files read whole, the
// customers due by a date, and the orders already in the schedule.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "records/tables.h"
#include "schedule/forecast.h"

namespace fd::duelist {

// The files the lists read, each whole.
struct Files {
  std::string master;       // CUSTOMER.QZD
  std::string links;        // AROLINK.QZD
  std::string items;        // AROPEN.QZD
  std::string degree_days;  // DEGDAYS.QZD
  std::vector<Order> orders;  // SCHEDULE.QZD
};

struct CustomerLine {
  int record = 0;
  std::string name, address, fuel;  // as stored (text before the first double space)
  double k_factor = 0;
  std::string last_delivery;  // as stored
};

struct DueCustomer {
  CustomerLine customer;
  forecast::Forecast forecast;
  bool ordered = false;  // an order taken since the last delivery is in the schedule
};

struct CalledIn {
  CustomerLine customer;
  Order order;
};

struct DueList {
  std::vector<DueCustomer> due;      // most urgent first, or in the sort file's order
  std::vector<CalledIn> called_in;   // the schedule's orders for customers not in `due`
  int not_forecast = 0;              // customers with no K factor, interval or last delivery
  std::map<std::string, long> gallons_by_fuel;  // to order: the forecast's, and ordered quantities
  std::vector<int> to_write;         // customer records of `due` not yet ordered
};

// `sort_order`: the customer records of a sort file, which then choose and order the
// customers; none: every customer, the most urgent first.
DueList make_due_list(const Files& files, const forecast::DegreeDays& days, forecast::Day due_by,
                      const std::optional<std::vector<int>>& sort_order);

struct KCheckLine {
  CustomerLine customer;
  double implied = 0;
  double percent = 0;  // implied against stored
};
// Customers with a K factor and at least three deliveries whose K differs from what the
// deliveries imply.
std::vector<KCheckLine> k_factor_check(const Files& files, const forecast::DegreeDays& days);

}  // namespace fd::duelist
