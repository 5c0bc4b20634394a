#pragma once
// The PDF printer is a module of its own (fueldesk-pdf.so, beside the programs), so only a
// run that prints to PDF loads cairo and its font and X11 stack; every other start stays
// light. The module exports one `PdfModule` under `pdf_module_symbol`.
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/printer.h"

namespace fd {

struct PdfModule {
  // Raised whenever the entry's signature or the printer's interface changes, so a program
  // never calls a module built against another one.
  int version;
  // The cairo printer itself; `path` is absolute, a folder when it ends in "/".
  std::unique_ptr<Printer> (*make_printer)(const std::string& path, const std::string& program,
                                           std::function<DateTime()> now);
};

inline constexpr int pdf_module_version = 1;
inline constexpr const char* pdf_module_symbol = "fueldesk_pdf_module";
inline constexpr const char* pdf_module_file = "fueldesk-pdf.so";

}  // namespace fd
