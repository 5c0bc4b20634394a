#pragma once
// Starting other programs. Chaining (ending this program for another) is carried out by
// the host once the program has returned; children run while this program waits.
#include <string>
#include <vector>

namespace fd {

class Programs {
 public:
  virtual ~Programs() = default;
  // Runs the named program (found beside this one, then on PATH) and returns when it
  // ends; the terminal is handed over and taken back.
  virtual void run_child(const std::string& name) = 0;
  // Runs the command interpreter the same way.
  virtual void run_shell() = 0;
  // Whether a program of that name can be started.
  virtual bool available(const std::string& name) = 0;
};

// Records what would have been started; tests use it, and headless runs build on it.
class RecordingPrograms : public Programs {
 public:
  // `echo`: also write "child NAME" to standard error, as a headless run does.
  explicit RecordingPrograms(bool echo = false) : echo_(echo) {}
  void run_child(const std::string& name) override;
  void run_shell() override;
  bool available(const std::string& name) override;
  const std::vector<std::string>& started() const { return started_; }
  // Names that available() answers true for (all, when never set).
  void set_available(std::vector<std::string> names) {
    available_ = std::move(names);
    restrict_ = true;
  }

 private:
  bool echo_;
  std::vector<std::string> started_;
  std::vector<std::string> available_;
  bool restrict_ = false;
};

}  // namespace fd
