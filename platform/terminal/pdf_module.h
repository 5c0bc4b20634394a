#pragma once
// The PDF printer is a module of its own (fueldesk-pdf.so, beside the programs), so only a
// run that prints to PDF loads cairo and its font and X11 stack; every other start stays
// light. The programs carry the C++ runtime linked in, while the module uses the system's
// (cairo's own), and two runtimes share no object, allocation or exception: the interface
// is plain C. The module exports one `fd_pdf_module` table under `pdf_module_symbol`;
// make_pdf_printer (pdf_printer.h) wraps it in a `Printer`.
#include <stddef.h>

extern "C" {

// One PDF printer of the module; only the module looks inside.
typedef struct fd_pdf fd_pdf;

typedef struct fd_pdf_time {
  int year, month, day, hour, minute, second;
} fd_pdf_time;

// The program's clock, asked when a job's printing begins (its first byte): fills `now`
// and returns 0, or returns nonzero when the clock failed. It must not throw.
typedef int (*fd_pdf_clock)(void* context, fd_pdf_time* now);

// write, finish and drop return 0, or the number of the failure (25, device fault, for a
// PDF that cannot be written) with its message in `message`: at most `message_size`
// bytes, NUL included, cut short when longer. Besides the failure numbers:
enum {
  fd_pdf_clock_failed = -1,   // the clock returned nonzero; no message
  fd_pdf_out_of_memory = -2,  // no message
};

typedef struct fd_pdf_module {
  // Raised whenever this table or a call's meaning changes, so a program never calls a
  // module built against another one. It is the table's first member in every version.
  int version;
  // A printer writing to `path` (absolute; a folder when it ends in "/"), naming its files
  // after `program`. NULL when out of memory.
  fd_pdf* (*open)(const char* path, size_t path_size, const char* program, size_t program_size,
                  fd_pdf_clock now, void* clock_context);
  int (*write)(fd_pdf* pdf, const char* bytes, size_t size, char* message, size_t message_size);
  // The run's PDF is written; on a failure the run's pages are kept for a repeated finish.
  int (*finish)(fd_pdf* pdf, char* message, size_t message_size);
  // Forgets the job.
  int (*drop)(fd_pdf* pdf, char* message, size_t message_size);
  // Finishes what is left, a failure unheard (nobody is left to tell), and frees the printer.
  void (*close)(fd_pdf* pdf);
} fd_pdf_module;

}  // extern "C"

namespace fd {

inline constexpr int pdf_module_version = 2;
inline constexpr const char* pdf_module_symbol = "fueldesk_pdf_module";
inline constexpr const char* pdf_module_file = "fueldesk-pdf.so";

}  // namespace fd
