/*
 * Writes a file as a whole through the file system and turns a failure into a message that ends
 * the program.
 */
#include "common/file_replace.h"

#include "common/screen_helpers.h"
#include "common/trap.h"
#include "platform/failure.h"

namespace fd {

std::string not_replaced_message(std::string_view name, int failure_number) {
  const std::string reason = failure_number == failure::disk_full           ? "DISK FULL"
                             : failure_number == failure::permission_denied ? "NO ACCESS"
                                                                            : "DISK ERROR";
  const std::string tail = " NOT WRITTEN (" + reason + ") - THE OLD FILE IS UNCHANGED";
  // The room is unsigned, so message_width must be at least the tail plus the four characters of
  // "*** ".
  const std::size_t room = message_width - 4 - tail.size();
  // A long name loses its front, which keeps the file's own name and extension.
  if (name.size() > room) name = name.substr(name.size() - room);
  return "*** " + std::string(name) + tail;
}

void replace_whole_file(Context& ctx, std::string_view name, std::string_view bytes,
                        std::source_location where) {
  try {
    ctx.files().replace_file(name, bytes);
  } catch (const Failure& f) {
    // The defaulted source location makes this the line of the caller.
    end_with_file_message(ctx, not_replaced_message(name, f.number), f.number,
                          static_cast<int>(where.line()));
  }
}

}  // namespace fd
