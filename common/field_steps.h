#pragma once
// Entry lines and forms as tables. Each field of a line (or item of a form) is one
// FieldStep row: its named prompt, its place and width, the default it offers (a function
// of the line being keyed), how the answer is taken (stored into the line value, or
// refused with a message shown in place of the prompt), where Up and Esc lead, and its
// field kind. FieldSteps walks the rows through the screen's hot keys and says whether the
// line was completed or left; the line itself is a plain value the caller then posts.
//
//   enum class Step { ticket, amount, ok };
//   struct Line { std::string ticket; float amount = 0; };
//   using Go = fd::Go<Step>;
//   FieldSteps<Line, Step> steps{ctx, prompter, keys, {
//       {.id = Step::ticket, .prompt = ticket_prompt, .at = Place::line(36), .width = 8,
//        .take = [](Line& l, const Answer& a) {
//          if (is_kill_ticket(a.text)) return Go::refuse(kill_ticket);   // asked again
//          l.ticket = a.text;
//          return Go::next();                                          // the next row
//        }},
//       {.id = Step::amount, ..., .up = [](Line&, const Answer&) { return Go::to(Step::ticket); }},
//       {.id = Step::ok, ..., .take = [&](Line& l, const Answer&) { return post(l) ? Go::done() :
//       Go::again(); }}}};
//   Line line;
//   if (steps.run(line, row) == Outcome::done) ...
//
// A new entry program keeps its rows in programs/<NAME>/line_table.cpp (or form.cpp),
// its post(const Line&) in posting.cpp and its named prompts in messages.h.
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/editor.h"

namespace fd {

// What every entry screen does around a field: the prompt in the message box, or a
// refusal shown in its place until the next field is asked.
class Prompter {
 public:
  explicit Prompter(Context& ctx) : ctx_(ctx) {}

  // Beeps now; `why` takes the place of the next prompt.
  void refuse(std::string why);
  bool refusing() const { return !refusal_.empty(); }
  void drop_refusal() { refusal_.clear(); }
  // The next field leaves the message box as it is (a checker's message stays on it);
  // a refusal still takes its place.
  void keep_message() { keep_ = true; }

  // The prompt (or the refusal) in the message box; an empty prompt leaves the box alone.
  void show(std::string_view prompt);
  // The last prompt shown again (after a pop-up covered the box).
  void show_again() const;
  // show, then the field loop at (row, col); a place off the screen is taken as 1.
  FieldResult ask(std::string_view prompt, int row, int col, std::string default_text, const HotKeys& keys,
                  FieldKind kind = FieldKind::text);

 private:
  Context& ctx_;
  std::string refusal_;
  std::string last_;
  bool keep_ = false;
};

// Which way the user is moving through the steps.
enum class Travel { forward, back };

// Where a step leads once answered.
template <class Id>
class Go {
 public:
  enum class Kind {
    next,      // the step's `then`, else the row below (past the last: done)
    to,        // the named step
    previous,  // the row above (the first step is asked again)
    again,     // this step again, its refusal (if any) in place of the prompt
    leave,     // the line is given up
    done,      // the line is complete
  };
  static Go next() { return Go(Kind::next); }
  static Go to(Id id) { return Go(Kind::to, id); }
  static Go previous() { return Go(Kind::previous); }
  static Go again() { return Go(Kind::again); }
  static Go refuse(std::string why) {
    Go g(Kind::again);
    g.why = std::move(why);
    return g;
  }
  static Go leave() { return Go(Kind::leave); }
  static Go done() { return Go(Kind::done); }

  Kind kind = Kind::next;
  Id id{};
  std::string why;

 private:
  explicit Go(Kind k, Id i = Id{}) : kind(k), id(i) {}
};

// A field's place: on the row of the line being keyed (with an offset), or fixed.
struct Place {
  int row = 0;
  int col = 1;
  bool on_line = true;
  static constexpr Place line(int col, int offset = 0) { return {offset, col, true}; }
  static constexpr Place fixed(int row, int col) { return {row, col, false}; }
  int row_for(int line_row) const { return on_line ? line_row + row : row; }
};

// How a field ended, with what it was offered.
struct Answer {
  int code = 0;
  std::string text;     // the edited text (as wide as the field)
  std::string offered;  // the default it was offered
  bool as_offered() const { return text == offered; }
};

template <class Line, class Id>
struct FieldStep {
  using Route = std::function<Go<Id>(Line&, const Answer&)>;

  Id id{};
  std::string_view prompt{};                                  // shown in the message box
  std::function<std::string_view(const Line&)> prompt_for{};  // when it depends on the line
  Place at{};
  std::size_t width = 0;  // without an offer, the field is this many blanks
  FieldKind kind = FieldKind::text;
  // The default, each time the step is reached either way; none: the step is passed over
  // in the direction of travel (forward by `then`, back by `up` with an empty answer).
  std::function<std::optional<std::string>(Line&, Travel)> offer{};
  Route take{};                               // an answer that went on; none: Go::next()
  Route up{};                                 // a going-back key (edit::went_back); none: Go::previous()
  Route esc{};                                // Esc; none: as up
  std::function<Go<Id>(const Line&)> then{};  // where Go::next() leads; none: the row below
  // A form's caption for the field, drawn by show_labels.
  std::string_view label{};
  Place label_at{};
};

enum class Outcome { done, left };

// One runner for every table: a line, a pop-up's fields, a form's items.
template <class Line, class Id>
class FieldSteps {
 public:
  using Step = FieldStep<Line, Id>;

  FieldSteps(Context& ctx, Prompter& prompter, const HotKeys& keys, std::vector<Step> steps)
      : ctx_(ctx), prompter_(prompter), keys_(keys), steps_(std::move(steps)) {}

  const std::vector<Step>& steps() const { return steps_; }
  const Step& step(Id id) const { return steps_[index_of(id)]; }

  // Keys the line on `line_row` from `first` (the first row of the table by default).
  Outcome run(Line& line, int line_row) const { return run(line, line_row, steps_.front().id); }
  Outcome run(Line& line, int line_row, Id first) const {
    std::size_t at = index_of(first);
    Travel travel = Travel::forward;
    for (;;) {
      const Step& s = steps_[at];
      std::optional<std::string> offered =
          s.offer ? s.offer(line, travel) : std::optional<std::string>(std::string(s.width, ' '));
      Go<Id> go = Go<Id>::next();
      if (!offered) {
        go = travel == Travel::back ? back_route(s, line, Answer{}) : Go<Id>::next();
      } else {
        const std::string_view prompt = s.prompt_for ? s.prompt_for(line) : s.prompt;
        FieldResult read = prompter_.ask(prompt, s.at.row_for(line_row), s.at.col, *offered, keys_, s.kind);
        const int code = read.code;
        Answer answer{code, std::move(read.text), *offered};
        if (code == edit::esc && s.esc) {
          go = s.esc(line, answer);
          travel = Travel::back;
        } else if (edit::went_back(code)) {
          go = back_route(s, line, answer);
          travel = Travel::back;
        } else {
          go = s.take ? s.take(line, answer) : Go<Id>::next();
          travel = Travel::forward;
        }
      }
      if (go.kind == Go<Id>::Kind::next && s.then) go = s.then(line);
      switch (go.kind) {
        case Go<Id>::Kind::next:
          if (++at == steps_.size()) return Outcome::done;
          break;
        case Go<Id>::Kind::to:
          at = index_of(go.id);
          break;
        case Go<Id>::Kind::previous:
          if (at > 0) --at;
          break;
        case Go<Id>::Kind::again:
          if (!go.why.empty()) prompter_.refuse(std::move(go.why));
          break;
        case Go<Id>::Kind::leave:
          return Outcome::left;
        case Go<Id>::Kind::done:
          return Outcome::done;
      }
    }
  }

  // Every step's label at its place.
  void show_labels() const {
    for (const Step& s : steps_)
      if (!s.label.empty()) ctx_.at(s.label_at.row, s.label_at.col, s.label);
  }

 private:
  static Go<Id> back_route(const Step& s, Line& line, const Answer& answer) {
    return s.up ? s.up(line, answer) : Go<Id>::previous();
  }
  std::size_t index_of(Id id) const {
    for (std::size_t i = 0; i < steps_.size(); ++i)
      if (steps_[i].id == id) return i;
    throw std::logic_error("a field step names a step its table does not have");
  }

  Context& ctx_;
  Prompter& prompter_;
  const HotKeys& keys_;
  std::vector<Step> steps_;
};

}  // namespace fd
