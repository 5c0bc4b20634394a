/*
 * Describes how the records of each ledger file are cut into named fields, for tools that show or
 * export them. Each builder lists fields from the shared constants, with literal offsets for
 * stretches that have none, and ledger_layouts gathers the results. Except for products, a builder
 * hands two kinds to header_then_data_layout, the first for record 1 and the second for every
 * later record. Fields must stay inside the record and not overlap, which the layouts test checks
 * for registered files.
 */
#include "records/layouts_ledger.h"

#include <string>

#include "records/links.h"
#include "records/open_items.h"
#include "records/tables.h"

namespace fd {

namespace {

// One text field spans the whole record, so its bytes can still be shown and the kind is not left
// without fields, which the layouts test refuses.
RecordKind unused_record(int record_length) {
  return {"unused", {text_field("unused", TextField{0, record_length})}};
}

FileLayout open_items_layout() {
  namespace h = item_header;
  // Header and items share one record length, but the header is cut by its own constants. The
  // filler's place is written out here and must follow if the header fields beside it move.
  RecordKind header{"header",
                    {
                        int16_field("next_item", h::next_item),
                        text_field("next_item_filler", TextField{6, 6}),
                        double_field("last_cost_kero", h::last_cost_kero),
                        double_field("last_price_fuel", h::last_price_fuel),
                        single_field("last_cost_fuel", h::last_cost_fuel),
                        single_field("last_cost_diesel", h::last_cost_diesel),
                        single_field("last_price_diesel", h::last_price_diesel),
                        single_field("last_price_kero", h::last_price_kero),
                        single_field("last_in_tank", h::last_in_tank),
                    }};
  RecordKind data{"item",
                  {
                      int16_field("customer_rec", item::customer_rec),
                      text_field("unused_2", item::unused_2),
                      text_field("ticket", item::ticket),
                      text_field("item_date", item::item_date),
                      text_field("item_type", item::item_type),
                      double_field("amount", item::amount),
                      text_field("truck", item::truck),
                      single_field("price_per_gal", item::price_per_gal),
                      single_field("gallons", item::gallons),
                      single_field("state_tax", item::state_tax),
                      single_field("diesel_tax", item::diesel_tax),
                      single_field("cost_per_gal", item::cost_per_gal),
                      single_field("in_tank", item::in_tank),
                      text_field("load_product", item::load_product),
                      text_field("unused_57", item::unused_57),
                  }};
  return header_then_data_layout(aropen_file_name, item::record_length, header, data);
}

FileLayout item_links_layout() {
  RecordKind slots{"links", {}};
  for (int k = 1; k <= item_link::slots; ++k) {
    // Slots count from 1 and lie in two runs of int16s, the second starting at byte 256. Slot 1 is
    // at 0 and slot 2 at 2; slot half + 1 is at 256 and half + 2 at 258. The runs stay apart only
    // while half is at most 128.
    const int offset = k <= item_link::half ? 2 * (k - 1) : 256 + 2 * (k - item_link::half - 1);
    slots.fields.push_back(int16_field("slot_" + std::to_string(k), Int16Field{offset}));
  }
  return header_then_data_layout(arolink_file_name, item_link::record_length,
                                 unused_record(item_link::record_length), slots);
}

FileLayout id_link_layout() {
  // Header and entry cut the 16 bytes alike, 12 + 2 + 2. The int16 at byte 12 is the next free
  // record in record 1 and a customer record in the entries.
  RecordKind header{"header",
                    {text_field("key", id_link::key), int16_field("next_free", id_link::header_next_free),
                     text_field("unused", id_link::unused)}};
  RecordKind entry{"entry",
                   {text_field("key", id_link::key), int16_field("customer_record", id_link::record),
                    text_field("unused", id_link::unused)}};
  return header_then_data_layout(custid_file_name, id_link::record_length, header, entry);
}

// Serves both the name and the address file, whose 32-byte records have the same shape: a 30-byte
// key, then an int16.
FileLayout name_link_layout(const char* file_name) {
  // The address-link rebuild writes the next free record into the header's key as well.
  RecordKind header{
      "header", {text_field("key", name_link::key), int16_field("next_free", name_link::header_next_free)}};
  RecordKind entry{"entry",
                   {text_field("key", name_link::key), int16_field("customer_record", name_link::record)}};
  return header_then_data_layout(file_name, name_link::record_length, header, entry);
}

FileLayout products_layout() {
  namespace p = product;
  // The product_tax values are decimal text, hence number_text_field. The array counts from 0 and
  // the field names from 1: product_tax[0] is product_tax_1.
  RecordKind data{"product",
                  {
                      text_field("product_code", p::product_code),
                      text_field("product_taxable", p::product_taxable),
                      text_field("product_name", p::product_name),
                      number_text_field("product_tax_1", p::product_tax[0]),
                      text_field("unused_30", TextField{30, 2}),
                      number_text_field("product_tax_2", p::product_tax[1]),
                      number_text_field("product_tax_3", p::product_tax[2]),
                      number_text_field("product_tax_4", p::product_tax[3]),
                      text_field("unused_56", TextField{56, 8}),
                  }};
  // No header here: kind_of stays unset, so kind_index gives 0 for record 1 as for the rest.
  return FileLayout{prodtabl_file_name, p::record_length, {data}};
}

// Gap widths are found by subtraction, so each gap runs up to the next field or the record's end.
// The starts 56 and 228 are literals that must match the ends of vendor_name and vendor_last_load;
// otherwise a gap overlaps the field or leaves bytes out.
FileLayout vendors_layout() {
  namespace v = vendor;
  // Only the name and the last load date belong to this system; the rest is shown as
  // the bytes the vendor program keeps there.
  RecordKind data{"vendor",
                  {
                      text_field("other_0", TextField{0, v::vendor_name.offset}),
                      text_field("vendor_name", v::vendor_name),
                      text_field("other_56", TextField{56, v::vendor_last_load.offset - 56}),
                      text_field("vendor_last_load", v::vendor_last_load),
                      text_field("other_228", TextField{228, v::record_length - 228}),
                  }};
  return header_then_data_layout(vendor_file_name, v::record_length, unused_record(v::record_length), data);
}

FileLayout payables_layout() {
  namespace p = payable;
  RecordKind header{"header",
                    {int16_field("next_free", p::header_next_free),
                     text_field("next_free_filler", p::header_next_free_filler)}};
  // Stretches without a constant are placed by hand: bytes 47 to 54, and 57 to 63 at the end.
  RecordKind data{"payable",
                  {
                      int16_field("vendor_rec", p::vendor_rec),
                      int16_field("zero_2", p::zero_2),
                      text_field("ticket", p::ticket),
                      text_field("date", p::date),
                      text_field("type", p::type),
                      double_field("amount", p::amount),
                      int16_field("zero_29", p::zero_29),
                      double_field("zero_31", p::zero_31),
                      double_field("zero_39", p::zero_39),
                      text_field("not_written_47", TextField{47, 8}),
                      int16_field("zero_55", p::zero_55),
                      text_field("unused_57", TextField{57, 7}),
                  }};
  return header_then_data_layout(pyopen_file_name, p::record_length, header, data);
}

FileLayout schedule_layout() {
  namespace o = order;
  // Only the int16 is described; the other bytes of record 1 belong to no field.
  RecordKind header{"header", {int16_field("next_free", o::header_next_free)}};
  RecordKind data{"order",
                  {
                      int16_field("customer_rec", o::customer_rec),
                      text_field("date_taken", o::date_taken),
                      text_field("not_written_10", TextField{10, 1}),
                      text_field("order_text", o::order_text),
                      single_field("price", o::price),
                      text_field("not_written_19", TextField{19, 13}),
                  }};
  return header_then_data_layout(schedule_file_name, o::record_length, header, data);
}

}  // namespace

std::vector<FileLayout> ledger_layouts() {
  // Built anew and returned by value on each call, so code that hands out pointers to layouts must
  // keep its own vector. File names must differ, because find_layout goes by name.
  return {open_items_layout(),
          item_links_layout(),
          id_link_layout(),
          name_link_layout(cusname_file_name),
          name_link_layout(cusaddr_file_name),
          products_layout(),
          vendors_layout(),
          payables_layout(),
          schedule_layout()};
}

}  // namespace fd
