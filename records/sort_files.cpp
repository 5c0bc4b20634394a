/*
 * Turns the text of sort, merge control and message files into values and back. Readers load a
 * file whole into an InputFields, whose one position is moved on by value reads and line reads
 * alike, so the order of calls decides what each returns. Sort files pass the cut-short test
 * before an InputFields is made from them, and entries are then taken until the end gives nullopt.
 * Texts are built by functions separate from those that write them.
 */
#include "records/sort_files.h"

#include <climits>
#include <cmath>

#include "platform/failure.h"
#include "records/number.h"

namespace fd {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_line_end(char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

InputFields::InputFields(std::string text) : text_(std::move(text)) {
  if (auto eof = text_.find('\x1a'); eof != std::string::npos) text_.resize(eof);
}

// Looks ahead without moving the position. A comma still to come counts as something left.
bool InputFields::at_end() const {
  std::size_t p = pos_;
  while (p < text_.size() && (is_blank(text_[p]) || is_line_end(text_[p]))) ++p;
  return p >= text_.size();
}

// Blank lines before a value are skipped, and exactly one separator after it is taken, so A,,B
// gives A, an empty text and B. A quoted value keeps its blanks, and a missing closing quote ends
// it at the line end.
std::string InputFields::read_text() {
  if (at_end()) throw Failure(failure::input_past_end, "input past end");
  while (is_blank(text_[pos_]) || is_line_end(text_[pos_])) ++pos_;
  std::string value;
  if (text_[pos_] == '"') {
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"' && !is_line_end(text_[pos_])) value += text_[pos_++];
    if (pos_ < text_.size() && text_[pos_] == '"') ++pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !is_line_end(text_[pos_])) ++pos_;
  } else {
    while (pos_ < text_.size() && text_[pos_] != ',' && !is_line_end(text_[pos_])) value += text_[pos_++];
    while (!value.empty() && is_blank(value.back())) value.pop_back();
  }
  if (pos_ < text_.size()) {
    if (text_[pos_] == ',') {
      ++pos_;
    } else if (text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else {
      ++pos_;  // "\n"
    }
  }
  return value;
}

double InputFields::read_number() {
  return text_to_number(read_text());
}

std::string InputFields::read_line() {
  if (pos_ >= text_.size()) throw Failure(failure::input_past_end, "input past end");
  std::size_t end = pos_;
  while (end < text_.size() && !is_line_end(text_[end])) ++end;
  std::string line = text_.substr(pos_, end - pos_);
  // CR, LF and CR LF each end one line, so an empty line comes back as an empty text.
  pos_ = end;
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return line;
}

// Finds the last character that is neither blank nor line end and asks for a line end after it. An
// empty or all-blank text is not cut.
bool sort_text_cut(std::string_view text) {
  if (auto eof = text.find('\x1a'); eof != std::string_view::npos) text = text.substr(0, eof);
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return last != std::string_view::npos && text.find_first_of("\r\n", last) == std::string_view::npos;
}

std::string sort_file_cut_message(std::string_view name) {
  constexpr std::size_t name_room = 37;  // the rest of the text is 38 characters
  // The end of a long name is kept, so its extension still shows; the message is at most 37 + 38 =
  // 75 characters.
  if (name.size() > name_room) name = name.substr(name.size() - name_room);
  return "*** " + std::string(name) + " IS CUT SHORT - RUN THE SORT AGAIN";
}

NamedSortFile open_named_sort_file(const FileSystem& fs, const std::string& name) {
  NamedSortFile out;
  try {
    out.file = open_sort_file(fs, name + ".SRT");
  } catch (const SortFileCut&) {
    // SortFileCut is itself a Failure, so it must be caught ahead of the general case or it would
    // be reported as not found.
    out.refusal = sort_file_cut_message(name + ".SRT");
    return out;
  } catch (const Failure&) {
    out.file.reset();  // a name no file can have is not found either
  }
  if (!out.file) out.refusal = " " + name + " NOT FOUND";
  return out;
}

std::optional<InputFields> open_sort_file(const FileSystem& fs, std::string_view name) {
  auto text = fs.read_text(name);
  if (!text) return std::nullopt;
  if (sort_text_cut(*text)) throw SortFileCut(std::string(name));
  return InputFields(std::move(*text));
}

// Relies on the comma after the number: read_number stops just past it, leaving read_line the key
// of the same line.
std::optional<int> read_sort_entry(InputFields& file) {
  if (file.at_end()) return std::nullopt;
  const double record = std::nearbyint(file.read_number());
  // The key is ignored, and taken as the rest of its line: a key holding a quote and a
  // comma (a name such as AB "X",Y) would otherwise leave part of itself to be read as
  // the next record number.
  file.read_line();
  // No record has a number beyond an int; the entry is read whole first, so the file
  // stays at the next entry.
  if (!(record >= INT_MIN && record <= INT_MAX))
    throw Failure(failure::bad_record_number, "bad record number in sort file");
  // The negated range test also turns away a NaN, so this conversion is always defined.
  return static_cast<int>(record);
}

std::string sort_entry_line(int record, std::string_view key) {
  return number_to_text(dbl(record)) + " ,\"" + std::string(key) + "\"\r\n";
}

void write_sort_entry(TextOut& file, int record, std::string_view key) {
  file.write(sort_entry_line(record, key));
}

std::string part_file_name(std::string_view name, int pass) {
  std::string digits = number_to_text(dbl(pass));
  // The text of a pass from 0 up starts with a blank, so two characters always exist; names stay
  // distinct for passes 1 to 99.
  digits = digits.substr(digits.size() - 2);
  for (char& c : digits)
    if (c == ' ') c = '0';
  return std::string(name) + ".S" + digits;
}

std::string merge_control_text(std::string_view sort_name, int passes, std::string_view key_fields) {
  std::string text = std::string(sort_name) + "\r\n" + number_to_text(dbl(passes)) + "\r\n";
  if (!key_fields.empty()) text += std::string(key_fields) + "\r\n";
  return text;
}

void write_merge_control(FileSystem& fs, std::string_view sort_name, int passes,
                         std::string_view key_fields) {
  fs.replace_file(merge_control_file_name, merge_control_text(sort_name, passes, key_fields));
}

MessageLines read_messages(const FileSystem& fs) {
  MessageLines lines;
  auto text = fs.read_text(stmess_file_name);
  if (!text) return lines;
  if (auto eof = text->find('\x1a'); eof != std::string::npos) text->resize(eof);
  // Without this return the first read_line would fail on an empty text. Below, a 4-character line
  // becomes 54 wide, and one of 10 or more becomes 60.
  if (text->empty()) return lines;
  InputFields file(std::move(*text));
  for (auto& message : lines)
    for (auto& line : message) line = (file.read_line() + std::string(50, ' ')).substr(0, 60);
  return lines;
}

// Lines go out as they are, without padding: fifteen empty ones give fifteen bare line ends, which
// read_messages returns as lines of fifty spaces.
std::string messages_text(const MessageLines& lines) {
  std::string out;
  for (const auto& message : lines)
    for (const auto& line : message) out += line + "\r\n";
  return out;
}

void write_messages(FileSystem& fs, const MessageLines& lines) {
  fs.replace_file(stmess_file_name, messages_text(lines));
}

}  // namespace fd
