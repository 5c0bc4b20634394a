#pragma once
// What a terminal delivers, turned into the key the PC keyboard gave.
#include <cstdint>
#include <string>

namespace fd {

// `function_key`: wget_wch said KEY_CODE_YES and `code` is a KEY_* value; otherwise
// `code` is a character. "" for anything the programs have no key for.
std::string pc_key(bool function_key, std::uint32_t code);

// Teaches the current curses screen the key sequences common terminals send that its
// terminfo entry may lack, so that such a key does not arrive as Esc and some letters.
void define_missing_keys();

}  // namespace fd
