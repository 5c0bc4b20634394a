#pragma once
// The name typed for a report sent to a file, as it will be used: kept to the current
// directory (cut at the first "/" or "\"). Empty when the name must be refused: nothing
// left, a drive letter, more than one point, or one of the suite's own files
// (platform/suite_files.h, compared as the file layer cuts it, eight-plus-three, without
// regard to case).
#include <string>
#include <string_view>

namespace fd {

std::string list_file_name(std::string_view typed);

}  // namespace fd
