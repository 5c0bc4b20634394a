#pragma once
// The smaller shared files: the product table with its extra taxes, the state-tax
// table, the vendors, the open payables that truck loads write and the delivery
// schedule. All of them live in the current directory, never under the data drive.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "records/fields.h"

namespace fd {

inline constexpr const char* prodtabl_file_name = "PRODTABL.QZD";
inline constexpr const char* statetax_file_name = "STATETAX.QZD";
inline constexpr const char* vendor_file_name = "VENDOR.QZD";
inline constexpr const char* pyopen_file_name = "PYOPEN.QZD";
inline constexpr const char* schedule_file_name = "SCHEDULE.QZD";

// PRODTABL.QZD: 64-byte records, no header; every record is one product.
namespace product {
inline constexpr int record_length = 64;
inline constexpr TextField product_code{0, 1};
inline constexpr TextField product_taxable{1, 1};
inline constexpr TextField product_name{2, 20};
inline constexpr std::array<TextField, 4> product_tax = {TextField{22, 8}, TextField{32, 8}, TextField{40, 8},
                                                         TextField{48, 8}};
}  // namespace product

struct Product {
  std::string product_code;        // 1 character: the item type letter
  std::string product_taxable;     // "Y": the state sales tax applies
  std::string product_name;        // 20 characters
  std::array<std::string, 4> tax;  // number texts; with "G" a tax per gallon
};

// Every record of the table, in file order; no file gives no products.
std::vector<Product> load_products(FileSystem& fs);
// The first product whose code is the type letter.
std::optional<std::size_t> find_product(const std::vector<Product>& products, std::string_view type_letter);
// The four tax columns summed: value x gallons for a text holding "G", value x amount
// otherwise; a column of 0 or less counts nothing.
double product_tax(const Product& p, double gallons, double amount);

struct StateTax {
  std::optional<double> state_rate;   // the state's entry, if there was one
  std::optional<double> diesel_rate;  // a "DI" entry read before (or as) the state's
};
// Reads STATETAX.QZD from its start up to the state's entry. A missing file is failure
// 53 (ticket entry shows its own message for it); a value missing at the end stops
// the scan as not found.
StateTax lookup_state_tax(const FileSystem& fs, std::string_view state_code);

// VENDOR.QZD: 256-byte records numbered like customers (vendor n is record n + 1);
// only these two fields belong to this system.
namespace vendor {
inline constexpr int record_length = 256;
inline constexpr TextField vendor_name{26, 30};
inline constexpr TextField vendor_last_load{220, 8};
}  // namespace vendor

// The whole vendor record (zeros past the end of the file).
std::string read_vendor(FileSystem& fs, int vendor_record);
// Sets the date of the last load bought; the rest of the record stays as it is.
void record_vendor_load(FileSystem& fs, int vendor_record, std::string_view date);

// PYOPEN.QZD: 64-byte records; record 1 holds the next free record at bytes 4-5.
namespace payable {
inline constexpr int record_length = 64;
inline constexpr Int16Field vendor_rec{0};
inline constexpr Int16Field zero_2{2};
inline constexpr TextField ticket{4, 8};
inline constexpr TextField date{12, 8};
inline constexpr TextField type{20, 1};
inline constexpr DoubleField amount{21};
inline constexpr Int16Field zero_29{29};
inline constexpr DoubleField zero_31{31};
inline constexpr DoubleField zero_39{39};
inline constexpr Int16Field zero_55{55};
inline constexpr Int16Field header_next_free{4};
inline constexpr TextField header_next_free_filler{6, 6};  // spaces after the int16
}  // namespace payable

// Writes the payable of a truck load at the next free record (from the file length, at
// least 2), then the header; returns the record written.
int append_payable(FileSystem& fs, int vendor_record, std::string_view ticket, std::string_view date,
                   double amount);

// SCHEDULE.QZD: 32-byte records; record 1 holds the next free record at bytes 0-1,
// which is trusted unless it is below 2.
namespace order {
inline constexpr int record_length = 32;
inline constexpr Int16Field customer_rec{0};
inline constexpr TextField date_taken{2, 8};   // MM-DD-YY
inline constexpr TextField order_text{11, 4};  // "FILL" or gallons
inline constexpr SingleField price{15};
inline constexpr Int16Field header_next_free{0};
}  // namespace order

// Appends an order taken today (`date_taken` as MM-DD-YY); returns the record written.
int append_order(FileSystem& fs, int customer_record, std::string_view order_text, double price,
                 std::string_view date_taken);
// Appends one order for each customer record, all taken the same day with the same
// text and price, in one write and one header update; returns how many were written.
int append_orders(FileSystem& fs, const std::vector<int>& customer_records, std::string_view order_text,
                  double price, std::string_view date_taken);

struct Order {
  int record = 0;  // in SCHEDULE.QZD
  int customer_rec = 0;
  std::string date_taken;  // MM-DD-YY
  std::string order_text;  // 4 characters
  float price = 0;
};
// The orders of the file, in file order: records 2 up to the next free one as an append
// finds it (the header's, unless below 2), and no further than the file holds.
std::vector<Order> read_orders(const FileSystem& fs);

}  // namespace fd
