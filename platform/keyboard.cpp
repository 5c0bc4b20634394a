/*
 * Turns a key script into a queue of items and plays that queue back as a keyboard. The whole
 * script is parsed when a ScriptKeyboard is constructed, so a bad one throws before any key is
 * read. After that read_key takes items from the front, and whether the caller waits decides which
 * kind of item may answer.
 */
#include "platform/keyboard.h"

#include <map>
#include <stdexcept>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace fd {

namespace {
// Built once, on the first call. The transparent std::less<> lets find take a string_view; names
// match by exact case.
const std::map<std::string, std::string, std::less<>>& named_keys() {
  static const std::map<std::string, std::string, std::less<>> keys = [] {
    std::map<std::string, std::string, std::less<>> m = {
        {"Enter", key::enter}, {"Esc", key::esc},   {"Bksp", key::bksp}, {"Tab", key::tab},
        {"Up", key::up},       {"Down", key::down}, {"Left", key::left}, {"Right", key::right},
        {"Home", key::home},   {"End", key::end},   {"PgUp", key::pgup}, {"PgDn", key::pgdn},
        {"Ins", key::ins},     {"Del", key::del}};
    // Appended rather than "F" + to_string(n): GCC 12 at -O3 warns falsely (-Wrestrict)
    // on a literal prepended to a temporary string.
    for (int n = 1; n <= 10; ++n) m[std::string("F").append(std::to_string(n))] = key::f(n);
    // ctrl keeps the low five bits, so 'M' (0x4D) gives 13 and {Ctrl+M} is the same key as
    // {Enter}.
    for (char c = 'A'; c <= 'Z'; ++c) m[std::string("Ctrl+").append(1, c)] = key::ctrl(c);
    return m;
  }();
  return keys;
}
}  // namespace

std::deque<ScriptItem> parse_key_script(std::string_view script) {
  std::deque<ScriptItem> items;
  std::string plain;  // typed characters are gathered so UTF-8 converts as a whole
  // Must run before a named item is queued, or text typed ahead of it would come out after it.
  auto flush = [&] {
    for (char c : utf8_to_cp437(plain)) items.emplace_back(std::string(1, c));
    plain.clear();
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c == '\n' || c == '\r') continue;
    if (c != '{') {
      plain += c;
      continue;
    }
    // Only the opening brace is doubled; a "}" outside an item is plain text.
    if (i + 1 < script.size() && script[i + 1] == '{') {
      plain += '{';
      ++i;
      continue;
    }
    std::size_t close = script.find('}', i);
    if (close == std::string_view::npos)
      throw std::invalid_argument("key script: unclosed { at offset " + std::to_string(i));
    std::string_view name = script.substr(i + 1, close - i - 1);
    flush();
    if (name == "Hit") {
      items.emplace_back(ScriptHit{});
    } else {
      auto it = named_keys().find(name);
      if (it == named_keys().end())
        throw std::invalid_argument("key script: unknown key {" + std::string(name) + "}");
      items.emplace_back(it->second);
    }
    // The loop's own increment then steps past the brace.
    i = close;
  }
  flush();
  return items;
}

// A poll sees just the front item, so a {Hit} behind a typed key stays hidden until a waiting read
// takes that key. Waiting reads discard the hits they meet first.
std::string ScriptKeyboard::read_key(bool wait) {
  if (!wait) {
    // Only {Hit} answers a poll; typed keys wait for a read that waits.
    if (!items_.empty() && std::holds_alternative<ScriptHit>(items_.front())) {
      items_.pop_front();
      return " ";
    }
    return "";
  }
  while (!items_.empty() && std::holds_alternative<ScriptHit>(items_.front())) items_.pop_front();
  if (items_.empty()) throw KeysExhausted{};
  std::string k = std::get<std::string>(items_.front());
  items_.pop_front();
  return k;
}

}  // namespace fd
