#pragma once
// Fault injection for tests: a FileSystem wrapped around another one whose writes fail
// (a full disk, an I/O error) or whose process "crashes" right after its k-th write
// (ProcessCrash, caught by no program). Fixture::faults puts one around the next run's
// files.
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"

namespace fd {

// What the injector makes of the writes. Every change a file gets counts as one write:
// a record write, a length change (emptying a file to write it again included), a
// piece of sequential output, a work file, a rename, a removal.
struct WriteFaults {
  long completed = 0;    // writes done so far
  long crash_after = 0;  // above 0: the process stops once this many are done
  long fail_at = 0;      // above 0: this write (1-based) fails with fail_errno
  int fail_errno = 0;
  bool keep_failing = false;         // every write after fail_at fails too (a full disk)
  long failed = 0;                   // writes that failed so far
  bool crashed = false;              // after the crash nothing reaches the files
  std::vector<std::string> written;  // the host path of each completed write, in order
};

// The process "died" right after a write (WriteFaults::crash_after). Not a Failure and
// not a std::exception: no program catches it, so nothing runs on after the write.
struct ProcessCrash {
  long after_write;
};

namespace testing {

// Passes every call to `base`; around each write asks the plan whether it happens, fails
// or is the last before the crash. What the base refuses before writing (a read-only
// file, a closed one, a rename onto an existing name) it still refuses first.
class FaultInjector : public FileSystem {
 public:
  FaultInjector(FileSystem& base, WriteFaults& plan) : base_(base), plan_(plan) {}

  const std::string& current_dir() const override { return base_.current_dir(); }
  std::string host_path(std::string_view name) const override { return base_.host_path(name); }
  std::unique_ptr<RecordFile> open_record(std::string_view name) override;
  std::optional<std::string> read_text(std::string_view name) const override { return base_.read_text(name); }
  std::unique_ptr<TextOut> open_text_out(std::string_view name, bool append = false) override;
  Replacement plan_replacement(std::string_view name) override { return base_.plan_replacement(name); }
  void write_work_file(const Replacement& r, std::string_view bytes) override;
  void put_in_place(const Replacement& r) override;
  void drop_work_file(const Replacement& r) override { base_.drop_work_file(r); }
  bool exists(std::string_view name) const override { return base_.exists(name); }
  bool not_a_file(std::string_view name) const override { return base_.not_a_file(name); }
  std::uint64_t length(std::string_view name) const override { return base_.length(name); }
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::vector<std::string> list(std::string_view pattern) const override { return base_.list(pattern); }
  void sync_all() override { base_.sync_all(); }
  void make_folder(std::string_view name) override;
  std::unique_ptr<FileLock> lock(std::string_view name, bool wait) override { return base_.lock(name, wait); }

  // Before a write: false means drop it (the process has crashed); an injected failure
  // throws as the real one would.
  bool may_write();
  // After a write: counts it, and may crash.
  void wrote(const std::string& path);

 private:
  FileSystem& base_;
  WriteFaults& plan_;
};

// Plans for one run.
inline WriteFaults count_writes() {
  return {};
}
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

}  // namespace testing
}  // namespace fd
