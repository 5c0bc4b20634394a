/*
 * Turns a Failure thrown by a step's body into screen messages and a decision: run_step calls the
 * body, handle_failure classifies the number, and the outcome ends the step, runs the body again,
 * or leaves by FatalEnd or PrintingLost. Those two are not Failures, so run_step lets them through
 * to its caller.
 */
#include "common/trap.h"

#include "common/input_line.h"
#include "common/screen_helpers.h"
#include "platform/cp437.h"

namespace fd {

namespace {

[[noreturn]] void fatal(Context& ctx, const std::string& text, int error_number, int error_step) {
  ctx.at(22, 3, text);
  ctx.locate(23, 1);
  ctx.print({std::string("║*** "_cp437), dbl(error_number), " AT LINE ", dbl(error_step), comma,
             " PLEASE RECORD & CALL SUPPORT,Press ENTER", semi});
  // The frame closes at column 80: for failure 53 at step 123 the text ends at column 69, so ten
  // blanks are written from column 70.
  if (ctx.screen_out.column() < 80)
    ctx.print({std::string(static_cast<std::size_t>(80 - ctx.screen_out.column()), ' '), semi});
  ctx.print({std::string("║"_cp437), semi});
  ctx.screen().show_cursor(true);
  ctx.locate(23, 76);
  try {
    line_input(ctx, " ", false);
  } catch (const KeysExhausted&) {
    // A headless run ends the same whether or not the script answered.
  }
  throw FatalEnd{};
}

}  // namespace

TrapAction handle_failure(Context& ctx, int n, int error_step, const std::string& what) {
  ctx.locate(21, 1);
  ctx.normal_colours();
  message_box(ctx);
  // Tested before the file failures, which would otherwise end the program: file_not_found at step
  // 8005 continues, at step 123 it is fatal.
  if (n == failure::file_not_found && error_step > help_step_base) {
    ctx.at(25, 2, "NO HELP");
    return TrapAction::Continue;
  }
  if (failure::is_minor(n)) return TrapAction::Continue;
  if (n == failure::out_of_memory || n == failure::out_of_text_space)
    fatal(ctx, "** PROGRAM / DATA TO BIG:  LINE=" + number_to_text(dbl(error_step)), n, error_step);
  if (failure::is_printer(n)) {
    ctx.beep();
    ctx.at(23, 2, "*** THERE IS A PROBLEM WITH YOUR PRINTER,PLEASE FIX AND PRESS ENTER");
    ctx.screen().show_cursor(true);
    ctx.locate(23, 78);
    try {
      line_input(ctx, " ", false);
    } catch (const KeysExhausted&) {
      // Nobody is there to fix the printer: what it did not take is not printed.
      ctx.p.printer.drop();
      throw PrintingLost{what.empty() ? "printer failure " + std::to_string(n) : what};
    }
    return TrapAction::Retry;
  }
  if (failure::is_file(n)) fatal(ctx, "**** FILE ACCESS ERROR", n, error_step);
  fatal(ctx, "** PROGRAM ERROR", n, error_step);
}

// A retry runs body from its start, so anything it did before the failure is done again; a body
// that can meet a printer fault has to bear that.
void run_step(Context& ctx, int step_number, const std::function<void()>& body) {
  for (;;) {
    try {
      body();
      return;
    } catch (const Failure& f) {
      if (handle_failure(ctx, f.number, step_number, f.what()) == TrapAction::Continue) return;
    }
  }
}

void finish_printing(Context& ctx) {
  step(ctx, [&] {
    ctx.printer_out.flush();
    ctx.p.printer.finish();
  });
}

void send_gathered(Context& ctx, GatherChannel& paper, std::source_location where) {
  if (paper.bytes.empty()) return;
  run_step(ctx, static_cast<int>(where.line()), [&] { ctx.p.printer.write(paper.bytes); });
  // Reached after success or a skipped minor failure; when run_step throws, the bytes stay.
  paper.bytes.clear();
}

void end_with_file_message(Context& ctx, const std::string& text, int error_number, int error_step) {
  ctx.locate(21, 1);
  ctx.normal_colours();
  message_box(ctx);
  fatal(ctx, text, error_number, error_step);
}

}  // namespace fd
