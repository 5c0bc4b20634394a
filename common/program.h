#pragma once
// The skeleton every program follows (programs/HEATLOG/heatlog.cpp is the example to copy):
//
//   struct Heatlog {                    // the dialogue: the context, its files, its state
//     explicit Heatlog(Context& ctx);   // opens the files; runs inside the start-up step
//     void run();                       // reads top-down like the screens; ends by chaining
//   };
//   void heatlog_main(Context& ctx) { run_dialogue<Heatlog>(ctx, {.own_name = "HEATLOG", .writes_data =
//   true}); }
//
// Start-up (own name, control record, frame, the dialogue's files) is one step under the
// error trap; a failure there ends the program with the trap's message. run() ends by
// exit_to_menu or chain_to, which close every file and hand the chain to main.
// A program that writes the data files says so in its start-up description; it takes the
// data directory's lock at start-up (common/data_lock.h) and keeps it until it ends. An
// entry program that locks per posting only looks at the lock at start-up (a run in the
// way is asked about) and takes it around each write sequence (PostingLock).
#include <optional>
#include <string>

#include "common/close_journal.h"
#include "common/data_lock.h"
#include "common/frame.h"
#include "common/trap.h"

namespace fd {

enum class StartUp {
  frame,         // control record and frame, then the dialogue is built
  control_only,  // control record only: the dialogue draws its own screen
};

// What a program's entry says about it.
struct ProgramStart {
  std::string own_name;
  bool writes_data = false;  // runs under the data lock
  bool locks_per_posting = false;  // the lock only around each posting (PostingLock)
  StartUp how = StartUp::frame;
  PopUps pop_ups{};  // its own pop-ups, where the run was given none
};

template <class Dialogue>
void run_dialogue(Context& ctx, const ProgramStart& start) {
  // Held until the program ends or chains; outlives the dialogue and its files.
  std::unique_ptr<FileLock> lock;
  std::optional<Dialogue> dialogue;
  step(ctx, [&] {
    if (start.how == StartUp::frame) {
      start_program(ctx, start.own_name);
    } else {
      ctx.own_program = start.own_name;
      read_control(ctx);
    }
    if (start.locks_per_posting) {
      // A writer's start looks at the lock (a run in the way is asked about); a reader
      // that only appends now and then asks nothing before it is needed.
      if (start.writes_data) check_data_lock(ctx);
      ctx.data_lock.per_posting = true;
    } else if (start.writes_data && !lock) {
      lock = take_data_lock(ctx);
    }
    finish_interrupted_close(ctx, lock != nullptr);
    ctx.pop_ups.fill_from(start.pop_ups);
    dialogue.emplace(ctx);
  });
  // A minor failure skips the step, and a program that could not start cannot go on.
  if (!dialogue) throw FatalEnd{};
  dialogue->run();
}

}  // namespace fd
