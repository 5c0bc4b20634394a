// STATETAX.QZD as ticket entry reads it: code, rate pairs up to the state's entry. The
// first two input bytes are the state code looked up, the rest is the file.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "records/sort_files.h"
#include "records/tables.h"

using namespace fd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string code(reinterpret_cast<const char*>(data), 2);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  fuzz::put_file("STATETAX.QZD", bytes);
  PosixFileSystem fs(fuzz::scratch_dir());
  StateTax tax;
  if (fuzz::expect_failure([&] { tax = lookup_state_tax(fs, code); })) {
    if (tax.state_rate) FD_FUZZ_CHECK(std::isfinite(*tax.state_rate));
    if (tax.diesel_rate) FD_FUZZ_CHECK(std::isfinite(*tax.diesel_rate));
    if (code == "DI") FD_FUZZ_CHECK(tax.state_rate == tax.diesel_rate);
  }
  return 0;
}
