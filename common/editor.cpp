/*
 * Runs a one-line overtype field and reports which key ended it. The state sits in ctx.editor: a
 * caller sets row, column and text, then edit_field draws, reads a key and changes the text until
 * a key ends the edit. ask_field wraps this, running a hot key's handler when the ending code has
 * one and then editing again or returning.
 */
#include "common/editor.h"

#include "common/keep.h"
#include "platform/cp437.h"

namespace fd {

namespace {

// Draws the field with the two colours swapped, which marks it as being edited.
void redraw(Context& ctx) {
  ctx.colour(ctx.settings.bg_colour, ctx.settings.fg_colour);
  ctx.at(ctx.editor.edit_row, ctx.editor.edit_col, ctx.editor.edit_text);
  ctx.editor.edit_result = edit::enter;
}

// Positions count from 1, so position 3 of a field at column 10 is column 12. A blank is drawn as
// a shade block so the cursor stays visible on it.
void show_cursor_cell(Context& ctx, std::size_t pos) {
  ctx.colour(ctx.settings.bg_colour + 16, ctx.settings.fg_colour);
  int col = ctx.editor.edit_col + static_cast<int>(pos) - 1;
  unsigned char under =
      pos <= ctx.editor.edit_text.size() ? static_cast<unsigned char>(ctx.editor.edit_text[pos - 1]) : ' ';
  ctx.at(ctx.editor.edit_row, col,
         under > ' ' ? std::string(1, static_cast<char>(under)) : std::string("▒"_cp437));
  // The terminal's own cursor sits on the cell too, for terminals that do not blink.
  ctx.screen().set_cursor(ctx.editor.edit_row, col);
  ctx.screen().show_cursor(true);
}

FieldResult ended(const Context& ctx) {
  return {ctx.editor.edit_result, ctx.editor.edit_text};
}

void finish(Context& ctx, int code) {
  ctx.editor.edit_result = code;
  // Colours must be reset before the text is drawn again, or the finished field would stay
  // reversed.
  ctx.normal_colours();
  ctx.at(ctx.editor.edit_row, ctx.editor.edit_col, ctx.editor.edit_text);
}

}  // namespace

void edit_field(Context& ctx, FieldKind kind) {
  std::string& text = ctx.editor.edit_text;
  // Taken once, since each edit below keeps the text's length.
  const std::size_t len = text.size();
  ctx.editor.edit_key.clear();
  std::size_t pos = 1;
  bool first_key = true;
  for (;;) {
    redraw(ctx);
    show_cursor_cell(ctx, pos);
    std::string k = ctx.keyboard().read_key(true);
    ctx.editor.edit_key = k;
    ctx.normal_colours();
    // Only the first key can replace the default, so Right followed by a digit edits in place.
    const bool replaces_default = first_key && kind == FieldKind::number;
    first_key = false;
    // An extended key arrives as two bytes, a zero and then the scan code.
    if (k.size() == 2 && k[0] == '\0') {
      switch (k[1]) {
        case scan::end:
          if (pos == 1) {
            // Only as much of "END" as fits is written, and the rest stays: "164.85" becomes
            // "END.85".
            text.replace(0, std::min<std::size_t>(3, len),
                         std::string("END").substr(0, std::min<std::size_t>(3, len)));
            return finish(ctx, edit::enter);
          }
          pos = len;
          continue;
        case scan::home:
          pos = 1;
          continue;
        case scan::right:
          if (pos < len) {
            ++pos;
            continue;
          }
          return finish(ctx, edit::right_out);
        case scan::left:
          if (pos > 1) {
            --pos;
            continue;
          }
          return finish(ctx, edit::left_out);
        case scan::ins:
          if (pos <= len) {
            // The last character drops off to keep the width: "ABCD" becomes " ABC".
            text.insert(pos - 1, 1, ' ');
            text.pop_back();
          }
          continue;
        case scan::del:
          if (pos <= len) {
            text.erase(pos - 1, 1);
            text.push_back(' ');
          }
          continue;
        case scan::up:
          return finish(ctx, edit::up);
        case scan::pgup:
          return finish(ctx, edit::page_up);
        case scan::down:
          return finish(ctx, edit::down);
        case scan::pgdn:
          return finish(ctx, edit::page_down);
        default:
          return finish(ctx, edit::enter);
      }
    }
    if (k.empty()) continue;
    unsigned char c = static_cast<unsigned char>(k[0]);
    if (c == 13) return finish(ctx, edit::enter);
    if (c == 8) {
      // Blanks the character under the cursor before moving left, so at the first position it
      // still blanks, then beeps.
      if (pos <= len) text[pos - 1] = ' ';
      if (pos > 1)
        --pos;
      else
        ctx.beep();
      continue;
    }
    if (c == 27 || c == '^') {
      ctx.editor.edit_result = edit::esc;
      ctx.normal_colours();
      // Esc skips finish: only the first cell is blanked on screen, and edit_text keeps what was
      // typed.
      ctx.at(ctx.editor.edit_row, ctx.editor.edit_col, " ");
      return;
    }
    if (c == '@') return finish(ctx, edit::at_sign);
    // Enter, Backspace and Esc are handled above, so they don't get here. Ctrl+O, 15, gives 25.
    if (c < 32) return finish(ctx, c + 10);
    if (c == '?') return finish(ctx, edit::question);
    // A field of no width has no character to overwrite.
    if (len == 0) {
      ctx.beep();
      continue;
    }
    if (replaces_default) text.assign(len, ' ');
    text[pos - 1] = static_cast<char>(c);
    if (pos < len) ++pos;
  }
}

FieldResult edit_at(Context& ctx, int row, int col, std::string default_text, FieldKind kind) {
  ctx.editor.edit_row = row;
  ctx.editor.edit_col = col;
  ctx.editor.edit_text = std::move(default_text);
  edit_field(ctx, kind);
  return ended(ctx);
}

FieldResult edit_replacing_default(Context& ctx, int row, int col, std::string default_text) {
  return edit_at(ctx, row, col, std::move(default_text), FieldKind::number);
}

HotKeys::HotKeys(std::initializer_list<std::pair<const int, Handler>> keys) {
  for (const auto& [code, handler] : keys) set(code, handler);
}

void HotKeys::set(int code, Handler handler, AfterKey after) {
  keys_[code] = Entry{std::move(handler), after};
}

FieldResult ask_field(Context& ctx, const HotKeys& keys, FieldKind kind) {
  for (;;) {
    edit_field(ctx, kind);
    auto hot = keys.keys_.find(ctx.editor.edit_result);
    if (hot == keys.keys_.end()) return ended(ctx);
    {
      // The inner block ends before the result is read, so the host field's state is back in place
      // even if the handler edited a field of its own.
      const Keep<EditorState> interrupted(ctx.editor);
      hot->second.handler();
    }
    // The entry is read again after its handler ran, so a handler must not remove its own key.
    if (hot->second.after == AfterKey::finish) return ended(ctx);
  }
}

FieldResult ask_field(Context& ctx, int row, int col, std::string default_text, const HotKeys& keys,
                      FieldKind kind) {
  ctx.editor.edit_row = row;
  ctx.editor.edit_col = col;
  ctx.editor.edit_text = std::move(default_text);
  return ask_field(ctx, keys, kind);
}

}  // namespace fd
