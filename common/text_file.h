#pragma once
// Sequential text files: lines end in CR LF (a lone LF is taken too); a DOS end-of-file
// mark (byte 26) ends the text.
#include <string>
#include <string_view>
#include <vector>

namespace fd {

std::vector<std::string> split_lines(std::string_view text);

}  // namespace fd
