#include <cmath>

#include "common/picture.h"
#include "platform/cp437.h"
#include "poptools/messages.h"
#include "poptools/tools.h"

namespace fd::poptools {

namespace {
constexpr int display_row = 10;
constexpr int display_col = 63;
const std::string standard_picture = "##,###,###.##";

// The picture a value is shown with: `picture`, or the standard one when the value has
// more whole digits than the picture's decimals leave room for; empty when neither holds it.
std::string display_picture(const std::string& picture, double value) {
  if (!std::isfinite(value)) return "";
  for (const std::string& p : {picture, standard_picture})
    if (format_picture(p, {dbl(value)}).front() != '%') return p;
  return "";
}
}  // namespace

void AddingMachine::clear_entry() {
  entry_ = 0;
  divisor_ = 10;
  decimal_ = false;
}

void AddingMachine::show(Context& ctx, double value, const char* tail) {
  ctx.locate(display_row, display_col);
  ctx.print_using(display_picture(picture_, value), {dbl(value), semi});
  ctx.screen_out.write_text(std::string("│"_cp437) + tail);
}

// A result the display cannot hold is refused: nothing goes on the tape, the total stays,
// and the entry is given up.
void AddingMachine::overflow(Context& ctx) {
  ctx.beep();
  ctx.at(display_row, display_col, overflow_display);
  clear_entry();
}

void AddingMachine::add_tape_line(Context& ctx, char symbol, double value) {
  for (std::size_t i = 0; i + 1 < tape_.size(); ++i) tape_[i] = tape_[i + 1];
  tape_.back() = TapeLine{symbol, value};
  for (int row = 1; row <= 7; ++row) {
    const TapeLine& line = tape_[static_cast<std::size_t>(row - 1)];
    ctx.at(row, 62, std::string(1, line.symbol));
    const std::string picture = display_picture(picture_, line.value);
    if ((line.value > -0.01 && line.value < 0.01) || picture.empty()) {
      ctx.at(row, 63, std::string(15, ' '));
    } else {
      ctx.locate(row, 63);
      ctx.print_using(picture, {dbl(line.value), semi});
    }
  }
}

void AddingMachine::digit(Context& ctx, int d) {
  double entry = entry_, divisor = divisor_;
  std::string picture = picture_;
  if (!decimal_) {
    entry = entry * 10 + d;
  } else {
    entry += d / divisor;
    divisor *= 10;
    // Each further decimal digit shows one more place, while the point can move left.
    if (divisor > 1000 && picture.find('.') > 2) {
      picture += '#';
      picture = picture.substr(picture.size() - 13);
      if (picture[0] == ',') picture[0] = '#';
    }
  }
  // The display holds no more whole digits: the key is refused.
  if (display_picture(picture, entry).empty()) return ctx.beep();
  entry_ = entry;
  divisor_ = divisor;
  picture_ = picture;
  show(ctx, entry_, " ");
}

void AddingMachine::operate(Context& ctx, char key) {
  // Worked out on copies: a result the display cannot hold changes nothing.
  double total = total_, entry = entry_;
  char symbol = symbol_;
  switch (key) {
    case '=':
    case 'T':
      symbol = 'T';
      break;
    case 'S':
      symbol = 'S';
      break;
    case 'C':
      entry = 0;
      total = 0;
      symbol = 'C';
      break;
    case 'M':
      entry = memory_;
      break;
    default:
      break;
  }
  const double memory = total;
  bool total_on_tape = false;  // multiplying and dividing show the total they start from
  switch (pending_) {
    case 0:
      total += entry;
      symbol = '+';
      break;
    case 1:
      total_on_tape = true;
      symbol = '*';
      total *= entry;
      break;
    case 2:
      total_on_tape = true;
      symbol = '/';
      total = entry == 0 ? 0 : total / entry;
      break;
    case 3:
      total -= entry;
      symbol = '-';
      break;
    case 4:
      entry = total;
      symbol = 'T';
      break;
    case 6:
      entry = total;
      symbol = 'S';
      break;
    case 5:
      entry = total;
      total = 0;
      symbol = 'T';
      break;
    default:
      break;
  }
  if (display_picture(picture_, total).empty() || display_picture(picture_, entry).empty())
    return overflow(ctx);
  if (total_on_tape) add_tape_line(ctx, 'T', memory);
  memory_ = memory;
  total_ = total;
  entry_ = entry;
  symbol_ = symbol;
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
    if (k.size() != 1) continue;
    char c = k[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    switch (c) {
      case 27:
        return;
      case '=':
      case 'C':
      case 'M':
      case 'T':
      case 'S':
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
