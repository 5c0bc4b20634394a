#pragma once
// The machine of the tests: the screen buffer alone, keys from a script, a printer
// that collects bytes, a clock that stands still, programs that are only recorded,
// and real files in a temporary directory.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "testing/faults.h"

namespace fd::testing {

// The test printer: besides failing its next writes, it can be set to start failing
// once so many bytes are on paper, to reach a line in the middle of a report.
class TestPrinter : public MemoryPrinter {
 public:
  void fail_after(std::size_t printed, int n) {
    arm_at_ = printed;
    pending_ = n;
  }
  void write(std::string_view bytes) override {
    if (pending_ > 0 && this->bytes().size() >= arm_at_) {
      fail_next(pending_);
      pending_ = 0;
    }
    const std::size_t before = this->bytes().size();
    MemoryPrinter::write(bytes);
    writes_.push_back(before);
  }
  // Where each write that reached the paper began.
  const std::vector<std::size_t>& write_starts() const { return writes_; }

 private:
  std::vector<std::size_t> writes_;
  std::size_t arm_at_ = 0;
  int pending_ = 0;
};

// Recorded programs, and a test's stand-in for the child itself: called while the
// program that started it waits, as a real child runs.
class ChildPrograms : public RecordingPrograms {
 public:
  std::function<void(const std::string&)> on_child;
  void run_child(const std::string& name) override {
    RecordingPrograms::run_child(name);
    if (on_child) on_child(name);
  }
};

// `faults`: the writes go through a FaultInjector with that plan (not owned).
struct VirtualPlatform {
  VirtualPlatform(const std::string& dir, std::string_view keys, DateTime clock_time,
                  std::map<char, std::string> drives = {}, WriteFaults* faults = nullptr)
      : keyboard(keys),
        disk(dir, std::move(drives)),
        files(faults ? static_cast<FileSystem&>(injector.emplace(disk, *faults)) : disk),
        clock(clock_time) {
    keyboard.on_hold = [this] { held.push_back(screen.row_text(23)); };
  }
  VirtualPlatform(const VirtualPlatform&) = delete;
  VirtualPlatform& operator=(const VirtualPlatform&) = delete;
  Screen screen;
  ScriptKeyboard keyboard;
  TestPrinter printer;
  PosixFileSystem disk;
  std::optional<FaultInjector> injector;
  FileSystem& files;  // the disk, or the injector around it
  FixedClock clock;
  ChildPrograms programs;
  std::vector<std::string> held;  // row 23 at each hold of the keyboard (a note shown)
  Platform platform{screen, keyboard, printer, files, clock, programs};
};

class VirtualHost : public Host {
 public:
  explicit VirtualHost(VirtualPlatform& vp) : vp_(vp) {}
  Platform& platform() override { return vp_.platform; }
  bool headless() const override { return true; }
  bool chain(const std::string& name) override {
    chained_to_ = name;
    return chain_succeeds_;
  }
  bool finish() override {
    finished_ = true;
    return true;
  }
  void report(const std::string& what) override { reports_.push_back(what); }
  const std::string& chained_to() const { return chained_to_; }
  const std::vector<std::string>& reports() const { return reports_; }
  void set_chain_succeeds(bool ok) { chain_succeeds_ = ok; }

 private:
  VirtualPlatform& vp_;
  std::string chained_to_;
  std::vector<std::string> reports_;
  bool chain_succeeds_ = true;
  bool finished_ = false;
};

// A directory removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace fd::testing
