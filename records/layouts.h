#pragma once
// The layouts of the data files for inspection tools (dumps, exports). Each is built
// from the same field constants the programs use, so a dump shows a record exactly
// as the programs cut it. To describe another file, write its builder in
// layouts.cpp and add it to the list there.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/fields.h"

namespace fd {

struct FieldDesc {
  enum Kind { Text, Int16, Single, Double, Byte, NumberText };
  std::string name;
  Kind kind;
  int offset;
  int width;
};

// Descriptions of the programs' field constants.
FieldDesc text_field(std::string name, TextField f);
// A number kept as decimal text: shown and exported as its text.
FieldDesc number_text_field(std::string name, TextField f);
FieldDesc int16_field(std::string name, Int16Field f);
FieldDesc single_field(std::string name, SingleField f);
FieldDesc double_field(std::string name, DoubleField f);
FieldDesc byte_field(std::string name, ByteField f);

// One way of cutting a record: a header, the data records, an unused record.
struct RecordKind {
  std::string name;
  std::vector<FieldDesc> fields;
};

struct FileLayout {
  FileLayout(std::string name, int length, std::vector<RecordKind> record_kinds)
      : file_name(std::move(name)), record_length(length), kinds(std::move(record_kinds)) {}

  std::string file_name;  // upper-case base name, "CUSTOMER.QZD"
  int record_length = 0;
  std::vector<RecordKind> kinds;
  // Index into `kinds` of record n (1-based); when unset every record is kinds[0].
  std::function<std::size_t(int record)> kind_of;
  // The kind whose fields are the columns of a table export.
  std::size_t data_kind = 0;
  // What a record's number stands for (a month of the degree-day file), when it
  // stands for something; `caption_name` names it as a column.
  std::string caption_name;
  std::function<std::string(int record)> caption;
  // True for a field of record n that holds filler, not a value (the days after a
  // month's last day); dumps show it empty. Unset: every field holds a value.
  std::function<bool(int record, std::size_t field)> filler;

  std::size_t kind_index(int record) const { return kind_of ? kind_of(record) : 0; }
  const RecordKind& kind(int record) const { return kinds.at(kind_index(record)); }
};

// Record 1 is kinds[0] (a header or an unused record), every later record kinds[1].
std::function<std::size_t(int record)> header_then_data();
// A file whose record 1 is `first` and every later record `data`; exports show `data`.
FileLayout header_then_data_layout(std::string name, int length, RecordKind first, RecordKind data);

// Every described file.
const std::vector<FileLayout>& file_layouts();
// The layout of a file by its name: the base name (any directory ignored), compared
// without regard to case. Null when the file is not described.
const FileLayout* find_layout(std::string_view file_name);

}  // namespace fd
