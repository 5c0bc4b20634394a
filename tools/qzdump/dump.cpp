/*
 * Turns a data file into a readable listing or into CSV. run reads the arguments, finds the file
 * and chooses by its name between a layout of fixed-length records and a reader for a text format.
 * Record files go through dump_records, while text files become a TextTable that dump_text prints;
 * both share csv_row for CSV. The result goes to one stream and the notes about left out or odd
 * data to the other. The return value is 0 for success and 2 for failure.
 */
#include "tools/qzdump/dump.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "records/fields.h"
#include "records/number.h"
#include "records/sort_files.h"
#include "records/tables.h"

namespace fd::qzdump {

namespace {

std::string cut_trailing_blanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The field's bytes as UTF-8; NUL becomes a space.
std::string field_utf8(const FieldDesc& f, std::string_view record) {
  return cp437_to_utf8(record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width)));
}

// Text kinds give an empty string here; field_value handles them before it calls this.
std::string number_value(const FieldDesc& f, std::string_view record) {
  const std::string rec(record);
  switch (f.kind) {
    case FieldDesc::Int16:
      return std::to_string(Int16Field{f.offset}.get(rec));
    case FieldDesc::Byte:
      return std::to_string(ByteField{f.offset}.get(rec));
    case FieldDesc::Double:
      return shortest_text(DoubleField{f.offset}.get(rec));
    case FieldDesc::Single: {
      double v = SingleField{f.offset}.get(rec);
      // MBF exponents 1 and 2 lie below the normal floats; a double shows them exactly.
      float as_float = static_cast<float>(v);
      // A single that fits a float is printed as a float, because the shortest text depends on the
      // type: the single nearest 0.1 prints as 0.1, but widened to a double it would print as
      // 0.10000000149011612.
      return static_cast<double>(as_float) == v ? shortest_text(as_float) : shortest_text(v);
    }
    case FieldDesc::Text:
    case FieldDesc::NumberText:
      break;
  }
  return {};
}

bool is_text(const FieldDesc& f) {
  return f.kind == FieldDesc::Text || f.kind == FieldDesc::NumberText;
}

// The listing's form of a value: a number kept as text shows its stored text in quotes
// (so its justification shows) and the value the programs read from it; an int16 of
// two spaces says so, since programs treat its 8224 as empty.
std::string listing_value(const FieldDesc& f, std::string_view record) {
  if (f.kind == FieldDesc::NumberText) {
    // The number is read from the raw bytes, while the quoted text is their UTF-8 form with the
    // blanks kept. A field holding 12 after two spaces therefore lists as "  12" = 12.
    std::string_view raw =
        record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
    std::string v = "\"";
    v.append(field_utf8(f, record)).append("\" = ").append(shortest_text(text_to_number(raw)));
    return v;
  }
  std::string v = field_value(f, record);
  // Two spaces are the bytes 0x20 0x20, which read as 32 * 256 + 32 = 8224, so v already shows
  // that number when the remark is added.
  if (f.kind == FieldDesc::Int16 && record.substr(static_cast<std::size_t>(f.offset), 2) == "  ")
    v += "  (two spaces)";
  return v;
}

std::string record_heading(const FileLayout& layout, int n) {
  std::string line = "record " + std::to_string(n);
  // The kind is named only where the layout has more than one, as it would tell nothing otherwise.
  if (layout.kinds.size() > 1) line += " (" + layout.kind(n).name + ")";
  if (layout.caption) {
    std::string c = layout.caption(n);
    if (!c.empty()) line += "  " + c;
  }
  return line;
}

// The filler callback is optional, and without it no field counts as filler. The field is given by
// its position in the record kind's list.
bool is_filler(const FileLayout& layout, int n, std::size_t field) {
  return layout.filler && layout.filler(n, field);
}

void list_record(const FileLayout& layout, int n, std::string_view record, std::string& out) {
  const RecordKind& kind = layout.kind(n);
  // The longest field name sets the column where values start: with a longest name of 8, a name of
  // 4 is followed by 8 - 4 + 2 = 6 spaces.
  std::size_t width = 0;
  for (const FieldDesc& f : kind.fields) width = std::max(width, f.name.size());
  out += record_heading(layout, n) + "\n";
  for (std::size_t i = 0; i < kind.fields.size(); ++i) {
    const FieldDesc& f = kind.fields[i];
    std::string value = is_filler(layout, n, i) ? std::string() : listing_value(f, record);
    std::string line = "  " + f.name + std::string(width - f.name.size() + 2, ' ') + value;
    // A filler field has no value, so this cut removes its padding and leaves the name alone on
    // the line.
    out += cut_trailing_blanks(line) + "\n";
  }
}

void csv_row(const std::vector<std::string>& cells, std::string& out) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    out += csv_cell(cells[i]);
  }
  out += '\n';
}

}  // namespace

// Without a precision, to_chars writes the shortest text that reads back as the same value. That
// fits well within 64 characters, so the error code needs no check.
std::string shortest_text(float value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string shortest_text(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// Gives the plain value used for CSV cells. Text loses its trailing blanks but keeps leading ones,
// so right-justified numbers kept as text still show their position.
std::string field_value(const FieldDesc& f, std::string_view record) {
  if (is_text(f)) return cut_trailing_blanks(field_utf8(f, record));
  return number_value(f, record);
}

std::string csv_cell(std::string_view value) {
  // Quotes are added only for a comma, a quote or a line break. Inside them a quote is doubled, so
  // 5" pipe becomes "5"" pipe".
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(value);
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Records count from 1, as in the layout's callbacks. The record length must not be zero, and
// bytes after the last whole record are ignored here; run refuses such a file beforehand. The note
// may be null, and it is cleared first so that a listing leaves it empty.
std::string dump_records(const FileLayout& layout, std::string_view bytes, Format format, std::string* note) {
  const auto length = static_cast<std::size_t>(layout.record_length);
  const int records = static_cast<int>(bytes.size() / length);
  std::string out;
  if (note) note->clear();

  if (format == Format::Listing) {
    // Record n starts at (n - 1) * length: with records of 128 bytes, record 3 starts at byte 256.
    for (int n = 1; n <= records; ++n) list_record(layout, n, bytes.substr((n - 1) * length, length), out);
    return out;
  }

  // A CSV has one row of column names, so it can hold one kind of record; the layout names which.
  // Other kinds are counted for the note.
  const RecordKind& data = layout.kinds.at(layout.data_kind);
  std::vector<std::string> cells = {"record"};
  if (layout.caption) cells.push_back(layout.caption_name);
  for (const FieldDesc& f : data.fields) cells.push_back(f.name);
  csv_row(cells, out);

  // Keyed by kind index, so the note lists the kinds in the layout's order.
  std::map<std::size_t, int> left_out;  // kind index -> records
  for (int n = 1; n <= records; ++n) {
    std::size_t kind = layout.kind_index(n);
    if (kind != layout.data_kind) {
      ++left_out[kind];
      continue;
    }
    std::string_view record = bytes.substr((n - 1) * length, length);
    cells = {std::to_string(n)};
    if (layout.caption) cells.push_back(layout.caption(n));
    // Filler fields become empty cells instead of being skipped, which keeps later cells under
    // their column names.
    for (std::size_t i = 0; i < data.fields.size(); ++i)
      cells.push_back(is_filler(layout, n, i) ? std::string() : field_value(data.fields[i], record));
    csv_row(cells, out);
  }

  if (note && !left_out.empty()) {
    std::string text = "the CSV holds the " + data.name + " records; left out:";
    bool first = true;
    for (const auto& [kind, count] : left_out) {
      text += (first ? " " : ", ") + std::to_string(count) + " " + layout.kinds[kind].name +
              (count == 1 ? " record" : " records");
      first = false;
    }
    *note = text + " (see the listing without --csv)";
  }
  return out;
}

namespace {

// Accepts both slash styles. The result is in upper case, which the comparisons in
// find_text_format and is_sort_file_name rely on.
std::string base_name(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  return upper_case(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The text after a DOS end-of-file mark is not part of the file.
std::string_view before_eof_mark(std::string_view bytes) {
  // Without a mark, find returns npos, the largest size, and min then picks the full length.
  return bytes.substr(0, std::min(bytes.size(), bytes.find('\x1a')));
}

// Whole lines, CR LF or LF ended; a last line without its end counts.
std::vector<std::string> text_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  bytes = before_eof_mark(bytes);
  // Text that ends in a line feed leaves nothing after it, so no extra empty line is added; blank
  // lines in the middle are kept. Empty input gives no lines.
  while (!bytes.empty()) {
    std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(cp437_to_utf8(line));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

std::string number_cell(double value) {
  return shortest_text(value);
}

// Pairs of state code and rate; "DI" holds the diesel tax per gallon. Readers stop at
// their state's entry, and at a code without a rate.
TextTable state_tax_table(std::string_view bytes) {
  TextTable t{{"state", "rate"}, {}, {}, 0, {}};
  InputFields in{std::string(bytes)};
  while (!in.at_end()) {
    std::string code = cp437_to_utf8(in.read_text());
    // The end is tested between the two reads, so a last code with no rate becomes a note and not
    // a row with a made-up number.
    if (in.at_end()) {
      t.note = "state " + code + " has no rate; readers stop there";
      break;
    }
    double rate = in.read_number();
    t.labels.push_back("entry " + std::to_string(t.rows.size() + 1) +
                       (code == "DI" ? " (diesel tax per gallon)" : ""));
    t.rows.push_back({code, number_cell(rate)});
  }
  return t;
}

// A sort file or a part file: the customer record number and the key, one per line.
TextTable sort_table(std::string_view bytes) {
  TextTable t{{"customer_record", "key"}, {}, {}, 0, {}};
  InputFields in{std::string(bytes)};
  while (!in.at_end()) {
    double record = in.read_number();
    if (in.at_end()) {
      t.note = "the last entry has no key";
      break;
    }
    std::string key = cp437_to_utf8(in.read_text());
    const std::string entry = "entry " + std::to_string(t.rows.size() + 1);
    // The range is tested before llround, whose result is unspecified for values that do not fit.
    // Writing the test as a negated "within range" also catches NaN, for which both comparisons
    // are false.
    if (!(std::round(record) >= INT_MIN && std::round(record) <= INT_MAX)) {
      // The reports stop at such an entry (bad record number): shown as read.
      t.labels.push_back(entry + " (no record)");
      t.rows.push_back({number_cell(record), key});
      // The note keeps the first problem found; later bad entries still get their own label.
      if (t.note.empty()) t.note = entry + ": the record number is out of range";
      continue;
    }
    const long long rec = std::llround(record);
    // Customer numbers run one behind record numbers: record 2 is customer 1. The row itself keeps
    // the record number.
    t.labels.push_back(entry + " (customer " + std::to_string(rec - 1) + ")");
    t.rows.push_back({std::to_string(rec), key});
  }
  return t;
}

// MRGCON: the sort file's name (no ".SRT") and the number of passes.
TextTable merge_control_table(std::string_view bytes) {
  TextTable t{{"sort_name", "passes"}, {}, {}, 0, {}};
  std::vector<std::string> lines = text_lines(bytes);
  // An empty file gives a table without rows, and lines[0] below needs at least one line.
  if (lines.empty()) return t;
  if (lines.size() < 2) t.note = "the number of passes is missing";
  t.labels.push_back("entry 1");
  t.rows.push_back({lines[0], lines.size() < 2 ? "" : number_cell(text_to_number(lines[1]))});
  return t;
}

// STMESS.QZD: five messages of three lines each.
TextTable messages_table(std::string_view bytes) {
  static const char* const names[] = {"sales", "current", "30 days", "60 days", "over 90 days"};
  // The 2 is listed_from: the label already tells the message and line, so the listing starts at
  // the third cell, while the CSV holds the three columns.
  TextTable t{{"message", "line", "text"}, {}, {}, 2, {}};
  std::vector<std::string> lines = text_lines(bytes);
  const std::size_t shown = std::min<std::size_t>(lines.size(), 15);
  for (std::size_t i = 0; i < shown; ++i) {
    t.labels.push_back("message " + std::to_string(i / 3 + 1) + " line " + std::to_string(i % 3 + 1) + " (" +
                       names[i / 3] + ")");
    t.rows.push_back({std::to_string(i / 3 + 1), std::to_string(i % 3 + 1), cut_trailing_blanks(lines[i])});
  }
  if (!lines.empty() && lines.size() < 15)
    t.note = std::to_string(lines.size()) + " of the 15 lines; the statement run fails on this file";
  else if (lines.size() > 15)
    t.note = std::to_string(lines.size() - 15) + " lines after the 15th are not read";
  return t;
}

// Expects an upper-case name with something before the dot. A.SRT and A.S01 match, but .SRT and
// A.S1 do not.
bool is_sort_file_name(const std::string& name) {
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string ext = name.substr(dot + 1);
  if (ext == "SRT") return true;
  return ext.size() == 3 && ext[0] == 'S' && std::isdigit(static_cast<unsigned char>(ext[1])) &&
         std::isdigit(static_cast<unsigned char>(ext[2]));
}

const char* const usage = "usage: qzdump [--csv] FILE\n";

std::string known_names() {
  std::string names;
  for (const FileLayout& l : file_layouts()) names += (names.empty() ? "" : ", ") + l.file_name;
  return names + ", " + statetax_file_name + ", " + stmess_file_name + ", " + merge_control_file_name +
         ", sort files *.SRT and their part files *.S01...";
}

// The programs find their files whatever the case of the name; so does the dump.
std::string same_name_in_directory(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path p(path);
  // A bare file name has an empty parent path, which must become "." to be opened as a directory.
  fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string wanted = upper_case(p.filename().string());
  std::error_code ec;
  // The error code forms keep an unreadable directory from throwing: the loop ends and the path
  // comes back unchanged for run to report. If several names differ only in case, the first one
  // the directory yields is taken.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (upper_case(it->path().filename().string()) == wanted) return (dir / it->path().filename()).string();
  return path;
}

}  // namespace

TextReader find_text_format(std::string_view file_name) {
  const std::string name = base_name(file_name);
  if (name == statetax_file_name) return state_tax_table;
  if (name == stmess_file_name) return messages_table;
  if (name == merge_control_file_name) return merge_control_table;
  if (is_sort_file_name(name)) return sort_table;
  return nullptr;
}

// Labels and rows go in pairs by index, so a reader must add one label for each row. The table's
// note is not printed here; run sends it to the error stream.
std::string dump_text(const TextTable& table, Format format) {
  std::string out;
  if (format == Format::Csv) {
    csv_row(table.columns, out);
    for (const auto& row : table.rows) csv_row(row, out);
    return out;
  }
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    // The label is followed by two spaces and then the cells with commas between them, as in
    // "entry 1 (customer 1)  2, SMITH".
    std::string line = table.labels[i] + " ";
    for (std::size_t c = table.listed_from; c < table.rows[i].size(); ++c)
      line += (c > table.listed_from ? ", " : " ") + table.rows[i][c];
    out += cut_trailing_blanks(line) + "\n";
  }
  return out;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Format format = Format::Listing;
  std::string path;
  // Arguments are taken from left to right, so whichever comes first of --help and a wrong option
  // decides the outcome. An empty argument leaves the path empty and ends in the usage text.
  for (const std::string& a : args) {
    if (a == "--csv") {
      format = Format::Csv;
    } else if (a == "--help" || a == "-h") {
      out << usage << "Known files: " << known_names() << "\n";
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      err << "qzdump: unknown option " << a << "\n" << usage;
      return 2;
    } else if (path.empty()) {
      path = a;
    } else {
      err << "qzdump: one file at a time\n" << usage;
      return 2;
    }
  }
  if (path.empty()) {
    err << usage;
    return 2;
  }

  std::error_code ec;
  // The name is tried as typed first, so an exact match wins over one that differs in case. The
  // second test covers the name the directory search returned.
  if (!std::filesystem::exists(path, ec)) path = same_name_in_directory(path);
  if (!std::filesystem::exists(path, ec)) {
    err << "qzdump: " << path << ": no such file\n";
    return 2;
  }
  const FileLayout* layout = find_layout(path);
  // A layout takes precedence over a text format. After the check below exactly one of the two is
  // set, and the rest of the function relies on that.
  const TextReader text_reader = layout ? nullptr : find_text_format(path);
  if (!layout && !text_reader) {
    err << "qzdump: " << path << ": not a known data file; known files: " << known_names() << "\n";
    return 2;
  }
  if (!std::filesystem::is_regular_file(path, ec)) {
    err << "qzdump: " << path << ": not a file\n";
    return 2;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  // The stream is in a failed state here if the file could not be opened. An empty file marks only
  // contents as failed, so it passes and gives a dump without records.
  if (!in && !in.eof()) {
    err << "qzdump: " << path << ": cannot be read\n";
    return 2;
  }
  const std::string bytes = contents.str();

  if (text_reader) {
    TextTable table;
    try {
      // The reader finishes before anything is written, so a failure leaves no half-made output
      // behind.
      table = text_reader(bytes);
    } catch (const Failure& f) {
      // A number of hundreds of digits: the programs' readers fail on it too.
      err << "qzdump: " << path << ": " << f.what() << " (failure " << f.number << "); nothing dumped\n";
      return 2;
    }
    out << dump_text(table, format);
    // Notes go to the error stream, which keeps a redirected CSV free of anything but rows.
    if (!table.note.empty()) err << "qzdump: " << path << ": " << table.note << "\n";
    // Flushing before the test brings out write errors still held back by the buffer, such as a
    // full disk, so they reach the return value.
    out.flush();
    return out ? 0 : 2;
  }

  const auto length = static_cast<std::size_t>(layout->record_length);
  // A partial record stops the dump before any output. With records of 128 bytes, a file of 300
  // bytes is reported as 2 records and 44 bytes.
  if (bytes.size() % length != 0) {
    err << "qzdump: " << path << ": length " << bytes.size() << " bytes is not a whole number of "
        << layout->record_length << "-byte records (" << bytes.size() / length << " records and "
        << bytes.size() % length << " bytes); nothing dumped\n";
    return 2;
  }

  std::string note;
  out << dump_records(*layout, bytes, format, &note);
  if (!note.empty()) err << "qzdump: " << note << "\n";
  out.flush();
  return out ? 0 : 2;
}

}  // namespace fd::qzdump
