/*
 * Lays out print items as runs of text and line ends for the screen, the printer, the console
 * stream or a disk file. print_items and print_using open a StatementScope and pass their text to
 * Channel::write_text, which wraps at the width and calls the channel's own put functions. Nested
 * scopes share one depth count, so a printer statement goes out when the outermost scope ends.
 * Spacing, wrapping and the printer's return after a refused write all work from the column.
 */
#include "common/output.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/picture.h"
#include "platform/cp437.h"
#include "platform/failure.h"

namespace fd {

// Wraps before a character that would pass the width, not after the last one that fits: 80
// characters at width 80 leave column 81 and no line end, so a following line_end() gives one
// break, not two.
void Channel::write_text(std::string_view text) {
  StatementScope statement(*this);
  while (!text.empty()) {
    if (width_ > 0 && column_ > width_) line_end();
    std::size_t n = text.size();
    if (width_ > 0) n = std::min(n, static_cast<std::size_t>(width_ - column_ + 1));
    put_text(text.substr(0, n));
    column_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
  statement.end();
}

void Channel::line_end() {
  StatementScope statement(*this);
  put_line_end();
  // Set before end(), because the flush that end() may start takes column_ as the start of the
  // next statement.
  column_ = 1;
  statement.end();
}

void ScreenChannel::locate(int row, int col) {
  row_ = row;
  column_ = col;
  screen_.set_cursor(row, col);
}

void ScreenChannel::put_char(char c) {
  screen_.put(row_, column_, static_cast<std::uint8_t>(c));
  screen_.set_cursor(row_, column_ + 1 > screen_cols ? screen_cols : column_ + 1);
}

void ScreenChannel::put_text(std::string_view text) {
  if (text.empty()) return;
  screen_.put_text(row_, column_, text);
  const long end = column_ + static_cast<long>(text.size());
  screen_.set_cursor(row_, end > screen_cols ? screen_cols : static_cast<int>(end));
}

void ScreenChannel::put_line_end() {
  // Row 25 is reached only by positioning and never scrolls.
  if (row_ == 24)
    screen_.scroll_up();
  else if (row_ < 24)
    ++row_;
  screen_.set_cursor(row_, 1);
}

void PrinterChannel::statement_abandoned() {
  pending_.clear();
  column_ = statement_column_;
}

// Settles one finished statement, in this order: a replay drops parts already printed, then fails
// once with the stored failure; gathering appends a part; otherwise the bytes are written. An
// empty statement returns first and counts as no part, in gathering and replay alike, so the skip
// count stays in step with piece_ends_.
void PrinterChannel::flush() {
  if (pending_.empty()) return;
  if (refused_ && to_skip_ > 0) {
    --to_skip_;
    pending_.clear();
    statement_column_ = column_;
    return;
  }
  if (refused_) {
    pending_.clear();
    column_ = statement_column_;
    Failure f = std::move(*refused_);
    // Cleared before the throw, so the repeated statement is written instead of failing again.
    refused_.reset();
    throw f;
  }
  if (gathering_) {
    piece_ += pending_;
    piece_ends_.push_back(piece_.size());
    if (tag_) piece_tags_.push_back(*tag_);
    pending_.clear();
    statement_column_ = column_;
    return;
  }
  std::string bytes;
  bytes.swap(pending_);
  const int start = statement_column_;
  statement_column_ = column_;
  try {
    printer_.write(bytes);
  } catch (...) {
    column_ = start;
    statement_column_ = start;
    throw;
  }
}

Printer::PartsTaken PrinterChannel::send_piece() {
  gathering_ = false;
  Printer::PartsTaken taken;
  if (!piece_ends_.empty()) taken = printer_.write_parts(piece_, piece_ends_);
  // taken.parts is also the index of the refused part: with 2 parts taken, the tag is
  // piece_tags_[2]. It must be read before the tags are cleared.
  refused_tag_ = taken.fault && taken.parts < piece_tags_.size() ? piece_tags_[taken.parts] : 0;
  piece_.clear();
  piece_ends_.clear();
  piece_tags_.clear();
  tag_ = nullptr;
  return taken;
}

void PrinterChannel::replay(std::size_t taken, Failure fault) {
  to_skip_ = taken;
  refused_ = std::move(fault);
}

void PrinterChannel::put_char(char c) {
  // column_ moves only after the put, so with nothing pending it still holds the column where the
  // statement starts.
  if (pending_.empty()) statement_column_ = column_;
  pending_ += c;
}
void PrinterChannel::put_text(std::string_view text) {
  if (pending_.empty()) statement_column_ = column_;
  pending_ += text;
}
void PrinterChannel::put_line_end() {
  if (pending_.empty()) statement_column_ = column_;
  pending_ += "\r\n";
}

namespace {

// "CONS:" writes at the cursor without positioning, but through the screen's rules.
class ConsoleStream : public Channel {
 public:
  explicit ConsoleStream(ScreenChannel& s) : Channel(0), screen_(s) {}

 private:
  void put_char(char c) override { screen_.write_text(std::string_view(&c, 1)); }
  void put_line_end() override { screen_.line_end(); }
  ScreenChannel& screen_;
};

class FileStream : public Channel {
 public:
  explicit FileStream(std::unique_ptr<TextOut> out) : Channel(0), out_(std::move(out)) {}
  ~FileStream() override {
    try {
      flush();
      out_->close();
    } catch (...) {
    }
  }

 private:
  void put_char(char c) override {
    pending_ += c;
    if (pending_.size() >= 4096) flush();
  }
  void put_line_end() override {
    pending_ += "\r\n";
    flush();
  }
  void flush() {
    if (!pending_.empty()) out_->write(pending_);
    pending_.clear();
  }
  std::unique_ptr<TextOut> out_;
  std::string pending_;
};

bool is_device(std::string_view name, std::string_view device) {
  if (name.size() != device.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (upper_case(name[i]) != device[i]) return false;
  return true;
}

void write_plain_number(Channel& ch, Number n) {
  std::string t = number_to_text(n) + " ";
  // The trailing blank counts: at column 76 of 80, " 1234 " needs columns 76 to 81 and moves to a
  // new line. At column 1 a break would only leave an empty line.
  if (ch.width() > 0 && ch.column() > 1 && ch.column() + static_cast<int>(t.size()) - 1 > ch.width())
    ch.line_end();
  ch.write_text(t);
}

// `n` spaces, written from one run of them.
void write_spaces(Channel& ch, int n) {
  static const std::string run(256, ' ');
  for (; n > 0; n -= static_cast<int>(run.size()))
    ch.write_text(std::string_view(run).substr(0, static_cast<std::size_t>(std::min<int>(n, run.size()))));
}

void move_to_next_zone(Channel& ch) {
  if (ch.column() >= 71) {
    ch.line_end();
    return;
  }
  // Zones start at 1, 15, 29, 43, 57 and 71. Column 41 gives 40 / 14 = 2, so 43; a column already
  // on a zone start moves a full zone on.
  int next = ((ch.column() - 1) / 14 + 1) * 14 + 1;
  write_spaces(ch, next - ch.column());
}

void move_to_tab(Channel& ch, int n) {
  if (n < 1) n = 1;
  if (ch.column() > n) {
    ch.line_end();
    write_spaces(ch, n - 1);
  } else if (ch.column() < n) {
    write_spaces(ch, n - ch.column());
  }
}

// The formatted text of one statement, built in room kept from the last (a statement
// never formats inside another).
std::string& scratch_line() {
  static std::string line;
  return line;
}

bool leaves_line_open(std::span<const PrintItem> items) {
  return !items.empty() &&
         (std::holds_alternative<SemiSep>(items.back()) || std::holds_alternative<CommaSep>(items.back()));
}

}  // namespace

// The "CONS:" stream keeps a reference to `screen`, which must outlive it. "CONS" without its
// colon is opened as a disk file, while LPT1 works either way.
std::unique_ptr<Channel> StreamChannel::open(std::string_view name, Platform& p, ScreenChannel& screen) {
  if (is_device(name, "LPT1:") || is_device(name, "LPT1")) return std::make_unique<PrinterChannel>(p.printer);
  if (is_device(name, "CONS:")) return std::make_unique<ConsoleStream>(screen);
  return std::make_unique<FileStream>(p.files.open_text_out(name));
}

void print_items(Channel& ch, std::span<const PrintItem> items) {
  StatementScope statement(ch);
  for (const PrintItem& item : items) {
    if (auto* s = std::get_if<std::string_view>(&item))
      ch.write_text(*s);
    else if (auto* n = std::get_if<Number>(&item))
      write_plain_number(ch, *n);
    else if (auto* t = std::get_if<Tab>(&item))
      move_to_tab(ch, t->column);
    else if (std::holds_alternative<CommaSep>(item))
      move_to_next_zone(ch);
  }
  if (!leaves_line_open(items)) ch.line_end();
  statement.end();
}

void print_using(Channel& ch, std::string_view picture, std::span<const PrintItem> items) {
  // A statement's values sit on the stack; only a very long list takes room of its own.
  constexpr std::size_t on_stack = 16;
  std::array<PrintRef, on_stack> few;
  std::vector<PrintRef> many;
  if (items.size() > on_stack) many.resize(items.size());
  PrintRef* values = items.size() > on_stack ? many.data() : few.data();
  std::size_t count = 0;
  for (const PrintItem& item : items) {
    if (auto* s = std::get_if<std::string_view>(&item))
      values[count++] = *s;
    else if (auto* n = std::get_if<Number>(&item))
      values[count++] = *n;
    else if (std::holds_alternative<Tab>(item))
      throw Failure(failure::invalid_argument, "tab in a formatted print");
  }
  // Opened after the tab check, and the whole text is formatted before write_text, so a value that
  // does not suit the picture fails with nothing handed to the channel.
  StatementScope statement(ch);
  std::string& text = scratch_line();
  text.clear();
  append_picture(text, picture, std::span<const PrintRef>(values, count));
  ch.write_text(text);
  if (!leaves_line_open(items)) ch.line_end();
  statement.end();
}

}  // namespace fd
