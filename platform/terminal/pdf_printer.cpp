#include "platform/terminal/pdf_printer.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <exception>
#include <new>
#include <utility>
#include <vector>

#include "platform/failure.h"
#include "platform/terminal/pdf_module.h"

namespace fd {

namespace {

// The module beside the running executable, where the programs find each other.
std::string module_path() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string exe = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
  auto slash = exe.rfind('/');
  return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/" + pdf_module_file;
}

// Loaded once per process, at the first byte printed; a failed load is tried again.
const fd_pdf_module& pdf_module() {
  static const fd_pdf_module* loaded = nullptr;
  if (loaded) return *loaded;
  const std::string path = module_path();
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::string why;
  if (!handle) {
    const char* error = ::dlerror();
    why = error ? error : "cannot be loaded";
  } else if (auto* module = static_cast<const fd_pdf_module*>(::dlsym(handle, pdf_module_symbol)); !module) {
    why = "not a PDF printer module";
  } else if (module->version != pdf_module_version) {
    why = "a PDF printer module of another build";
  } else {
    loaded = module;
    return *loaded;
  }
  if (handle) ::dlclose(handle);
  throw Failure(failure::device_fault, "printer: " + path + ": " + why);
}

// Stands in for the cairo printer until the run prints its first byte, then carries the
// module's answers back as the failures a printer raises. The module is never unloaded:
// its printer lives as long as this one.
class PdfOnDemand : public Printer {
 public:
  PdfOnDemand(std::string path, std::string program, std::function<DateTime()> now)
      : path_(std::move(path)), program_(std::move(program)), now_(std::move(now)),
        // Room for the longest message: the file's name in the folder and the reason.
        message_(path_.size() + program_.size() + 512) {}
  ~PdfOnDemand() override {
    if (pdf_) module_->close(pdf_);
  }
  PdfOnDemand(const PdfOnDemand&) = delete;
  PdfOnDemand& operator=(const PdfOnDemand&) = delete;

  void write(std::string_view bytes) override {
    if (!pdf_) {
      module_ = &pdf_module();
      pdf_ = module_->open(path_.data(), path_.size(), program_.data(), program_.size(), &clock, this);
      if (!pdf_) throw std::bad_alloc();
    }
    check(module_->write(pdf_, bytes.data(), bytes.size(), message_.data(), message_.size()));
  }
  void finish() override {
    if (pdf_) check(module_->finish(pdf_, message_.data(), message_.size()));
  }
  void drop() override {
    if (pdf_) check(module_->drop(pdf_, message_.data(), message_.size()));
  }

 private:
  // The module's clock: the program's, any exception kept here to be raised again on this
  // side of the module.
  static int clock(void* context, fd_pdf_time* out) noexcept {
    auto* self = static_cast<PdfOnDemand*>(context);
    try {
      const DateTime t = self->now_();
      *out = fd_pdf_time{t.year, t.month, t.day, t.hour, t.minute, t.second};
      return 0;
    } catch (...) {
      self->clock_error_ = std::current_exception();
      return 1;
    }
  }

  void check(int answer) {
    if (answer == 0) return;
    if (answer == fd_pdf_clock_failed && clock_error_) std::rethrow_exception(std::exchange(clock_error_, nullptr));
    if (answer == fd_pdf_out_of_memory) throw std::bad_alloc();
    if (answer < 0) throw Failure(failure::device_fault, "printer: " + path_ + ": the PDF could not be made");
    throw Failure(answer, std::string(message_.data()));
  }

  std::string path_;
  std::string program_;
  std::function<DateTime()> now_;
  std::vector<char> message_;
  const fd_pdf_module* module_ = nullptr;
  fd_pdf* pdf_ = nullptr;
  std::exception_ptr clock_error_;
};

}  // namespace

std::unique_ptr<Printer> make_pdf_printer(const std::string& target, const std::string& current_dir,
                                          const std::string& program, std::function<DateTime()> now) {
  std::string path = target.empty() ? "./" : target;
  if (path[0] != '/') path = current_dir + "/" + path;
  return std::make_unique<PdfOnDemand>(std::move(path), program.empty() ? "fueldesk" : program, std::move(now));
}

std::unique_ptr<Printer> make_printer_from_setting(const std::string& setting, const std::string& current_dir,
                                                   const std::string& program, std::function<DateTime()> now) {
  constexpr std::string_view pdf = "pdf:";
  if (setting.starts_with(pdf))
    return make_pdf_printer(setting.substr(pdf.size()), current_dir, program, std::move(now));
  return make_host_printer(setting, current_dir);
}

}  // namespace fd
