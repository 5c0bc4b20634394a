/*
 * Drives the step runner and the prompter with scripted keys and checks the line, the outcome and
 * the screen. Table builds a four-step entry line whose steps also log how the optional one was
 * reached. A script that runs out throws KeysExhausted, which some tests use to look at the screen
 * while a field is still waiting.
 */
#include "common/field_steps.h"

#include <gtest/gtest.h>

#include "common/screen_helpers.h"
#include "testing/machine.h"

namespace fd {
namespace {

enum class Step { name, skip, amount, ok };
using Go = fd::Go<Step>;

struct Line {
  std::string name, amount;
  bool skip_asked = false;  // the middle step is offered only then
  // Log of the skip step: its offer adds the direction of travel, and its up route adds whether
  // the field had been asked.
  std::vector<std::string> passed;
};

// Answers come back as wide as their field, so trailing blanks go before comparing or storing.
std::string used(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A three-field line with a step that is passed over unless asked for, and an OK that
// refuses a "B" amount.
struct Table {
  // Declared ahead of steps because steps keeps references to the context, the prompter and the
  // keys.
  testing::Machine m;
  Prompter prompter{m.ctx};
  HotKeys keys;
  int hot = 0;
  FieldSteps<Line, Step> steps;

  explicit Table(std::string_view script)
      : m(script),
        steps(m.ctx, prompter, keys,
              {{.id = Step::name,
                .prompt = "NAME?",
                .at = Place::line(2),
                .width = 5,
                .take =
                    [](Line& l, const Answer& a) {
                      if (used(a.text) == "KILL") return Go::refuse("NO KILL");
                      l.name = used(a.text);
                      return Go::next();
                    },
                .esc = [](Line&, const Answer&) { return Go::leave(); }},
               {.id = Step::skip,
                .prompt = "SKIP?",
                .at = Place::line(10),
                .width = 2,
                .offer = [](Line& l, Travel t) -> std::optional<std::string> {
                  l.passed.push_back(t == Travel::back ? "back" : "forward");
                  if (!l.skip_asked) return std::nullopt;
                  return "  ";
                },
                .up =
                    [](Line& l, const Answer& a) {
                      // A passed-over step gets an empty Answer, while an asked one carries the
                      // two blanks it offered. That difference tells the cases apart.
                      l.passed.push_back(a.offered.empty() ? "up, passed" : "up, asked");
                      return Go::to(Step::name);
                    }},
               {.id = Step::amount,
                .prompt_for = [](const Line& l) -> std::string_view {
                  return l.name == "P" ? "PAID?" : "AMOUNT?";
                },
                .at = Place::line(20, 1),
                .kind = FieldKind::number,
                .offer = [](Line& l, Travel) -> std::optional<std::string> {
                  // With no width set, the offer decides it: "5.00" gives four cells, and a stored
                  // "7" gives one when the step is reached again.
                  return l.amount.empty() ? "5.00" : l.amount;
                },
                .take =
                    [](Line& l, const Answer& a) {
                      l.amount = a.as_offered() ? "kept" : used(a.text);
                      return Go::next();
                    }},
               {.id = Step::ok,
                .prompt = "OK?",
                .at = Place::fixed(2, 79),
                .offer = [](Line&, Travel) -> std::optional<std::string> { return "Y"; },
                .take =
                    [](Line& l, const Answer& a) {
                      if (a.text[0] == 'N') return Go::leave();
                      // The refusal asks OK again, not the amount, so the user has to go Up to
                      // correct it.
                      if (l.amount == "B") return Go::refuse("BAD AMOUNT");
                      return Go::done();
                    }}}) {
    // The handler captures this, so a Table must stay where it was built.
    keys.set(edit::ctrl('O'), [this] {
      ++hot;
      m.ctx.at(1, 1, "POP");
    });
  }
};

TEST(FieldSteps, WalksTheRowsAndCompletesTheLine) {
  // The keys answer name, amount and OK; the skip step uses none. As a number field, the amount
  // loses its whole "5.00" when 7 is typed.
  Table t("AB{Enter}7{Enter}{Enter}");
  Line l;
  EXPECT_EQ(t.steps.run(l, 6), Outcome::done);
  EXPECT_EQ(l.name, "AB");
  EXPECT_EQ(l.amount, "7");
  // The passed-over step was reached once, forward.
  EXPECT_EQ(l.passed, std::vector<std::string>{"forward"});
  // Columns count from 1 and substr from 0, so column 2 is read at index 1.
  EXPECT_EQ(t.m.row(6).substr(1, 5), "AB   ");
  EXPECT_EQ(t.m.row(7).substr(19, 4), "7   ");  // on the row below the line's
  EXPECT_EQ(t.m.row(2).substr(78, 1), "Y");     // a fixed place
}

TEST(FieldSteps, BackNavigationFollowsTheRoutes) {
  // OK -> Up: the row above (amount); amount -> Up: the skip step, passed over going back
  // by its own route to the name; then forward again through it.
  Table t("A{Enter}{Enter}{Up}{Up}P{Enter}{Enter}{Enter}");
  Line l;
  EXPECT_EQ(t.steps.run(l, 6), Outcome::done);
  EXPECT_EQ(l.name, "P");
  // The amount is reached twice and left alone both times. The second time it offers the stored
  // "kept", which again counts as offered.
  EXPECT_EQ(l.amount, "kept");
  EXPECT_EQ(l.passed, (std::vector<std::string>{"forward", "back", "up, passed", "forward"}));
}

TEST(FieldSteps, AskedStepGoesBackByItsRouteWithTheAnswer) {
  // The skip step now takes keys: Up the first time, then "1" and Enter. It has no take, so the
  // "1" is not stored and the walk goes on.
  Table t("A{Enter}{Up}B{Enter}1{Enter}{Enter}{Enter}");
  Line l;
  l.skip_asked = true;
  EXPECT_EQ(t.steps.run(l, 6), Outcome::done);
  EXPECT_EQ(l.name, "B");
  EXPECT_EQ(l.passed, (std::vector<std::string>{"forward", "up, asked", "forward"}));
}

TEST(FieldSteps, FirstStepGoingBackIsAskedAgain) {
  // Both Up and "@" go back, and with no row above, the name is simply asked again.
  Table t("{Up}@Z{Enter}{Enter}{Enter}");
  Line l;
  EXPECT_EQ(t.steps.run(l, 6), Outcome::done);
  EXPECT_EQ(l.name, "Z");
}

TEST(FieldSteps, RefusalShownInPlaceOfThePromptOnce) {
  Table t("KILL{Enter}");
  Line l;
  EXPECT_THROW(t.steps.run(l, 6), KeysExhausted);  // the script ran out at the name again
  EXPECT_NE(t.m.row(23).find("NO KILL"), std::string::npos);
  // The one beep comes from refuse itself, not from showing the message.
  EXPECT_EQ(t.m.vp.screen.beeps(), 1);

  Table u("KILL{Enter}OK{Enter}{Enter}{Enter}");
  Line k;
  EXPECT_EQ(u.steps.run(k, 6), Outcome::done);
  EXPECT_EQ(k.name, "OK");
  // The last prompt is back in the box, so the refusal did not outlive the field it was shown for.
  EXPECT_NE(u.m.row(23).find("OK?"), std::string::npos);
}

TEST(FieldSteps, TakeRefusingKeepsTheStepAndItsLine) {
  // Amount "B" is refused at OK, Up returns to the amount, which offers "B", and "C" is typed over
  // it.
  Table t("A{Enter}B{Enter}{Enter}{Up}C{Enter}{Enter}");
  Line l;
  EXPECT_EQ(t.steps.run(l, 6), Outcome::done);
  EXPECT_EQ(l.amount, "C");
}

TEST(FieldSteps, EscAndLeaving) {
  struct Case {
    const char* keys;
    Outcome outcome;
  };
  // In the last case the amount has no esc route, so Esc goes to the row above. The skip step is
  // passed over backwards and the name is asked again.
  for (const Case& c : {Case{"{Esc}", Outcome::left},                                   // Esc's own route
                        Case{"A{Enter}{Enter}N{Enter}", Outcome::left},                 // a take leaves
                        Case{"A{Enter}{Esc}Q{Enter}{Enter}{Enter}", Outcome::done}}) {  // Esc as Up
    Table t(c.keys);
    Line l;
    EXPECT_EQ(t.steps.run(l, 6), c.outcome) << c.keys;
  }
}

TEST(FieldSteps, HotKeyRunsAndTheFieldOpensAgainAsItWas) {
  // The field reopens with "AB" and the cursor at its first position, so "C" lands on the "A".
  Table t("AB{Ctrl+O}C{Enter}{Enter}{Enter}");
  Line l;
  EXPECT_EQ(t.steps.run(l, 6), Outcome::done);
  EXPECT_EQ(t.hot, 1);
  EXPECT_EQ(l.name, "CB");  // the text as it was, the field from its start
  EXPECT_EQ(t.m.row(1).substr(0, 3), "POP");
}

TEST(FieldSteps, RunsFromANamedStepAndShowsLabels) {
  Table t("{Enter}");
  Line l;
  // Starting at OK leaves the earlier steps unvisited, so the name stays empty.
  EXPECT_EQ(t.steps.run(l, 6, Step::ok), Outcome::done);
  EXPECT_TRUE(l.name.empty());
  // With no keys the run stops at its first read, after the prompt has been drawn.
  Table paid("");
  Line payment;
  payment.name = "P";
  EXPECT_THROW(paid.steps.run(payment, 6, Step::amount), KeysExhausted);
  EXPECT_NE(paid.m.row(23).find("PAID?"), std::string::npos);  // the prompt follows the line

  testing::Machine m;
  Prompter p(m.ctx);
  HotKeys none;
  // Labels need neither prompts nor answers, so these rows leave out the rest and the form is not
  // run.
  FieldSteps<Line, Step> form(m.ctx, p, none,
                              {{.id = Step::name, .label = "NAME:", .label_at = Place::fixed(3, 4)},
                               {.id = Step::amount, .label = "AMOUNT:", .label_at = Place::fixed(5, 4)}});
  form.show_labels();
  EXPECT_EQ(m.row(3).substr(3, 5), "NAME:");
  EXPECT_EQ(m.row(5).substr(3, 7), "AMOUNT:");
}

TEST(Prompter, KeepsACheckersMessageButNotOverARefusal) {
  // One Enter for each of the three fields asked.
  testing::Machine m("{Enter}{Enter}{Enter}");
  Prompter p(m.ctx);
  HotKeys none;
  p.ask("FIRST", 5, 5, "x", none);
  message_box(m.ctx, "CHECKER SAYS");
  p.keep_message();
  p.ask("SECOND", 5, 5, "x", none);
  EXPECT_NE(m.row(23).find("CHECKER SAYS"), std::string::npos);
  p.refuse("REFUSED");
  // Both are pending here, and the refusal has to win over the kept message.
  p.keep_message();
  p.ask("THIRD", 5, 5, "x", none);
  EXPECT_NE(m.row(23).find("REFUSED"), std::string::npos);
  // Showing the refusal uses it up.
  EXPECT_FALSE(p.refusing());
}

TEST(EditCodes, WentBackAndMovedOn) {
  for (int c : {edit::esc, edit::at_sign, edit::left_out, edit::up}) EXPECT_TRUE(edit::went_back(c)) << c;
  for (int c : {edit::right_out, edit::down, edit::page_up, edit::page_down}) {
    EXPECT_FALSE(edit::went_back(c)) << c;
    EXPECT_TRUE(edit::moved_on(c)) << c;
  }
  // These codes, 99, 98 and 25, lie above page_down, so they count neither as going back nor as
  // moving on.
  for (int c : {edit::enter, edit::question, edit::ctrl('O')})
    EXPECT_FALSE(edit::went_back(c) || edit::moved_on(c));
}

}  // namespace
}  // namespace fd
