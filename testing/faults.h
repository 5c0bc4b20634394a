#pragma once
// Fault injection for tests: a FileSystem whose writes fail (a full disk, an I/O error)
// or whose process "crashes" right after its k-th write (ProcessCrash, caught by no
// program). Fixture::faults attaches a plan to the next run.
#include "platform/files.h"

namespace fd::testing {

class FaultInjector {
 public:
  static void attach(FileSystem& fs, WriteFaults* faults) { fs.faults_ = faults; }
};

// Plans for one run.
inline WriteFaults count_writes() { return {}; }
inline WriteFaults crash_after(long k) {
  WriteFaults f;
  f.crash_after = k;
  return f;
}
inline WriteFaults fail_write(long k, int error, bool keep_failing) {
  WriteFaults f;
  f.fail_at = k;
  f.fail_errno = error;
  f.keep_failing = keep_failing;
  return f;
}

}  // namespace fd::testing
