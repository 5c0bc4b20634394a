#pragma once
// What a terminal delivers, turned into the key the PC keyboard gave.
#include <cstdint>
#include <string>

namespace fd {

// `function_key`: wget_wch said KEY_CODE_YES and `code` is a KEY_* value; otherwise
// `code` is a character. "" for anything the programs have no key for.
std::string pc_key(bool function_key, std::uint32_t code);

}  // namespace fd
