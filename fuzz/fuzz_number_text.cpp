// Numbers as text both ways. Reading any text gives a finite value (or failure 6 for
// hundreds of digits before the point); the text written for any finite value of a
// kind has the plain-number form and reads back as that value to the kind's digits.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "records/number.h"

using namespace fd;

namespace {

// The value of a text number_to_text wrote, with its exponent forms ("1E+08", "1D+16"),
// in long double: the largest doubles round to 16 digits past the double range.
long double reference_value(std::string text) {
  for (char& c : text)
    if (c == 'D') c = 'E';
  char* end = nullptr;
  const long double v = std::strtold(text.c_str(), &end);
  FD_FUZZ_CHECK(end == text.c_str() + text.size());
  return v;
}

void check_written(Number n) {
  const std::string text = number_to_text(n);
  FD_FUZZ_CHECK(text.size() >= 2 && (text[0] == ' ' || text[0] == '-'));
  FD_FUZZ_CHECK(text.find_first_not_of("0123456789.ED+-", 1) == std::string::npos);
  const long double back = reference_value(text);
  const long double value = n.value;
  switch (n.kind) {
    case NumKind::Int16:
      FD_FUZZ_CHECK(back == value);
      FD_FUZZ_CHECK(text.find_first_of(".ED", 1) == std::string::npos);
      break;
    case NumKind::Single:
      FD_FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 1e-6L);
      break;
    case NumKind::Double:
      FD_FUZZ_CHECK(std::fabs(back - value) <= std::fabs(value) * 1e-15L);
      break;
  }
  const bool exponent_form = text.find_first_of("ED", 1) != std::string::npos;
  if (!exponent_form) {
    // Fixed notation is what text fields hold: reading it is the reference reading.
    FD_FUZZ_CHECK(text_to_number(text) == std::strtod(text.c_str(), nullptr));
    FD_FUZZ_CHECK(text.back() != '.');
    if (text.find('.') != std::string::npos) FD_FUZZ_CHECK(text.back() != '0');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
  switch (kind % 3) {
    case 0:
      check_written(i16(in.ConsumeIntegral<std::int16_t>()));
      break;
    case 1: {
      const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
      float f;
      std::memcpy(&f, &bits, 4);
      if (std::isfinite(f)) check_written(sng(f));
      break;
    }
    default: {
      const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
      double d;
      std::memcpy(&d, &bits, 8);
      if (std::isfinite(d)) check_written(dbl(d));
      break;
    }
  }
  // The rest is a text field's bytes.
  const std::string text = in.ConsumeRemainingBytesAsString();
  double v = 0;
  if (fuzz::expect_failure([&] { v = text_to_number(text); })) {
    FD_FUZZ_CHECK(std::isfinite(v));
    // A value read from a field, written back as a double, reads as the same value.
    if (std::fabs(v) < 1e16) check_written(dbl(v));
  }
  return 0;
}
