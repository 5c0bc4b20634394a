/*
 * Describes the data files' records as tables of named fields and finds a file's table by its
 * name. The small makers turn a field constant into a description, the builders group those into
 * record kinds and settle which kind a record number has, and file_layouts gathers the results,
 * together with the ledger ones, into a list built on first use. find_layout searches that list,
 * so a layout left out of it cannot be found.
 */
#include "records/layouts.h"

#include "records/links.h"

#include <array>

#include "records/calendar.h"
#include "records/customer.h"
#include "records/degdays.h"
#include "records/layouts_ledger.h"

namespace fd {

// The makers take offset and width from the field constant itself; where the constant has no
// width, it follows from the stored type: 2 bytes for Int16, 4 for Single, 8 for Double, 1 for
// Byte.
FieldDesc text_field(std::string name, TextField f) {
  return {std::move(name), FieldDesc::Text, f.offset, f.width};
}
FieldDesc number_text_field(std::string name, TextField f) {
  return {std::move(name), FieldDesc::NumberText, f.offset, f.width};
}
FieldDesc int16_field(std::string name, Int16Field f) {
  return {std::move(name), FieldDesc::Int16, f.offset, 2};
}
FieldDesc single_field(std::string name, SingleField f) {
  return {std::move(name), FieldDesc::Single, f.offset, 4};
}
FieldDesc double_field(std::string name, DoubleField f) {
  return {std::move(name), FieldDesc::Double, f.offset, 8};
}
FieldDesc byte_field(std::string name, ByteField f) {
  return {std::move(name), FieldDesc::Byte, f.offset, 1};
}

std::function<std::size_t(int)> header_then_data() {
  return [](int record) -> std::size_t { return record == 1 ? 0 : 1; };
}

FileLayout header_then_data_layout(std::string name, int length, RecordKind first, RecordKind data) {
  // The order matters: first must be kinds[0] and data kinds[1], because header_then_data returns
  // those indexes and data_kind points at the second.
  FileLayout l{std::move(name), length, {std::move(first), std::move(data)}};
  l.kind_of = header_then_data();
  l.data_kind = 1;
  return l;
}

namespace {

// A record no program reads, shown as its bytes.
RecordKind unused_record(int record_length) {
  return {"unused", {text_field("unused", TextField{0, record_length})}};
}

FileLayout control_layout() {
  namespace c = control;
  // The bytes of record 1 around the settings are not read by any program; they are
  // shown so that whatever a dealer's file holds there stays visible.
  const int settings_end = c::background.offset + c::background.width;
  // The two unused fields fill the gaps: byte 0 before drive_letter, and the 64 - 6 = 58 bytes
  // from settings_end (4 + 2 = 6) to the record's end.
  RecordKind settings{"settings",
                      {text_field("unused_1", TextField{0, c::drive_letter.offset}),
                       text_field("drive_letter", c::drive_letter), text_field("foreground", c::foreground),
                       text_field("background", c::background),
                       text_field("unused_2", TextField{settings_end, c::record_length - settings_end})}};
  RecordKind letterhead{"letterhead", {text_field("letterhead_line", c::letterhead_line)}};
  FileLayout l{control_file_name, c::record_length, {settings, letterhead, unused_record(c::record_length)}};
  l.kind_of = [](int record) -> std::size_t { return record == 1 ? 0 : record <= 5 ? 1 : 2; };
  l.data_kind = 1;
  return l;
}

FileLayout customer_layout() {
  namespace cu = customer;
  // Just bytes 10-11 are described; the header's other bytes do not appear.
  RecordKind header{"header", {int16_field("next_record", cu::header_next_record)}};
  // The fields cover the 256 bytes without gap or overlap, from furnace_type at 0 to budget_limit
  // at 252-255. Overlaid views such as city_line are left out, since they would show the same
  // bytes twice.
  RecordKind data{"customer",
                  {
                      text_field("furnace_type", cu::furnace_type),
                      text_field("customer_id", cu::customer_id),
                      int16_field("tank_size", cu::tank_size),
                      int16_field("reserve", cu::reserve),
                      text_field("client_name", cu::client_name),
                      text_field("address_1", cu::address_1),
                      text_field("address_2", cu::address_2),
                      text_field("city", cu::city),
                      int16_field("bill_to", cu::bill_to),
                      text_field("state", cu::state),
                      text_field("zip", cu::zip),
                      text_field("phone_2", cu::phone_2),
                      text_field("customer_type", cu::customer_type),
                      text_field("comments", cu::comments),
                      single_field("k_factor", cu::k_factor),
                      text_field("last_delivery", cu::last_delivery),
                      text_field("last_paid", cu::last_paid),
                      int16_field("gl_account", cu::gl_account),
                      text_field("tax_state", cu::tax_state),
                      int16_field("delivery_days", cu::delivery_days),
                      text_field("fuel_type", cu::fuel_type),
                      single_field("budget_limit", cu::budget_limit),
                  }};
  return header_then_data_layout(customer_file_name, cu::record_length, header, data);
}

FileLayout annex_layout() {
  namespace a = annex;
  // open_balance and discount_days hold their numbers as text, age_amount is a 4-byte single at
  // the odd offset 85; together with unused the fields fill all 128 bytes.
  RecordKind data{"annex",
                  {
                      number_text_field("open_balance", a::open_balance),
                      text_field("comments_2", a::comments_2),
                      text_field("comments_3", a::comments_3),
                      text_field("discount_terms", a::discount_terms),
                      number_text_field("discount_days", a::discount_days),
                      text_field("contract_expiry", a::contract_expiry),
                      text_field("age_class", a::age_class),
                      single_field("age_amount", a::age_amount),
                      text_field("unused", a::unused),
                  }};
  return header_then_data_layout(annex_file_name, a::record_length, unused_record(a::record_length), data);
}

// Each year takes 13 records from January 1980 on; the 13th is never used.
struct MonthOfRecord {
  int month;  // 1-12, 13 for the unused record
  int year;   // four digits
};
// Undoes degdays::record_of. Record 261 gives 1300, so month 1 and year 1900 + 100 = 2000; record
// 13 gives 1052, remainder 12, so month 13 of 1980.
MonthOfRecord month_of_record(int record) {
  int n = record + 1040 - 1;  // 13 * YY + (MM - 1)
  return {n % 13 + 1, 1900 + n / 13};
}

FileLayout degdays_layout() {
  RecordKind month{"month", {}};
  for (int day = 1; day <= 31; ++day)  // byte d holds day d
    month.fields.push_back(byte_field("day_" + std::to_string(day), ByteField{day - 1}));
  month.fields.push_back(text_field("filler", TextField{31, degdays::record_length - 31}));
  FileLayout l{degdays_file_name, degdays::record_length, {month, unused_record(degdays::record_length)}};
  l.kind_of = [](int record) -> std::size_t { return month_of_record(record).month == 13 ? 1 : 0; };
  // Days past the month's end and the byte after day 31 are filler.
  l.filler = [](int record, std::size_t field) {
    // Field index i is day i + 1, so in a 28-day February index 28, day 29, is the first filler.
    // The month test must come first: it keeps month 13 out of the length lookup.
    const MonthOfRecord m = month_of_record(record);
    return m.month <= 12 && static_cast<int>(field) >= month_lengths[static_cast<std::size_t>(m.month - 1)];
  };
  l.caption_name = "month";
  l.caption = [](int record) {
    static const std::array<const char*, 12> names = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
    MonthOfRecord m = month_of_record(record);
    // Returns before the lookup, as names has no entry for month 13; record 13 reads "after
    // December 1980".
    if (m.month == 13) return "after December " + std::to_string(m.year);
    return std::string(names[m.month - 1]) + " " + std::to_string(m.year);
  };
  return l;
}

// CALENDAR.PAD: the calendar's note lines, 28-byte text records, no header.
FileLayout calendar_notes_layout() {
  // With kind_of unset, kind_index gives 0 for each record, so record 1 is a note like the others.
  return FileLayout{"CALENDAR.PAD", 28, {{"note", {text_field("note", TextField{0, 28})}}}};
}

// TOOL.exe: the desk tools' texts, 32-byte records; record 1 holds the menu colours as
// two two-character numbers.
FileLayout tool_texts_layout() {
  RecordKind colours{"colours",
                     {number_text_field("foreground", TextField{0, 2}), number_text_field("background", TextField{2, 2}),
                      text_field("unused", TextField{4, 28})}};
  RecordKind text{"text", {text_field("text", TextField{0, 32})}};
  return header_then_data_layout("TOOL.exe", 32, colours, text);
}

// 1NAME.TMP ... 9NAME.TMP: the name-link rebuild's work files, entries laid out like a
// link entry from record 1 on, no header.
FileLayout name_work_file_layout(int k) {
  return FileLayout{std::to_string(k) + "NAME.TMP", name_link::record_length,
                    {{"entry", {text_field("key", name_link::key), int16_field("record", name_link::record)}}}};
}

}  // namespace

// The static list is built once, on the first call, and is const afterwards, so references and
// pointers into it stay valid for later callers.
const std::vector<FileLayout>& file_layouts() {
  // One builder per file; a new file is described by adding its builder here.
  static const std::vector<FileLayout> layouts = [] {
    std::vector<FileLayout> all = {
        control_layout(), customer_layout(), annex_layout(), degdays_layout(), calendar_notes_layout(),
    };
    // The temporary vector lives until the loop ends, so its elements can be moved out.
    for (FileLayout& l : ledger_layouts()) all.push_back(std::move(l));
    all.push_back(tool_texts_layout());
    for (int k = 1; k <= 9; ++k) all.push_back(name_work_file_layout(k));
    return all;
  }();
  return layouts;
}

const FileLayout* find_layout(std::string_view file_name) {
  // Either kind of slash ends the directory part; a drive prefix without a slash, as in
  // C:CUSTOMER.QZD, stays part of the name.
  std::size_t slash = file_name.find_last_of("/\\");
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  for (const FileLayout& l : file_layouts()) {
    // Comparing lengths first keeps index i inside both names below.
    if (l.file_name.size() != file_name.size()) continue;
    bool same = true;
    // Both sides are folded, since the list also holds mixed-case names such as TOOL.exe.
    for (std::size_t i = 0; same && i < file_name.size(); ++i)
      same = upper_case(file_name[i]) == upper_case(l.file_name[i]);
    if (same) return &l;
  }
  return nullptr;
}

}  // namespace fd
