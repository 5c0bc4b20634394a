#pragma once
// The customer screen's form and the customer lists shown over it.
#include <optional>

#include "common/context.h"
#include "records/customer.h"

namespace fd::clntedit {

// The form, rows 1-21 (UTF-8 here, CP437 on the screen).
inline const char* const form_rows[21] = {
    "CUSTOMER                                       ESC=TOP OF FORM /@ BLANK FILL ",
    "╔══════════════════════════════════════════╤═══════════════════════════════════╗",
    "║ 1- CLIENT                                │ 7- PHONE 1         -              ║",
    "║──────────────────────────────────────────┼───────────────────────────────────║",
    "║ 2- ADDRESS                               │ 8- PHONE 2         -              ║",
    "║──────────────────────────────────────────┼─────────────────┬─────────────────║",
    "║ 3- ADDRESS                               │ 9- K FACTR      │10-EXPR          ║",
    "║──────────────────────────────────────────┼─────────────┬───┴─────────────────║",
    "║ 4- CITY                                  │ 5- STATE    │  6- ZIP             ║",
    "║────────────────┬─────────────────────────┴─────────────┼──────────────┬──────║",
    "║ 11- CUST TYPE  │ 12- COMMENTS                          │ 13- TANK SIZE│RESRV ║",
    "║                │                                       │                     ║",
    "║────────────────┴────┬─────────┬────────────────────────┼──────────────┬──────║",
    "║ 14- FURNACE         │ 15-DAYS │ 16- FUEL TYPE          │ 17- TAX STATE│ BILL ║",
    "║                     │         │                        │              │      ║",
    "║──────────────┬──────┴───────┬─┴────────────┬───────────┼─────────────┬┴──────║",
    "║18- LAST DELVR│ 19- G/L ACCT │ 20- LAST PAY │21- BUDGET │ 22-DISCOUNT │23-DAYS║",
    "║     /  /     │              │   /  /       │           │             │       ║",
    "║──────────────┴──────────────┴──────────┬───┴───────────┴─────────────┴───────║",
    "║24 - COMMENTS                           │ 25 - COMMENTS                       ║",
    "║                                        │                                     ║",
};

// The list viewer over rows 2-19: customers in name order (CUSNAME.QZD), in number
// order (the master) or in ID order (CUSTID.QZD), fourteen a page. It reads through the
// customer buffer; the caller keeps what it holds. `on_screen`, when given, is the master
// record of current_record as the form holds it, unsaved changes and all: the lists show
// that customer as the links already file it.
enum class ListMode { names = 2, numbers = 3, ids = 4 };
void list_customers(Context& ctx, CustomerFiles& files, ListMode mode, int next_free,
                    const std::string* on_screen = nullptr);

// The customer listing of the second menu choice, on the screen or the printer.
void customer_listing(Context& ctx);

// Opens the master and annex, asking first when there is no customer file; an empty
// master gets its header. False when the user did not want a new file.
bool open_or_start_customer_file(Context& ctx, std::optional<CustomerFiles>& files);

}  // namespace fd::clntedit
