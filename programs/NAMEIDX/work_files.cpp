/*
 * Clears old work files, opens nine empty ones, fills them from the lists sorted in memory, and
 * last replaces the name link.
 */
#include "programs/NAMEIDX/work_files.h"

#include "common/file_replace.h"
#include "platform/failure.h"
#include "records/links.h"

namespace fd::nameidx {

std::string work_file_name(int k) {
  return std::to_string(k) + "NAME.TMP";
}

void delete_work_files(Context& ctx) {
  try {
    for (const std::string& name : ctx.files().list("?NAME.TMP")) {
      // Caught per file, so one failed delete does not stop the rest; the outer catch covers the
      // listing.
      try {
        ctx.files().remove(name);
      } catch (const Failure&) {
      }
    }
  } catch (const Failure&) {
  }
}

WorkFiles::WorkFiles(Context& ctx) {
  for (int k = 1; k <= 9; ++k) {
    auto& f = files_[static_cast<std::size_t>(k)];
    f = ctx.files().open_record(work_file_name(k));
    // Only the name link is kept: the work files are rebuilt by every run.
    f->mark_scratch();
    // A leftover that could not be deleted keeps its old bytes, and write() skips empty lists, so
    // it is emptied here.
    f->truncate(0);
  }
}

void WorkFiles::write(const NameLinkFiles& files) {
  for (int k = 1; k <= 9; ++k) {
    const std::string& bytes = files.work[static_cast<std::size_t>(k)];
    if (!bytes.empty()) files_[static_cast<std::size_t>(k)]->write_at(0, bytes.data(), bytes.size());
  }
}

void write_name_link(Context& ctx, const NameLinkFiles& files) {
  // Only the link takes the drive prefix; work files open by bare name.
  replace_whole_file(ctx, ctx.settings.data_drive + cusname_file_name, files.link);
}

}  // namespace fd::nameidx
