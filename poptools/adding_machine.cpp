/*
 * A calculator with a seven-line tape, kept as one shared object. Digits build entry_; an operator
 * key calls operate, which first carries out the operation chosen by the key before and then
 * remembers its own in pending_. So in 6 * 7 = the 6 becomes the total at *, and the product is
 * formed only at =. run resets the total, the pending operation, the entry and the picture, while
 * the tape and memory_ last from one call to the next.
 */
#include "platform/cp437.h"
#include "poptools/tools.h"

namespace fd::poptools {

namespace {
constexpr int display_row = 10;
constexpr int display_col = 63;
}  // namespace

AddingMachine& adding_machine() {
  static AddingMachine machine;
  return machine;
}

void AddingMachine::clear_entry() {
  entry_ = 0;
  divisor_ = 10;
  decimal_ = false;
}

void AddingMachine::show(Context& ctx, double value, const char* tail) {
  ctx.locate(display_row, display_col);
  ctx.print_using(picture_, {dbl(value), semi});
  ctx.screen_out.write_text(std::string("│"_cp437) + tail);
}

// Shifts the tape up, dropping the oldest line, and redraws all seven rows, so tape_ must hold at
// least seven.
void AddingMachine::add_tape_line(Context& ctx, char symbol, double value) {
  for (std::size_t i = 0; i + 1 < tape_.size(); ++i) tape_[i] = tape_[i + 1];
  tape_.back() = TapeLine{symbol, value};
  for (int row = 1; row <= 7; ++row) {
    const TapeLine& line = tape_[static_cast<std::size_t>(row - 1)];
    ctx.at(row, 62, std::string(1, line.symbol));
    // Less than a cent either way leaves the amount blank.
    if (line.value > -0.01 && line.value < 0.01) {
      ctx.at(row, 63, std::string(15, ' '));
    } else {
      ctx.locate(row, 63);
      ctx.print_using(picture_, {dbl(line.value), semi});
    }
  }
}

void AddingMachine::digit(Context& ctx, int d) {
  if (!decimal_) {
    entry_ = entry_ * 10 + d;
  } else {
    entry_ += d / divisor_;
    divisor_ *= 10;
    // Each further decimal digit shows one more place, while the point can move left.
    if (divisor_ > 1000 && picture_.find('.') > 2) {
      // The third decimal takes divisor_ from 1000 to 10000, and ##,###,###.## becomes
      // #,###,###.###, still 13 characters. The next one brings a comma to the front, which turns
      // into #. Growth ends with the point at index 2.
      picture_ += '#';
      picture_ = picture_.substr(picture_.size() - 13);
      if (picture_[0] == ',') picture_[0] = '#';
    }
  }
  show(ctx, entry_, " ");
}

void AddingMachine::operate(Context& ctx, char key) {
  // Keeps the total from before this operation, which the M key enters as a number.
  memory_ = total_;
  switch (pending_) {
    case 0:
      total_ += entry_;
      symbol_ = '+';
      break;
    case 1:
      // Multiplying and dividing put the running total on the tape first, so both operands can be
      // read there.
      add_tape_line(ctx, 'T', total_);
      symbol_ = '*';
      total_ *= entry_;
      break;
    case 2:
      add_tape_line(ctx, 'T', total_);
      symbol_ = '/';
      // Dividing by zero gives 0 instead of infinity.
      total_ = entry_ == 0 ? 0 : total_ / entry_;
      break;
    case 3:
      total_ -= entry_;
      symbol_ = '-';
      break;
    case 4:
      // The key after = puts the total itself on the tape. S works the same way, and T also sets
      // the total back to zero.
      entry_ = total_;
      symbol_ = 'T';
      break;
    case 6:
      entry_ = total_;
      symbol_ = 'S';
      break;
    case 5:
      entry_ = total_;
      total_ = 0;
      symbol_ = 'T';
      break;
    default:
      break;
  }
  switch (key) {
    case '-': pending_ = 3; break;
    case '*': pending_ = 1; break;
    case '/': pending_ = 2; break;
    case '=': pending_ = 4; break;
    case 'T': pending_ = 5; break;
    case 'S': pending_ = 6; break;
    case 'M': pending_ = 7; break;
    default: pending_ = 0; break;
  }
  add_tape_line(ctx, symbol_, entry_);
  show(ctx, total_, "T");
  clear_entry();
}

void AddingMachine::run(Context& ctx, const ToolTexts& texts) {
  picture_ = "##,###,###.##";
  ctx.colour(texts.fg, texts.bg);
  for (int row = 1; row <= 7; ++row) ctx.at(row, 58, texts.text(tool::adder_top, 22));
  for (int n = tool::adder_first_lower; n <= tool::adder_last_lower; ++n)
    ctx.at(8 + n - tool::adder_first_lower, 58, texts.text(n, 22));
  total_ = 0;
  pending_ = 0;
  symbol_ = '+';
  clear_entry();
  for (;;) {
    ctx.screen().set_cursor(display_row, 72);
    ctx.screen().show_cursor(true);
    const std::string k = ctx.keyboard().read_key(true);
    // Only keys named by a single character mean anything here.
    if (k.size() != 1) continue;
    char c = k[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    switch (c) {
      case 27:
        return;
      case '=':
        symbol_ = 'T';
        operate(ctx, c);
        break;
      case 'C':
        entry_ = 0;
        total_ = 0;
        symbol_ = 'C';
        operate(ctx, c);
        break;
      case 'M':
        entry_ = memory_;
        operate(ctx, c);
        break;
      case 'T':
      case 'S':
        symbol_ = c;
        operate(ctx, c);
        break;
      case '*':
      case '/':
      case '-':
      case '+':
      case '\r':
        operate(ctx, c);
        break;
      case '.':
        decimal_ = true;
        break;
      default:
        if (c >= '0' && c <= '9') digit(ctx, c - '0');
        break;  // "," and any other key: nothing
    }
  }
}

}  // namespace fd::poptools
