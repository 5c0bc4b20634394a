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

// A script's keyboard that notes the screen whenever a program holds it so a message can
// be read: a script cannot wait, so what such a hold shows would otherwise go unseen.
class HeldScriptKeyboard : public ScriptKeyboard {
 public:
  HeldScriptKeyboard(std::string_view keys, const Screen& screen) : ScriptKeyboard(keys), screen_(screen) {}
  void hold(int milliseconds) override {
    (void)milliseconds;
    std::string rows;
    for (int r = 1; r <= 25; ++r) rows += screen_.row_text(r) + "\n";
    held_.push_back(std::move(rows));
  }
  // A new script; the screens held so far stay.
  void replace(std::string_view keys) { static_cast<ScriptKeyboard&>(*this) = ScriptKeyboard(keys); }
  // The screens shown at each hold, as CP437 rows separated by line ends.
  const std::vector<std::string>& held() const { return held_; }

 private:
  const Screen& screen_;
  std::vector<std::string> held_;
};

// `faults`: the writes go through a FaultInjector with that plan (not owned).
struct VirtualPlatform {
  VirtualPlatform(const std::string& dir, std::string_view keys, DateTime clock_time,
                  std::map<char, std::string> drives = {}, WriteFaults* faults = nullptr)
      : keyboard(keys, screen),
        disk(dir, std::move(drives)),
        files(faults ? static_cast<FileSystem&>(injector.emplace(disk, *faults)) : disk),
        clock(clock_time) {}
  VirtualPlatform(const VirtualPlatform&) = delete;
  VirtualPlatform& operator=(const VirtualPlatform&) = delete;
  Screen screen;
  HeldScriptKeyboard keyboard;
  TestPrinter printer;
  PosixFileSystem disk;
  std::optional<FaultInjector> injector;
  FileSystem& files;  // the disk, or the injector around it
  FixedClock clock;
  ChildPrograms programs;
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
