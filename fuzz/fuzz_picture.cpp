// Print pictures with any items: a picture from a report or a screen may meet any
// value, so only failure 5 (a text for a number field, a number for a text field, no
// field at all) is an expected outcome.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstring>

#include "common/picture.h"
#include "fuzz/fuzz_support.h"

using namespace fd;

namespace {

Number some_number(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegral<std::uint8_t>() % 4) {
    case 0:
      return i16(in.ConsumeIntegral<std::int16_t>());
    case 1: {
      const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
      float f;
      std::memcpy(&f, &bits, 4);
      return sng(std::isfinite(f) ? f : 0.0f);
    }
    case 2: {
      const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
      double d;
      std::memcpy(&d, &bits, 8);
      return dbl(std::isfinite(d) ? d : 0.0);
    }
    default:  // money: cents, the common case
      return dbl(static_cast<double>(in.ConsumeIntegral<std::int32_t>()) / 100);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string picture = in.ConsumeRandomLengthString(80);
  std::vector<PrintValue> items;
  const int count = in.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    if (in.ConsumeBool())
      items.emplace_back(in.ConsumeRandomLengthString(40));
    else
      items.emplace_back(some_number(in));
  }
  std::string out;
  if (fuzz::expect_failure([&] { out = format_picture(picture, items); })) {
    // No field widens without bound: a number too wide for its field is written whole
    // with a "%" in front, so allow each item its own widest text.
    std::size_t bound = picture.size() + 1;
    for (const PrintValue& v : items)
      bound += picture.size() + 2 + (std::holds_alternative<std::string>(v) ? std::get<std::string>(v).size() : 500);
    FD_FUZZ_CHECK(out.size() <= bound);
  }
  if (!items.empty() && std::holds_alternative<Number>(items[0]))
    fuzz::expect_failure([&] { (void)format_numeric_field(picture, std::get<Number>(items[0])); });
  return 0;
}
