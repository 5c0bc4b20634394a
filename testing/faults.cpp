/*
 * Counts the writes made through a file layer and makes a chosen one fail, or stops the program
 * after one as a crash would. A write asks `may_write`, goes to the real layer, and is then
 * reported to `wrote`; all open files share the one plan through the injector. After the crash,
 * writes are dropped without an error, so code still running while the exception unwinds cannot
 * change the files.
 */
#include "testing/faults.h"

namespace fd::testing {

namespace {

// A write of any size and a truncation count as one each; reading, syncing and marking scratch do
// not count. The injector is held by reference and must outlive the file.
class FaultyRecordFile : public RecordFile {
 public:
  FaultyRecordFile(FaultInjector& faults, std::unique_ptr<RecordFile> file)
      : faults_(faults), file_(std::move(file)) {}
  void read_at(std::uint64_t offset, char* out, std::size_t n) override { file_->read_at(offset, out, n); }
  void write_at(std::uint64_t offset, const char* in, std::size_t n) override {
    if (!file_->writable()) return file_->write_at(offset, in, n);  // refused before it counts
    if (!faults_.may_write()) return;
    file_->write_at(offset, in, n);
    // Reached only if the real write did not throw, so failed writes are not counted as completed.
    faults_.wrote(file_->path());
  }
  std::uint64_t length() const override { return file_->length(); }
  void truncate(std::uint64_t length) override {
    if (!faults_.may_write()) return;
    file_->truncate(length);
    faults_.wrote(file_->path());
  }
  void sync() override { file_->sync(); }
  void mark_scratch() override { file_->mark_scratch(); }
  bool writable() const override { return file_->writable(); }
  const std::string& path() const override { return file_->path(); }

 private:
  FaultInjector& faults_;
  std::unique_ptr<RecordFile> file_;
};

class FaultyTextOut : public TextOut {
 public:
  FaultyTextOut(FaultInjector& faults, std::unique_ptr<TextOut> out, std::string path)
      : faults_(faults), out_(std::move(out)), path_(std::move(path)) {}
  void write(std::string_view bytes) override {
    if (closed_) return out_->write(bytes);  // refused before it counts
    if (!faults_.may_write()) return;
    out_->write(bytes);
    faults_.wrote(path_);
  }
  void close() override {
    out_->close();
    // Set after the real close, so if that throws the file still counts as open here.
    closed_ = true;
  }

 private:
  FaultInjector& faults_;
  std::unique_ptr<TextOut> out_;
  std::string path_;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<RecordFile> FaultInjector::open_record(std::string_view name) {
  return std::make_unique<FaultyRecordFile>(*this, base_.open_record(name));
}

std::unique_ptr<TextOut> FaultInjector::open_text_out(std::string_view name, bool append) {
  const std::string path = base_.host_path(name);
  // Opening for replacement destroys old text, so it is a write of its own; appending, or opening
  // an empty file, is not.
  const bool empties = !append && base_.length(name) > 0;
  // After the crash the old text stays: the file is opened without emptying it.
  if (empties && !may_write())
    return std::make_unique<FaultyTextOut>(*this, base_.open_text_out(name, true), path);
  auto out = std::make_unique<FaultyTextOut>(*this, base_.open_text_out(name, append), path);
  // A crash planned for this write leaves the file emptied with nothing new in it.
  if (empties) wrote(path);
  return out;
}

// Replacing a file takes two counted writes, this one and `put_in_place`, so a fault can fall
// between them.
void FaultInjector::write_work_file(const Replacement& r, std::string_view bytes) {
  if (!may_write()) return;
  base_.write_work_file(r, bytes);
  wrote(r.work);
}

void FaultInjector::put_in_place(const Replacement& r) {
  try {
    if (!may_write()) return;
  } catch (const Failure&) {
    // An injected failure removes the work file and is passed on, with the old file still in
    // place. After a crash the work file stays behind.
    base_.drop_work_file(r);
    throw;
  }
  base_.put_in_place(r);
  wrote(r.path);
}

void FaultInjector::remove(std::string_view name) {
  const std::string path = base_.host_path(name);
  if (!may_write()) return;
  base_.remove(name);
  wrote(path);
}

void FaultInjector::make_folder(std::string_view name) {
  const std::string path = base_.host_path(name);
  if (!may_write()) return;
  base_.make_folder(name);
  wrote(path);
}

void FaultInjector::rename(std::string_view from, std::string_view to) {
  // The result is not needed; a name that `host_path` refuses fails here, before anything is
  // counted.
  base_.host_path(from);
  const std::string path = base_.host_path(to);
  if (base_.exists(to) || base_.not_a_file(to)) return base_.rename(from, to);  // refused before it counts
  if (!may_write()) return;
  base_.rename(from, to);
  wrote(path);
}

// With `fail_at` 3 and two writes completed, the next one throws. A failure does not raise the
// count, so with `keep_failing` each later try is number 3 again and fails too; without it
// `fail_at` is cleared and the retry goes through.
bool FaultInjector::may_write() {
  if (plan_.crashed) return false;
  const long n = plan_.completed + 1;
  if (plan_.fail_at > 0 && n >= plan_.fail_at) {
    if (!plan_.keep_failing) plan_.fail_at = 0;
    ++plan_.failed;
    throw file_failure(plan_.fail_errno, "write (injected)");
  }
  return true;
}

// The crash comes after the write is done: with `crash_after` 2 the second write is in the file
// when `ProcessCrash` is thrown.
void FaultInjector::wrote(const std::string& path) {
  ++plan_.completed;
  plan_.written.push_back(path);
  if (plan_.crash_after > 0 && plan_.completed == plan_.crash_after) {
    plan_.crashed = true;
    throw ProcessCrash{plan_.completed};
  }
}

}  // namespace fd::testing
