// STMESS.QZD as the statement run reads it: fifteen lines, each padded with fifty
// blanks and cut to 60 characters; fewer lines is failure 62.
#include "fuzz/fuzz_support.h"
#include "records/sort_files.h"

using namespace fd;

namespace {
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::put_file(stmess_file_name, bytes);
  PosixFileSystem fs(fuzz::scratch_dir());
  MessageLines lines;
  if (fuzz::expect_failure([&] { lines = read_messages(fs); })) {
    for (const auto& message : lines)
      for (const auto& line : message) {
        FD_FUZZ_CHECK(line.empty() || (line.size() >= 50 && line.size() <= 60));
        FD_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
      }
    // What the message editor writes back reads as the same lines.
    write_messages(fs, lines);
    MessageLines again = read_messages(fs);
    for (std::size_t m = 0; m < lines.size(); ++m)
      for (std::size_t l = 0; l < 3; ++l)
        FD_FUZZ_CHECK(trimmed(again[m][l]) == trimmed(lines[m][l]));
  }
  return 0;
}
