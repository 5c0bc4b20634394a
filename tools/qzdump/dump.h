#pragma once
// qzdump: the records of a data file, field by field, as a readable listing or as CSV.
//
// Listing: one block per record, a "record N" line (with the record's kind when the
// file has several, and what the record stands for, e.g. its month), then one line per
// field, names aligned.
//
// CSV (UTF-8, RFC 4180 quoting, LF line ends): a header row "record" then the field
// names of the file's data records, then one row per data record. Records of other
// kinds (the header of the customer master, the settings record of the control file,
// the unused 13th record of a degree-day year) have other fields, so they are left out
// of the table; a note on standard error counts them, and the listing shows them.
//
// Values: text as its CP437 bytes in UTF-8, NUL shown as a space, trailing blanks cut;
// a number kept as text as its text (leading blanks kept); int16 and byte as integers;
// singles and doubles as the shortest decimal text that reads back to the same value.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "records/layouts.h"

namespace fd::qzdump {

enum class Format { Listing, Csv };

// The shortest decimal text that reads back as the same float / double.
std::string shortest_text(float value);
std::string shortest_text(double value);

// One field of a record as exported (CSV cell, before quoting).
std::string field_value(const FieldDesc& field, std::string_view record);
// A CSV cell: quoted when it holds a comma, a quote, CR or LF; quotes doubled.
std::string csv_cell(std::string_view value);

// The dump of a file's bytes, which must be whole records. `note` receives what the
// CSV left out (empty when nothing).
std::string dump_records(const FileLayout& layout, std::string_view bytes, Format format, std::string* note);

// The suite's sequential text files (STATETAX.QZD, STMESS.QZD, MRGCON, sort files
// *.SRT and their part files *.S01...) read as their readers read them, one row per
// entry. The listing shows "entry N  value, value"; the CSV has the columns only.
struct TextTable {
  std::vector<std::string> columns;
  std::vector<std::string> labels;  // per row, for the listing
  std::vector<std::vector<std::string>> rows;
  std::size_t listed_from = 0;  // the columns before it are in the label already
  std::string note;             // what a reader would stumble on, for standard error
};
using TextReader = TextTable (*)(std::string_view bytes);
// The reader of a text file by its name (directory ignored, any case); null when the
// name is not one of them.
TextReader find_text_format(std::string_view file_name);
std::string dump_text(const TextTable& table, Format format);

// The command: `qzdump [--csv] FILE`. Returns the exit status: 0 done, 2 for a usage
// error, a missing file, an unknown file name, a file that is not whole records or a
// text file with a number no reader can hold (then nothing is written to `out`).
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fd::qzdump
