#pragma once
// The error trap. A program step is a numbered unit of work; a failure inside it is
// classified by its number: minor failures skip the rest of the step, printer faults
// show the printer dialog and repeat it, a missing help file shows "NO HELP", and
// anything else ends the program with the boxed message naming failure and step.
#include <functional>
#include <source_location>
#include <string>

#include "common/context.h"
#include "platform/failure.h"

namespace fd {

// The program ended after the fatal message (it does not chain back).
struct FatalEnd {};
// A printer fault that no key of a script answers: the run ends with its printing lost
// (exit status 1), saying what was lost.
struct PrintingLost {
  std::string what;
};
// The program ends by starting another in its place.
struct ChainRequest {
  std::string program;
};

// Help-file steps are numbered above this.
inline constexpr int help_step_base = 8000;

enum class TrapAction { Continue, Retry };

// Shows what the failure calls for; returns whether to go on after the step or repeat
// it, or throws FatalEnd after the fatal message has been answered. `what` is the
// failure's own account, for PrintingLost.
TrapAction handle_failure(Context& ctx, int error_number, int error_step, const std::string& what = {});

void run_step(Context& ctx, int step_number, const std::function<void()>& body);

// The end of the run's printing, before the program chains or ends: what is still held
// goes to the printer, and a job the printer did not take shows the printer dialog, after
// which the whole run's printer output is sent again.
void finish_printing(Context& ctx);

// Hands the printer what a run gathered, in one write inside a step of the caller's
// line: a refused piece shows the printer dialog and goes again whole, so the paper
// never holds part of it twice. Gathered output is then cleared.
void send_gathered(Context& ctx, GatherChannel& paper,
                   std::source_location where = std::source_location::current());

// step(ctx, [&]{ ... }): the step is identified by its source line.
template <class F>
void step(Context& ctx, F&& body, std::source_location where = std::source_location::current()) {
  run_step(ctx, static_cast<int>(where.line()), std::function<void()>(std::forward<F>(body)));
}

// Ends the program as a file failure does, with `text` in place of the general file
// message: for a failure the program can put in words (a file it could not replace).
[[noreturn]] void end_with_file_message(Context& ctx, const std::string& text, int error_number, int error_step);

}  // namespace fd
