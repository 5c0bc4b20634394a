#pragma once
// The printer on "LPT1:": a byte sink that can fail. A fault throws Failure 24-27;
// the error trap shows the printer dialog and repeats the step.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace fd {

class Printer {
 public:
  virtual ~Printer() = default;
  virtual void write(std::string_view bytes) = 0;
  // Several writes handed on at once, `ends` marking where each ends in `bytes`: the same
  // outcome as writing them one by one up to the first the printer refuses. Says how many
  // it took whole and, when that is not all, the failure of the next (what of that one
  // went out stays, as with a lone write); none after it is tried. By default they are
  // written one by one; a printer that can tell how many bytes it took does it in one.
  struct PartsTaken {
    std::size_t parts = 0;
    std::optional<Failure> fault;
  };
  virtual PartsTaken write_parts(std::string_view bytes, std::span<const std::size_t> ends);
  // End of the run's printing: a piped command gets its end of input here and a PDF is
  // written. A job the sink could not take throws and is kept, so finish() again sends
  // the whole run's output again.
  virtual void finish() {}
  // Forgets a job that could not be printed: the run ends without it.
  virtual void drop() {}
};

// Printer output as FUELDESK_PRINTER says: a path appends to that file, "|command"
// pipes the run's output to the command (started at the first byte; a command that
// fails, at any point or by its exit status, is a fault, and the next try starts it
// again with the whole job). Empty means LPT1.PRN in `current_dir`.
std::unique_ptr<Printer> make_host_printer(const std::string& setting, const std::string& current_dir);

// Collects the bytes; tests can switch it off line to see the printer dialog.
class MemoryPrinter : public Printer {
 public:
  void write(std::string_view bytes) override;
  const std::string& bytes() const { return bytes_; }
  // The next `n` writes fail with `failure_number` (25, device fault, by default).
  void fail_next(int n, int failure_number = 25) {
    failures_left_ = n;
    failure_number_ = failure_number;
  }
  // The next `n` finish() calls fail, as a command that took the job and then failed.
  void fail_finish(int n) { finish_failures_left_ = n; }
  void finish() override;
  void drop() override { ++drops_; }
  int finishes() const { return finishes_; }  // every finish() called, failed ones too
  int drops() const { return drops_; }

 private:
  std::string bytes_;
  int failures_left_ = 0;
  int failure_number_ = 25;
  int finish_failures_left_ = 0;
  int finishes_ = 0;
  int drops_ = 0;
};

}  // namespace fd
