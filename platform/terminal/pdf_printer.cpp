#include "platform/terminal/pdf_printer.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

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
const PdfModule& pdf_module() {
  static const PdfModule* loaded = nullptr;
  if (loaded) return *loaded;
  const std::string path = module_path();
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  std::string why;
  if (!handle) {
    const char* error = ::dlerror();
    why = error ? error : "cannot be loaded";
  } else if (auto* module = static_cast<const PdfModule*>(::dlsym(handle, pdf_module_symbol)); !module) {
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

// Stands in for the cairo printer until the run prints its first byte. The module is
// never unloaded: its printer lives as long as this one.
class PdfOnDemand : public Printer {
 public:
  PdfOnDemand(std::string path, std::string program, std::function<DateTime()> now)
      : path_(std::move(path)), program_(std::move(program)), now_(std::move(now)) {}

  void write(std::string_view bytes) override {
    if (!printer_) printer_ = pdf_module().make_printer(path_, program_, now_);
    printer_->write(bytes);
  }
  void finish() override {
    if (printer_) printer_->finish();
  }
  void drop() override {
    if (printer_) printer_->drop();
  }

 private:
  std::string path_;
  std::string program_;
  std::function<DateTime()> now_;
  std::unique_ptr<Printer> printer_;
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
