#pragma once
// A report sent to a file: the name typed for it, as the report programs take it.
#include <string>
#include <string_view>

namespace fd {

// The name typed for a report file as it will be used: kept to the current directory
// (cut at the first "/" or "\"). Empty when the name must be refused: nothing left, a
// drive letter, or one of the suite's own files (platform/suite_files.h, compared as the
// file layer cuts it, eight-plus-three, without regard to case).
std::string report_file_name(std::string_view typed);

}  // namespace fd
