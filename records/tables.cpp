/*
 * Loads the product and state-tax tables, works out product taxes, and reads and updates the
 * vendor, payables and schedule files. Record access mostly goes through a DataFile, whose single
 * buffer is filled by read, changed by the field setters and stored by write, so each change
 * starts with a read of its record. The appends find a free record, write the new entry there and
 * only then move the header in record 1 past it. Nothing is kept between calls: each function
 * opens or reads its file anew.
 */
#include "records/tables.h"

#include <algorithm>

#include "platform/failure.h"
#include "records/data_file.h"
#include "records/number.h"
#include "records/sort_files.h"

namespace fd {

std::vector<Product> load_products(FileSystem& fs) {
  std::vector<Product> products;
  // A missing table returns here, before a DataFile is opened on that name.
  if (!fs.exists(prodtabl_file_name)) return products;
  DataFile table(fs, prodtabl_file_name, product::record_length);
  const int last = table.next_record() - 1;
  for (int r = 1; r <= last; ++r) {
    table.read(r);
    const std::string& b = table.buffer();
    Product p{
        product::product_code.get(b), product::product_taxable.get(b), product::product_name.get(b), {}};
    // The columns are read through their own offsets, as they are not evenly spaced: bytes 30-31
    // lie between the first and the second and belong to neither.
    for (std::size_t i = 0; i < 4; ++i) p.tax[i] = product::product_tax[i].get(b);
    products.push_back(std::move(p));
  }
  return products;
}

// Gives an index into this same vector, so it holds only while the vector is unchanged. Codes are
// compared exactly, case included, and of two products with one code the earlier wins.
std::optional<std::size_t> find_product(const std::vector<Product>& products, std::string_view type_letter) {
  for (std::size_t i = 0; i < products.size(); ++i)
    if (products[i].product_code == type_letter) return i;
  return std::nullopt;
}

double product_tax(const Product& p, double gallons, double amount) {
  double sum = 0;
  for (const std::string& column : p.tax) {
    double value = text_to_number(column);
    if (value <= 0) continue;
    // For 100 gallons and an amount of 300, a column worth 0.05 with a "G" adds 5 and one worth
    // 0.02 without it adds 6, 11 together. Only a capital G counts.
    sum += column.find('G') != std::string::npos ? value * gallons : value * amount;
  }
  return sum;
}

StateTax lookup_state_tax(const FileSystem& fs, std::string_view state_code) {
  auto text = fs.read_text(statetax_file_name);
  if (!text) throw Failure(failure::file_not_found, std::string(statetax_file_name) + " not found");
  InputFields file(std::move(*text));
  StateTax result;
  while (!file.at_end()) {
    std::string code = file.read_text();
    if (file.at_end()) break;  // a code without its rate: the scan ends, nothing found
    double rate = file.read_number();
    // Tested before the state's code, so a lookup of "DI" itself fills both rates. Of several "DI"
    // entries the last one before the state's counts. For a state not in the table the whole file
    // is scanned, and a diesel rate may come back without a state rate.
    if (code == "DI") result.diesel_rate = rate;
    if (code == state_code) {
      result.state_rate = rate;
      break;
    }
  }
  return result;
}

std::string read_vendor(FileSystem& fs, int vendor_record) {
  DataFile vendors(fs, vendor_file_name, vendor::record_length);
  vendors.read(vendor_record);
  return vendors.buffer();
}

void record_vendor_load(FileSystem& fs, int vendor_record, std::string_view date) {
  DataFile vendors(fs, vendor_file_name, vendor::record_length);
  // The write stores all 256 bytes, so the record is read first to carry the other 248 through
  // unchanged.
  vendors.read(vendor_record);
  vendor::vendor_last_load.set(vendors.buffer(), date);
  vendors.write(vendor_record);
}

// The bytes a payable or an order does not write keep what the record held (zeros
// for a record past the end of the file).
int append_payable(FileSystem& fs, int vendor_record, std::string_view ticket, std::string_view date,
                   double amount) {
  DataFile payables(fs, pyopen_file_name, payable::record_length);
  // Record 1 is the header, so even an empty file gets its first payable in record 2. The header's
  // own number is not consulted here.
  const int next = std::max(2, payables.next_record());
  payables.read(next);
  // Refers to the DataFile's own buffer, which the later read of record 1 refills, so the
  // payable's fields must be set and written before that.
  std::string& b = payables.buffer();
  payable::vendor_rec.set(b, vendor_record);
  payable::zero_2.set(b, 0);
  payable::ticket.set(b, ticket);
  payable::date.set(b, date);
  payable::type.set(b, "I");
  payable::amount.set(b, amount);
  payable::zero_29.set(b, 0);
  payable::zero_31.set(b, 0);
  payable::zero_39.set(b, 0);
  payable::zero_55.set(b, 0);
  payables.write(next);
  payables.read(1);
  payable::header_next_free.set(payables.buffer(), next + 1);
  payable::header_next_free_filler.set(payables.buffer(), "");
  payables.write(1);
  return next;
}

namespace {

// Leaves the header in the schedule's buffer, so a caller must read its target record before
// setting an order. With a header of 0 and five records in the file, the next order goes to record
// 6.
int next_order_record(DataFile& schedule) {
  schedule.read(1);
  const int next = order::header_next_free.get(schedule.buffer());
  return next < 2 ? std::max(2, schedule.next_record()) : next;
}

void set_order(std::string& b, int customer_record, std::string_view order_text, double price,
               std::string_view date_taken) {
  order::customer_rec.set(b, customer_record);
  order::date_taken.set(b, date_taken);
  // A longer text is cut, not refused: "1000.5" is stored as "1000".
  order::order_text.set(b, order_text.substr(0, 4));
  order::price.set(b, price);
}

}  // namespace

int append_order(FileSystem& fs, int customer_record, std::string_view order_text, double price,
                 std::string_view date_taken) {
  DataFile schedule(fs, schedule_file_name, order::record_length);
  const int next = next_order_record(schedule);
  schedule.read(next);
  set_order(schedule.buffer(), customer_record, order_text, price, date_taken);
  schedule.write(next);
  schedule.read(1);
  order::header_next_free.set(schedule.buffer(), next + 1);
  schedule.write(1);
  return next;
}

int append_orders(FileSystem& fs, const std::vector<int>& customer_records, std::string_view order_text,
                  double price, std::string_view date_taken) {
  // Returns before the file is opened, so an empty list leaves the schedule and its header alone.
  if (customer_records.empty()) return 0;
  DataFile schedule(fs, schedule_file_name, order::record_length);
  const int next = next_order_record(schedule);
  const int count = static_cast<int>(customer_records.size());
  const auto length = static_cast<std::size_t>(order::record_length);
  // The records as they stand (zeros past the end), each order set over its own.
  std::string span(static_cast<std::size_t>(count) * length, '\0');
  const std::uint64_t from = static_cast<std::uint64_t>(next - 1) * length;
  // Guards the unsigned subtraction below, which would wrap if the span began past the end. With
  // next 5 and three orders, from is 128 and the span 96 bytes; a file of 160 bytes supplies the
  // first 32 and the rest stay zero.
  if (from < schedule.length()) {
    const auto held = static_cast<std::size_t>(std::min<std::uint64_t>(schedule.length() - from, span.size()));
    schedule.file().read_at(from, span.data(), held);
  }
  for (int i = 0; i < count; ++i) {
    std::string b = span.substr(static_cast<std::size_t>(i) * length, length);
    set_order(b, customer_records[static_cast<std::size_t>(i)], order_text, price, date_taken);
    span.replace(static_cast<std::size_t>(i) * length, length, b);
  }
  schedule.file().write_at(from, span.data(), span.size());
  schedule.read(1);
  order::header_next_free.set(schedule.buffer(), next + count);
  schedule.write(1);
  return count;
}

std::vector<Order> read_orders(const FileSystem& fs) {
  std::vector<Order> out;
  const std::string bytes = fs.read_text(schedule_file_name).value_or("");
  const auto length = static_cast<std::size_t>(order::record_length);
  // The division drops an incomplete record at the end of the file; a missing file counts as 0
  // records.
  const int held = static_cast<int>(bytes.size() / length);
  if (held < 2) return out;
  const int header = order::header_next_free.get(bytes.substr(0, length));
  // The end is exclusive. With 9 records held, a header of 6 gives records 2-5, while a header of
  // 12, or one below 2, gives 2-9.
  const int end = header < 2 ? held + 1 : std::min(header, held + 1);
  for (int r = 2; r < end; ++r) {
    const std::string b = bytes.substr(static_cast<std::size_t>(r - 1) * length, length);
    out.push_back({r, order::customer_rec.get(b), order::date_taken.get(b), order::order_text.get(b),
                   static_cast<float>(order::price.get(b))});
  }
  return out;
}

}  // namespace fd
