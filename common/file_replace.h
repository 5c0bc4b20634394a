#pragma once
// Files the programs rewrite whole (the name and address links, sort files, MRGCON, the
// statement messages) are replaced, never written over in place (FileSystem::
// replace_file): the old file stays until the new one is complete. When the new one
// cannot be written the program ends saying which file was not written and that the
// old one is unchanged, with the failure's number and step as every file failure.
#include <source_location>
#include <string>
#include <string_view>

#include "common/context.h"

namespace fd {

void replace_whole_file(Context& ctx, std::string_view name, std::string_view bytes,
                        std::source_location where = std::source_location::current());

// "*** CUSNAME.QZD NOT WRITTEN (DISK FULL) - THE OLD FILE IS UNCHANGED"; fits the
// message box whatever the name.
std::string not_replaced_message(std::string_view name, int failure_number);

}  // namespace fd
