#pragma once
// Keys arrive as the PC delivered them: one byte, or a zero byte and the scan code
// of an extended key. Backspace is 8, Enter 13, Esc 27, Ctrl+letter 1-26.
#include <deque>
#include <string>
#include <string_view>
#include <variant>

namespace fd {

// The scan codes of the extended keys, the second byte of such a key, so a dispatcher
// can switch on k[1]. F1-F10 are ";" to "D".
namespace scan {
inline constexpr char up = 'H', down = 'P', left = 'K', right = 'M', home = 'G', end = 'O', pgup = 'I',
                      pgdn = 'Q', ins = 'R', del = 'S', f1 = ';';
}  // namespace scan

namespace key {
inline const std::string enter = "\r";
inline const std::string esc = "\x1b";
inline const std::string bksp = "\b";
inline const std::string tab = "\t";
inline const std::string up{'\0', scan::up};
inline const std::string down{'\0', scan::down};
inline const std::string left{'\0', scan::left};
inline const std::string right{'\0', scan::right};
inline const std::string home{'\0', scan::home};
inline const std::string end{'\0', scan::end};
inline const std::string pgup{'\0', scan::pgup};
inline const std::string pgdn{'\0', scan::pgdn};
inline const std::string ins{'\0', scan::ins};
inline const std::string del{'\0', scan::del};
inline std::string f(int n) {
  return std::string{'\0', static_cast<char>(scan::f1 + n - 1)};
}
inline std::string ctrl(char letter) {
  return std::string(1, static_cast<char>(letter & 0x1F));
}
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // wait: block until a key comes. Without wait: the key if one is pending, else "".
  // A scripted keyboard throws KeysExhausted when a waiting read finds no key left.
  virtual std::string read_key(bool wait) = 0;
  // Lets the screen be read for a while without asking for a key: returns after
  // `milliseconds`, or at once when a key is typed (that key stays for the next read).
  // A keyboard that cannot wait, such as a script's, returns at once and keeps its keys.
  virtual void hold(int milliseconds) { (void)milliseconds; }
  // Keys from a key script (a headless run), not a person at the keyboard.
  virtual bool scripted() const { return false; }
};

// One item of a key script: a key, or {Hit} (a key for a check that only polls).
struct ScriptHit {};
using ScriptItem = std::variant<std::string, ScriptHit>;

// Parses the key-script notation: characters type themselves (UTF-8 text becomes
// CP437), {Enter} {Esc} {Bksp} {Tab} {Up} {Down} {Left} {Right} {Home} {End} {PgUp}
// {PgDn} {Ins} {Del} {F1}..{F10} {Ctrl+A}..{Ctrl+Z} {Hit}; "{{" is a literal "{"; line
// ends are ignored. Throws std::invalid_argument naming an unknown {...} item.
std::deque<ScriptItem> parse_key_script(std::string_view script);

class ScriptKeyboard : public Keyboard {
 public:
  explicit ScriptKeyboard(std::string_view script) : items_(parse_key_script(script)) {}
  std::string read_key(bool wait) override;
  bool scripted() const override { return true; }
  bool exhausted() const { return items_.empty(); }
  std::size_t remaining() const { return items_.size(); }

 private:
  std::deque<ScriptItem> items_;
};

}  // namespace fd
