#pragma once
// The sequential text files that pass customer orders and statement texts between
// programs: sort files (<name>.SRT and the part files of a multi-pass sort, with the
// hand-over file MRGCON) and the statement messages STMESS.QZD. Lines end in CR LF.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/failure.h"
#include "platform/files.h"

namespace fd {

inline constexpr const char* stmess_file_name = "STMESS.QZD";
// Sort files live in the current directory, whatever the data drive: the sort writes
// them there and every reader looks there. An empty name answer means this one.
inline constexpr const char* default_sort_name = "CUSTOMER";
inline constexpr const char* merge_control_file_name = "MRGCON";

// Reads a text file value by value as the old runtime's input statement did: values
// are separated by commas or line ends, blanks around a value are dropped, and a value
// may be enclosed in double quotes (then it may hold commas; what follows the closing
// quote up to the separator is ignored). A DOS end-of-file mark (byte 26) ends the text.
class InputFields {
 public:
  explicit InputFields(std::string text);
  // Nothing but blanks and line ends is left.
  bool at_end() const;
  // The next value; reading past the end is failure 62.
  std::string read_text();
  double read_number();
  // The rest of the current line, whole; failure 62 at the end of the text.
  std::string read_line();

 private:
  std::string text_;
  std::size_t pos_ = 0;
};

// A sort file opened for reading; nullopt when there is no such file. A file whose last
// line has no line end was cut short by a stopped or failed write: it is refused whole
// (SortFileCut), as a reader walking it would list only part of the customers.
std::optional<InputFields> open_sort_file(const FileSystem& fs, std::string_view name);
struct SortFileCut : Failure {
  explicit SortFileCut(const std::string& name)
      : Failure(failure::input_past_end, "sort file cut short: " + name) {}
};
// What a reader says of such a file; fits the message box whatever the name.
std::string sort_file_cut_message(std::string_view name);
// The sort file a report was told to read (`name` as typed, without ".SRT"): opened, or
// nullopt with what the report says instead in `refusal` (" NAME NOT FOUND", also for a
// name no file can have, or the cut-short message).
struct NamedSortFile {
  std::optional<InputFields> file;
  std::string refusal;
};
NamedSortFile open_named_sort_file(const FileSystem& fs, const std::string& name);
// Whether a sort file's text ends in the middle of a line.
bool sort_text_cut(std::string_view text);
// The customer record number of the next entry (its key is read and ignored), or
// nullopt at the end of the file.
std::optional<int> read_sort_entry(InputFields& file);
// One line: the record number as a plain number (" 17 "), a comma, the key in quotes.
std::string sort_entry_line(int record, std::string_view key);
void write_sort_entry(TextOut& file, int record, std::string_view key);

// Pass k of a multi-pass sort writes <name>.Sxx, xx the last two characters of k's
// plain text with the blank as "0": pass 1 gives .S01, pass 12 .S12.
std::string part_file_name(std::string_view name, int pass);
// The merge control text, and MRGCON replaced whole by it: the sort file name (data
// drive in front, no ".SRT") and the number of passes; then, when the keys do not sort
// as their texts do, a third line with the key fields (records/sort_order.h).
std::string merge_control_text(std::string_view sort_name, int passes, std::string_view key_fields = {});
void write_merge_control(FileSystem& fs, std::string_view sort_name, int passes,
                         std::string_view key_fields = {});

// Five statement messages of three lines: the sales message, then the dunning
// messages for current, 30, 60 and over 90 days.
using MessageLines = std::array<std::array<std::string, 3>, 5>;
// A missing or empty file gives fifteen empty lines; otherwise each line is padded with
// fifty spaces and cut to 60. A file of fewer than fifteen lines is failure 62.
MessageLines read_messages(const FileSystem& fs);
// The fifteen lines as the file holds them, and STMESS.QZD replaced whole by them.
std::string messages_text(const MessageLines& lines);
void write_messages(FileSystem& fs, const MessageLines& lines);

}  // namespace fd
