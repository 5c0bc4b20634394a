#pragma once
// The fixed-width overtype field editor. In: ctx.editor's edit_row, edit_col and edit_text
// (its length is the field width). Out: the edited edit_text, edit_result and edit_key.
// The calls that place a field return how it ended and what it read (a FieldResult);
// ctx.editor keeps the same, for a hot key's handler and a pop-up putting it back.
//   99 Enter (also other extended keys, End at the first position)   1 Esc or "^"
//    3 "@"   4 Left at the first position   5 Up   6 Right at the last position
//    7 Down  8 Page Up   9 Page Down   98 "?"   11-41 control keys (code + 10)
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

#include "common/context.h"

namespace fd {

namespace edit {
inline constexpr int enter = 99;
inline constexpr int esc = 1;
inline constexpr int at_sign = 3;
inline constexpr int left_out = 4;
inline constexpr int up = 5;
inline constexpr int right_out = 6;
inline constexpr int down = 7;
inline constexpr int page_up = 8;
inline constexpr int page_down = 9;
inline constexpr int question = 98;
inline constexpr int ctrl(char letter) {
  return (letter & 0x1F) + 10;
}
// The user went back: Esc, "@", Left out of the first position or Up.
inline constexpr bool went_back(int code) {
  return code < right_out;
}
// The user moved on without an answer: Right out of the last position, Down, Page Up or Down.
inline constexpr bool moved_on(int code) {
  return code >= right_out && code <= page_down;
}
}  // namespace edit

// How the first key typed treats the default. Text is typed over in place (a name is
// corrected letter by letter); in a number field the first character typed at the first
// position replaces the whole default, so "50" over "164.85" is 50, not 504.85. Any
// other key first (Right, End, Enter, ...) keeps the default for editing in place.
enum class FieldKind { text, number };

// How a field ended (a code above) and the edited text, as wide as the field.
struct FieldResult {
  int code = 0;
  std::string text;
};

void edit_field(Context& ctx, FieldKind kind = FieldKind::text);

// Sets the calling variables and edits: the common way to ask for one field.
FieldResult edit_at(Context& ctx, int row, int col, std::string default_text,
                    FieldKind kind = FieldKind::text);
// As edit_at for a text whose default is only a suggestion (a file name): a character typed
// as the first key starts the field afresh, as in a number field.
FieldResult edit_replacing_default(Context& ctx, int row, int col, std::string default_text);

// What the field loop does once a hot key's handler has run.
enum class AfterKey {
  reopen,  // edit the same field again with the text it had when the key was pressed
  finish,  // end the edit with the key's code, as a key without a handler does
};

// A screen's hot keys by the result code the editor gives for them (edit::ctrl('O'),
// edit::question, ...). A dialogue builds its keys once, in its member initialisers (an
// initialiser list, or a table bound by one function), and changes them no more.
class HotKeys {
 public:
  using Handler = std::function<void()>;
  HotKeys() = default;
  HotKeys(std::initializer_list<std::pair<const int, Handler>> keys);
  void set(int code, Handler handler, AfterKey after = AfterKey::reopen);
  void remove(int code) { keys_.erase(code); }
  bool empty() const { return keys_.empty(); }

 private:
  friend FieldResult ask_field(Context& ctx, const HotKeys& keys, FieldKind kind);
  struct Entry {
    Handler handler;
    AfterKey after = AfterKey::reopen;
  };
  std::map<int, Entry> keys_;
};

// The field loop every entry screen edits through: edits edit_text at edit_row and
// edit_col; a code with a handler runs it and, by default, opens the field again with
// the editor's state (position, text, ...) as it was when the key was pressed. Returns
// the code that ended the edit and the text it left.
FieldResult ask_field(Context& ctx, const HotKeys& keys, FieldKind kind = FieldKind::text);
FieldResult ask_field(Context& ctx, int row, int col, std::string default_text, const HotKeys& keys,
                      FieldKind kind = FieldKind::text);

}  // namespace fd
