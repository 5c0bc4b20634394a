// MBF singles and doubles as the data files hold them: any 4 or 8 bytes decode to a
// finite value that encodes back to the same value; any finite double either encodes
// (and decodes to itself, rounded to the format) or is refused with failure 6 and the
// bytes untouched.
#include <cmath>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "records/mbf.h"

using namespace fd;

namespace {

void check_single_bytes(const unsigned char* b) {
  const double v = mbf_single_to_double(b);
  FD_FUZZ_CHECK(std::isfinite(v));
  unsigned char again[4];
  double_to_mbf_single(v, again);  // a decoded value always fits: no failure expected
  FD_FUZZ_CHECK(mbf_single_to_double(again) == v);
}

void check_double_bytes(const unsigned char* b) {
  const double v = mbf_double_to_double(b);
  FD_FUZZ_CHECK(std::isfinite(v));
  unsigned char again[8];
  // The decode rounds 55 bits to 52, which can carry past the largest MBF double.
  if (!fuzz::expect_failure([&] { double_to_mbf_double(v, again); })) return;
  FD_FUZZ_CHECK(mbf_double_to_double(again) == v);
}

void check_native(double v) {
  unsigned char s[4] = {1, 2, 3, 4};
  const unsigned char s_before[4] = {1, 2, 3, 4};
  try {
    double_to_mbf_single(v, s);
    const double back = mbf_single_to_double(s);
    FD_FUZZ_CHECK(std::isfinite(back));
    // Rounded to 24 bits, or 0 below the format's range.
    FD_FUZZ_CHECK(back == 0 || std::fabs(back - v) <= std::fabs(v) * 0x1p-24);
    FD_FUZZ_CHECK(back != 0 || std::fabs(v) < 0x1p-120);
  } catch (const Failure& f) {
    FD_FUZZ_CHECK(f.number == failure::overflow);
    FD_FUZZ_CHECK(std::memcmp(s, s_before, 4) == 0);
    FD_FUZZ_CHECK(!std::isfinite(v) || std::fabs(v) > 0x1p120);
  }
  unsigned char d[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const unsigned char d_before[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  try {
    double_to_mbf_double(v, d);
    const double back = mbf_double_to_double(d);
    FD_FUZZ_CHECK(back == v || (back == 0 && std::fabs(v) < 0x1p-120));
  } catch (const Failure& f) {
    FD_FUZZ_CHECK(f.number == failure::overflow);
    FD_FUZZ_CHECK(std::memcmp(d, d_before, 8) == 0);
    FD_FUZZ_CHECK(!std::isfinite(v) || std::fabs(v) > 0x1p120);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fields sit at any offset of a record: every 4 and 8 bytes of the input decode.
  for (std::size_t p = 0; p + 4 <= size; ++p) check_single_bytes(data + p);
  for (std::size_t p = 0; p + 8 <= size; ++p) check_double_bytes(data + p);
  // Native values (most of them refused, and a refusal is an exception) every 8 bytes.
  for (std::size_t p = 0; p + 8 <= size; p += 8) {
    double v;
    std::memcpy(&v, data + p, 8);
    check_native(v);
  }
  return 0;
}
