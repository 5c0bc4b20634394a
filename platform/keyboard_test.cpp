#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include "platform/failure.h"

namespace fd {
namespace {

std::vector<std::string> keys_of(std::string_view script) {
  ScriptKeyboard k(script);
  std::vector<std::string> out;
  while (!k.exhausted()) out.push_back(k.read_key(true));
  return out;
}

TEST(KeyScript, NamedKeysAndCharacters) {
  EXPECT_EQ(keys_of("ab{Enter}{Esc}{Bksp}{Tab}"),
            (std::vector<std::string>{"a", "b", "\r", "\x1b", "\b", "\t"}));
  // The PC's scan codes, spelled out so that a wrong constant in key:: or scan:: shows.
  std::vector<std::string> extended;
  for (char code : std::string_view("HPKMGOIQRS")) extended.push_back(std::string{'\0', code});
  EXPECT_EQ(keys_of("{Up}{Down}{Left}{Right}{Home}{End}{PgUp}{PgDn}{Ins}{Del}"), extended);
  EXPECT_EQ(extended, (std::vector<std::string>{key::up, key::down, key::left, key::right, key::home,
                                                key::end, key::pgup, key::pgdn, key::ins, key::del}));
  EXPECT_EQ(keys_of("{F1}{F10}{Ctrl+A}{Ctrl+Z}"),
            (std::vector<std::string>{std::string{'\0', ';'}, std::string{'\0', 'D'}, "\x01", "\x1a"}));
}

TEST(KeyScript, BracesLineEndsAndCodePage) {
  EXPECT_EQ(keys_of("{{x}\r\ny\n"), (std::vector<std::string>{"{", "x", "}", "y"}));
  EXPECT_EQ(keys_of("é"), (std::vector<std::string>{"\x82"}));
}

TEST(KeyScript, UnknownKeyIsAnError) {
  EXPECT_THROW(parse_key_script("{Foo}"), std::invalid_argument);
  EXPECT_THROW(parse_key_script("{Enter"), std::invalid_argument);
}

TEST(KeyScript, PollsFindOnlyHits) {
  ScriptKeyboard k("a{Hit}b");
  EXPECT_EQ(k.read_key(false), "");  // a typed key waits for a read that waits
  EXPECT_EQ(k.read_key(true), "a");
  EXPECT_NE(k.read_key(false), "");  // the hit
  EXPECT_EQ(k.read_key(false), "");
  EXPECT_EQ(k.read_key(true), "b");
  EXPECT_THROW(k.read_key(true), KeysExhausted);
}

TEST(KeyScript, WaitingReadSkipsHits) {
  ScriptKeyboard k("{Hit}{Hit}c");
  EXPECT_EQ(k.read_key(true), "c");
  ScriptKeyboard only_hits("{Hit}");
  EXPECT_THROW(only_hits.read_key(true), KeysExhausted);
}

// A script run has nobody to read the screen: a hold takes nothing and never waits out its
// time (a hold that did would stall this test for a minute).
TEST(KeyScript, HoldReturnsAtOnceAndKeepsTheScript) {
  struct Case {
    std::string_view script;
    std::string after;  // what a poll, then a waiting read, find after the hold
  };
  const Case cases[] = {{"a{Hit}", "|a"}, {"{Hit}a", " |a"}, {"{Enter}", "|\r"}};
  for (const Case& c : cases) {
    ScriptKeyboard k(c.script);
    std::size_t before = k.remaining();
    k.hold(60'000);
    EXPECT_EQ(k.remaining(), before) << c.script;
    std::string found = k.read_key(false);
    found.append("|").append(k.read_key(true));
    EXPECT_EQ(found, c.after) << c.script;
  }
  ScriptKeyboard none("");
  EXPECT_NO_THROW(none.hold(60'000));  // no keys left is no reason to end a run here
}

}  // namespace
}  // namespace fd
