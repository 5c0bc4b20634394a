#include "platform/printer.h"

#include <algorithm>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/failure.h"

namespace fd {

Printer::PartsTaken Printer::write_parts(std::string_view bytes, std::span<const std::size_t> ends) {
  PartsTaken taken;
  std::size_t from = 0;
  for (std::size_t end : ends) {
    try {
      write(bytes.substr(from, end - from));
    } catch (const Failure& f) {
      taken.fault = f;
      return taken;
    }
    ++taken.parts;
    from = end;
  }
  return taken;
}

void MemoryPrinter::write(std::string_view bytes) {
  if (failures_left_ > 0) {
    --failures_left_;
    throw Failure(failure_number_, "printer off line");
  }
  bytes_.append(bytes);
}

void MemoryPrinter::finish() {
  ++finishes_;
  if (finish_failures_left_ > 0) {
    --finish_failures_left_;
    throw Failure(failure::device_fault, "printer: the job was not printed");
  }
}

namespace {

// Writes all of `bytes` to a descriptor; false when the device refused some of them,
// `written` then saying how many it took.
bool write_all(int fd, std::string_view bytes, std::size_t* written = nullptr) {
  const std::size_t size = bytes.size();
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (written) *written = size - bytes.size();
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (written) *written = size;
  return true;
}

// The parts wholly within the first `written` bytes.
std::size_t parts_within(std::span<const std::size_t> ends, std::size_t written) {
  return static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), written) - ends.begin());
}

Failure device_fault(const std::string& what) {
  return Failure(failure::device_fault, "printer: " + what + ": " + std::strerror(errno));
}

// Appends to a file; opened at the first byte so a run that prints nothing leaves no file.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  ~FilePrinter() override { finish(); }

  void write(std::string_view bytes) override {
    open_file();
    if (!write_all(fd_, bytes)) {
      Failure f = device_fault(path_);
      finish();  // the repeated step opens it afresh
      throw f;
    }
  }

  // One write; a fault falls on the part holding the first byte the file did not take.
  PartsTaken write_parts(std::string_view bytes, std::span<const std::size_t> ends) override {
    if (ends.empty()) return {};
    try {
      open_file();
    } catch (const Failure& f) {
      return {0, f};
    }
    std::size_t written = 0;
    if (write_all(fd_, bytes.substr(0, ends.back()), &written)) return {ends.size(), {}};
    Failure f = device_fault(path_);
    finish();
    return {parts_within(ends, written), std::move(f)};
  }

  void finish() override {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  void open_file() {
    if (fd_ >= 0) return;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) throw device_fault(path_);
  }

  std::string path_;
  int fd_ = -1;
};

// A dying command must show as a printer fault, not end this program by SIGPIPE.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &saved_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction saved_ {};
};

// Pipes the run's output to a shell command, started at the first byte. The run's output
// is one job: it is kept until the command has ended well, so a command that failed, on
// the way or at its end, is started again with all of it.
class PipePrinter : public Printer {
 public:
  explicit PipePrinter(std::string command) : command_(std::move(command)) {}
  ~PipePrinter() override { drop(); }  // the host's wind-down has finished the job

  void write(std::string_view bytes) override {
    IgnoreSigpipe guard;
    if (!pipe_) start();  // the job so far goes to the new command first
    if (!write_all(fileno(pipe_), bytes)) broken();
    job_.append(bytes);
  }

  // One write; the parts the command took go into the job, as lone writes would.
  PartsTaken write_parts(std::string_view bytes, std::span<const std::size_t> ends) override {
    if (ends.empty()) return {};
    IgnoreSigpipe guard;
    if (!pipe_) {
      try {
        start();  // the job so far goes to the new command first
      } catch (const Failure& f) {
        return {0, f};
      }
    }
    bytes = bytes.substr(0, ends.back());
    std::size_t written = 0;
    if (write_all(fileno(pipe_), bytes, &written)) {
      job_.append(bytes);
      return {ends.size(), {}};
    }
    const std::size_t parts = parts_within(ends, written);
    job_.append(bytes.substr(0, parts == 0 ? 0 : ends[parts - 1]));
    try {
      broken();
    } catch (const Failure& f) {
      return {parts, f};
    }
  }

  // Gives the command its end of input and waits for it; a command that failed is a fault.
  void finish() override {
    if (!pipe_ && job_.empty()) return;
    IgnoreSigpipe guard;
    if (!pipe_) start();
    int status = ::pclose(pipe_);
    pipe_ = nullptr;
    if (status == 0) {
      job_.clear();
      return;
    }
    std::string how = status < 0            ? std::string("could not be waited for")
                      : WIFEXITED(status)   ? "exited with status " + std::to_string(WEXITSTATUS(status))
                      : WIFSIGNALED(status) ? "was killed by signal " + std::to_string(WTERMSIG(status))
                                            : "failed";
    throw Failure(failure::device_fault, "printer: command \"" + command_ + "\" " + how);
  }

  void drop() override {
    if (pipe_) {
      IgnoreSigpipe guard;
      ::pclose(pipe_);
    }
    pipe_ = nullptr;
    job_.clear();
  }

 private:
  void start() {
    // "e": children started later must not hold the pipe open.
    // The command's own messages ("request id is ...") would land on the full-screen
    // display; its exit status tells whether the printing worked.
    const std::string quiet = "exec >/dev/null 2>&1; " + command_;
    pipe_ = ::popen(quiet.c_str(), "we");
    if (!pipe_) throw device_fault(command_);
    if (!write_all(fileno(pipe_), job_)) broken();
  }

  [[noreturn]] void broken() {
    Failure f = device_fault(command_);
    ::pclose(pipe_);  // a retried step starts the command again
    pipe_ = nullptr;
    throw f;
  }

  std::string command_;
  FILE* pipe_ = nullptr;
  std::string job_;  // everything the run has printed that no command has printed yet
};

}  // namespace

std::unique_ptr<Printer> make_host_printer(const std::string& setting, const std::string& current_dir) {
  if (!setting.empty() && setting[0] == '|') return std::make_unique<PipePrinter>(setting.substr(1));
  std::string path = setting.empty() ? "LPT1.PRN" : setting;
  if (path[0] != '/') path = current_dir + "/" + path;
  return std::make_unique<FilePrinter>(std::move(path));
}

}  // namespace fd
