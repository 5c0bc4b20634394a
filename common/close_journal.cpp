#include "common/close_journal.h"

#include <memory>

#include "common/data_lock.h"
#include "common/screen_helpers.h"
#include "platform/failure.h"

namespace fd {

namespace {

constexpr const char* heading = "YEAR-END CLOSE";
constexpr const char* ending = "END";

void rename_over(FileSystem& fs, const JournalRename& r) {
  fs.put_in_place({fs.host_path(r.to), fs.host_path(r.from), -1});
}

}  // namespace

std::string journal_text(const std::vector<JournalRename>& renames) {
  std::string out = std::string(heading) + "\r\n";
  for (const auto& r : renames) out += r.from + "|" + r.to + "|" + std::to_string(r.length) + "\r\n";
  return out + ending + "\r\n";
}

std::vector<JournalRename> read_journal(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) return {};
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  if (lines.size() < 3 || lines.front() != heading || lines.back() != ending) return {};
  std::vector<JournalRename> out;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::size_t a = l.find('|'), b = l.rfind('|');
    if (a == std::string::npos || a == b) return {};
    JournalRename r{l.substr(0, a), l.substr(a + 1, b - a - 1), 0};
    try {
      r.length = std::stoull(l.substr(b + 1));
    } catch (const std::exception&) {
      return {};
    }
    out.push_back(std::move(r));
  }
  return out;
}

void put_close_in_place(FileSystem& fs, const std::string& journal, const std::vector<JournalRename>& renames) {
  fs.replace_file(journal, journal_text(renames));
  for (const auto& r : renames) rename_over(fs, r);
  fs.remove(journal);
}

void finish_interrupted_close(Context& ctx, bool holds_data_lock) {
  FileSystem& fs = ctx.files();
  const std::string journal = ctx.settings.data_drive + close_journal_name;
  if (!fs.exists(journal)) return;
  std::unique_ptr<FileLock> lock;
  if (!holds_data_lock) lock = take_data_lock(ctx);
  if (!fs.exists(journal)) return;  // the holder finished it while we waited
  const std::vector<JournalRename> renames = read_journal(fs.read_text(journal).value_or(""));
  bool whole = !renames.empty(), begun = false;
  for (const auto& r : renames) {
    if (fs.exists(r.from))
      whole = whole && fs.length(r.from) == r.length;
    else if (fs.length(r.to) == r.length)
      begun = true;
    else
      whole = false;
  }
  if (whole) {
    for (const auto& r : renames)
      if (fs.exists(r.from)) rename_over(fs, r);
  } else if (begun) {
    // Some files are in place and the others cannot follow: say so rather than go on
    // with files that disagree.
    message_box(ctx, close_journal::unfinished);
    throw Failure(failure::path_not_found, close_journal::unfinished);
  } else {
    for (const auto& r : renames)
      if (fs.exists(r.from)) fs.remove(r.from);
  }
  fs.remove(journal);
}

}  // namespace fd
