#pragma once
// The files NAMEIDX leaves: the nine work files in the current directory and the name
// link under the data drive, each written whole.
#include <array>
#include <memory>
#include <string>

#include "common/context.h"
#include "lookup/link_rebuild.h"

namespace fd::nameidx {

// "1NAME.TMP" ... "9NAME.TMP".
std::string work_file_name(int k);
// Deletes every ?NAME.TMP of the current directory; a file that cannot be deleted is
// left alone.
void delete_work_files(Context& ctx);

// The nine work files, created empty when opened.
class WorkFiles {
 public:
  explicit WorkFiles(Context& ctx);
  void write(const NameLinkFiles& files);

 private:
  std::array<std::unique_ptr<RecordFile>, 10> files_;  // [1..9]
};

// Replaces CUSNAME.QZD under the data drive.
void write_name_link(Context& ctx, const NameLinkFiles& files);

}  // namespace fd::nameidx
