// A sort file (or a part file of a multi-pass sort) as the reports read it, entry by
// entry to its end. Reading past the end (an entry without its key) is failure 62; a text
// cut in the middle of its last line is refused at the open.
#include "fuzz/fuzz_support.h"
#include "records/sort_files.h"

using namespace fd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::put_file("CUSTLIST.SRT", bytes);
  PosixFileSystem fs(fuzz::scratch_dir());
  std::optional<InputFields> file;
  if (!fuzz::expect_failure([&] { file = open_sort_file(fs, "custlist.srt"); })) return 0;
  FD_FUZZ_CHECK(file.has_value());
  std::size_t entries = 0;
  fuzz::expect_failure([&] {
    while (read_sort_entry(*file)) {
      ++entries;
      // Every entry takes at least one byte of the file.
      FD_FUZZ_CHECK(entries <= size);
    }
  });
  return 0;
}
