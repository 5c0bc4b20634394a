#pragma once
// The machine of the tests: the screen buffer alone, keys from a script, a printer
// that collects bytes, a clock that stands still, programs that are only recorded,
// and real files in a temporary directory.
#include <memory>
#include <string>

#include "platform/host.h"
#include "platform/platform.h"

namespace fd::testing {

struct VirtualPlatform {
  VirtualPlatform(const std::string& dir, std::string_view keys, DateTime clock_time,
                  std::map<char, std::string> drives = {})
      : keyboard(keys), files(dir, std::move(drives)), clock(clock_time) {}
  Screen screen;
  ScriptKeyboard keyboard;
  MemoryPrinter printer;
  FileSystem files;
  FixedClock clock;
  RecordingPrograms programs;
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
  void finish() override { finished_ = true; }
  const std::string& chained_to() const { return chained_to_; }
  void set_chain_succeeds(bool ok) { chain_succeeds_ = ok; }

 private:
  VirtualPlatform& vp_;
  std::string chained_to_;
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
