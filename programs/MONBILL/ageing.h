#pragma once
// The statement run's own arithmetic: the age columns of a statement, payments set
// against the oldest money, and the tidying of item texts for the page. Its boundaries
// are not the ageing report's: a charge stays current up to 60 days.
#include <array>
#include <string>
#include <string_view>

#include "common/screen_helpers.h"

namespace fd::monbill {

// age[1] current, age[2] 30-60, age[3] 60-90, age[4] over 90; age[0] unused.
using Ages = std::array<double, 5>;

// The column of a charge `days` old with total t (rounded): a credit that is not a
// payment always goes to over 90.
int age_column(int days, double t);
// A payment (t < 0) taken from over 90 first, then 60-90, then 30-60; what is left
// comes off the current column.
void apply_payment(Ages& age, double t);
// Moves negative columns to the next older one and rounds each to the cent; the dunning
// level is the oldest column holding money, 1 when none does.
int settle_ages(Ages& age);
// What the statement prints as TOTAL DUE: the settled columns' sum, to the cent.
double total_due(const Ages& age);
// To the cent, and never "-0.00": what is left of cents that cancel is no money.
double printed_cents(double amount);

// An item date as the statement prints it: a one-digit month or day gets its zero.
std::string statement_date_form(std::string_view date);
// Bytes a printer or screen must not get as such, as spaces (shared with the ageing run).
using fd::printable;
// The 28-character city up to its last character from "!" to "z", then state and ZIP.
std::string city_line(const std::string& customer_record);

}  // namespace fd::monbill
