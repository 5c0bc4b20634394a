#pragma once
// The output facility: print statements of texts and numbers to a channel (screen,
// printer, or a named output stream), plainly or through a picture.
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/platform.h"
#include "records/number.h"

namespace fd {

struct Tab {
  int column;
};
inline Tab tab(int n) {
  return Tab{n};
}
struct CommaSep {};  // move to the next print zone
struct SemiSep {};   // nothing between items; as the last item: no line end
inline constexpr CommaSep comma{};
inline constexpr SemiSep semi{};

// Items follow each other as with ";"; a trailing `semi` or `comma` leaves the line open.
// A text item refers to its bytes, which are not copied: a braced list of items lives as
// long as the statement it is given to, so a text made on the spot for it is sound. A
// list kept in a variable (PrintList) must hold texts that outlive it.
// (A number is the first alternative: with the view first, GCC 12 leaves the view's
// default constructor unemitted in some units that build aggregates holding views.)
using PrintItem = std::variant<Number, std::string_view, Tab, CommaSep, SemiSep>;
using PrintList = std::vector<PrintItem>;

class Channel {
 public:
  virtual ~Channel() = default;
  int column() const { return column_; }
  int width() const { return width_; }  // 0: no limit
  void set_width(int w) { width_ = w; }

  // Text as it stands, breaking the line where the width is passed.
  void write_text(std::string_view text);
  void line_end();

  // A print statement (and a write_text or line_end of its own) is bracketed by these; a
  // channel that gathers its bytes hands them on whole when the outermost one ends, and
  // drops them when it is abandoned by an exception.
  void begin_statement() { ++depth_; }
  void end_statement() {
    if (--depth_ == 0) statement_done();
  }
  void abandon_statement() {
    if (--depth_ == 0) statement_abandoned();
  }

 protected:
  explicit Channel(int width) : width_(width) {}
  virtual void put_char(char c) = 0;  // at the current column
  // A run of characters that fits the line; channels that gather bytes take it at once.
  virtual void put_text(std::string_view text) {
    for (char c : text) {
      put_char(c);
      ++column_;
    }
    column_ -= static_cast<int>(text.size());
  }
  virtual void put_line_end() = 0;
  virtual void statement_done() {}
  virtual void statement_abandoned() {}
  int column_ = 1;
  int width_;
  int depth_ = 0;
};

// Brackets one statement; an exception before end() abandons it.
class StatementScope {
 public:
  explicit StatementScope(Channel& ch) : ch_(ch) { ch_.begin_statement(); }
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;
  ~StatementScope() {
    if (!ended_) ch_.abandon_statement();
  }
  void end() {
    ended_ = true;
    ch_.end_statement();
  }

 private:
  Channel& ch_;
  bool ended_ = false;
};

class ScreenChannel : public Channel {
 public:
  explicit ScreenChannel(Screen& s) : Channel(80), screen_(s) {}
  void locate(int row, int col);
  int row() const { return row_; }

 private:
  void put_char(char c) override;
  void put_text(std::string_view text) override;
  void put_line_end() override;
  Screen& screen_;
  int row_ = 1;
};

// Each print statement reaches the printer in one write. A write the printer refuses
// takes that statement's bytes with it and puts the column back where the statement
// began, so the trap's repeat of the step prints the same line once, whole.
class PrinterChannel : public Channel {
 public:
  explicit PrinterChannel(Printer& p, int width = 80) : Channel(width), printer_(p) {}

  // Hands on whatever is pending (nothing, between statements).
  void flush();

  // A run that prints many lines gathers its statements into a piece, each statement a
  // part of it, and hands the piece on in one go (send_piece, which ends the gathering).
  // When the printer refuses a part, the run goes back to where the piece began and
  // repeats its work with replay(): the parts already on paper are not sent again, the
  // refused one fails as its lone write would have, and from there each statement is
  // written again; so the paper and the run end as with a write per statement.
  // `tag`, when given, is noted at each part's end: refused_tag() then gives the one of
  // the part refused (a run's step, to report the fault where its lone write would have).
  void gather(const int* tag = nullptr) {
    gathering_ = true;
    tag_ = tag;
  }
  bool gathering() const { return gathering_; }
  std::size_t gathered() const { return piece_.size(); }
  Printer::PartsTaken send_piece();
  int refused_tag() const { return refused_tag_; }
  void replay(std::size_t taken, Failure fault);
  bool replaying() const { return refused_.has_value(); }
  void end_replay() { refused_.reset(); }
  // Where the line stood when the piece began, for the run's return to it.
  void restore_column(int column) { column_ = statement_column_ = column; }

 private:
  void put_char(char c) override;
  void put_text(std::string_view text) override;
  void put_line_end() override;
  void statement_done() override { flush(); }
  void statement_abandoned() override;
  Printer& printer_;
  std::string pending_;
  int statement_column_ = 1;
  bool gathering_ = false;
  std::string piece_;
  std::vector<std::size_t> piece_ends_;
  const int* tag_ = nullptr;
  std::vector<int> piece_tags_;
  int refused_tag_ = 0;
  std::size_t to_skip_ = 0;          // of a replay: parts on paper already
  std::optional<Failure> refused_;  // of a replay: the failure of the part after them
};

// Printer output gathered in memory, for a run that hands the printer large pieces
// (and repeats a refused piece whole) instead of one write per line.
class GatherChannel : public Channel {
 public:
  explicit GatherChannel(int width) : Channel(width) {}
  std::string bytes;

 private:
  void put_char(char c) override { bytes += c; }
  void put_text(std::string_view text) override { bytes += text; }
  void put_line_end() override { bytes += "\r\n"; }
};

// A named output stream: "LPT1:" (printer), "CONS:" (the screen, at the cursor) or a
// disk file (created or overwritten).
class StreamChannel : public Channel {
 public:
  static std::unique_ptr<Channel> open(std::string_view name, Platform& p, ScreenChannel& screen);
};

// The statement run widens the printer to 96 columns so its widest lines are not broken.
inline void set_printer_width(PrinterChannel& printer, int n) { printer.set_width(n); }

// One print statement: a braced list of items at the call, or a list kept by the caller.
void print_items(Channel& ch, std::span<const PrintItem> items);
inline void print_items(Channel& ch, std::initializer_list<PrintItem> items) {
  print_items(ch, std::span<const PrintItem>(items.begin(), items.size()));
}
void print_using(Channel& ch, std::string_view picture, std::span<const PrintItem> items);
inline void print_using(Channel& ch, std::string_view picture, std::initializer_list<PrintItem> items) {
  print_using(ch, picture, std::span<const PrintItem>(items.begin(), items.size()));
}

}  // namespace fd
