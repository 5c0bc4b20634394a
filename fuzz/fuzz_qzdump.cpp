// qzdump over any file of every name it knows. The first byte picks the name (a record
// file from the layouts, or one of the sequential files) and the output format, the
// second whether the bytes are cut to whole records (else most record files are
// refused at once for their length); the rest is the file.
#include <sstream>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "records/layouts.h"
#include "tools/qzdump/dump.h"

using namespace fd;

namespace {

struct Known {
  std::string name;
  int record_length;  // 0 for a sequential file
};

const std::vector<Known>& known_files() {
  static const std::vector<Known> names = [] {
    std::vector<Known> v;
    for (const FileLayout& l : file_layouts()) v.push_back({l.file_name, l.record_length});
    for (const char* n : {"STATETAX.QZD", "STMESS.QZD", "MRGCON", "CUSTLIST.SRT", "CUSTLIST.S01", "x.s12"})
      v.push_back({n, 0});
    return v;
  }();
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto& names = known_files();
  const Known& file = names[(data[0] >> 1) % names.size()];
  const bool csv = data[0] & 1;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  if (file.record_length > 0 && (data[1] & 1))
    bytes = bytes.substr(0, bytes.size() - bytes.size() % static_cast<std::size_t>(file.record_length));
  const std::string path = fuzz::put_file(file.name, bytes);
  std::vector<std::string> args;
  if (csv) args.push_back("--csv");
  args.push_back(path);
  std::ostringstream out, err;
  const int status = qzdump::run(args, out, err);
  FD_FUZZ_CHECK(status == 0 || status == 2);
  if (status == 2) FD_FUZZ_CHECK(out.str().empty());
  // Whole records are always dumped; only a length that is not is refused, and a text
  // file only for a number of hundreds of digits.
  const bool whole = file.record_length == 0 || bytes.size() % static_cast<std::size_t>(file.record_length) == 0;
  const std::string refusal = "(failure 6); nothing dumped\n";
  const std::string e = err.str();
  const bool overflow = file.record_length == 0 && status == 2 && e.size() >= refusal.size() &&
                        e.compare(e.size() - refusal.size(), refusal.size(), refusal) == 0;
  FD_FUZZ_CHECK(status == (whole && !overflow ? 0 : 2));
  return 0;
}
