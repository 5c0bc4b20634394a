// Key scripts as a headless run takes them. An unknown or unclosed {...} item is
// refused with std::invalid_argument (the run reports it); every parsed key is one
// byte or a zero byte and a scan code, and the keyboard hands them out in order.
#include <stdexcept>

#include "fuzz/fuzz_support.h"
#include "platform/keyboard.h"

using namespace fd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  std::deque<ScriptItem> items;
  try {
    items = parse_key_script(script);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  FD_FUZZ_CHECK(items.size() <= script.size());
  std::size_t keys = 0, hits = 0;
  for (const ScriptItem& item : items) {
    if (std::holds_alternative<ScriptHit>(item)) {
      ++hits;
      continue;
    }
    const std::string& k = std::get<std::string>(item);
    FD_FUZZ_CHECK(k.size() == 1 || (k.size() == 2 && k[0] == '\0'));
    ++keys;
  }
  // Plain ASCII without braces types itself, line ends left out.
  if (script.find_first_of("{}") == std::string_view::npos) {
    bool ascii = true;
    std::size_t typed = 0;
    for (char c : script) {
      ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      typed += c != '\r' && c != '\n';
    }
    if (ascii) FD_FUZZ_CHECK(keys == typed && hits == 0);
  }
  ScriptKeyboard keyboard(script);
  std::size_t read = 0;
  try {
    for (;;) {
      (void)keyboard.read_key(read % 3 == 0);  // the two polls between take only {Hit}
      ++read;
      FD_FUZZ_CHECK(read <= 3 * (keys + hits) + 3);  // every third read waits and takes one
    }
  } catch (const KeysExhausted&) {
  }
  FD_FUZZ_CHECK(keyboard.exhausted());
  return 0;
}
