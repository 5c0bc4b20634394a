/*
 * Puts the files of a year-end close in place through a journal, and completes or undoes the work
 * if it was cut short. put_close_in_place writes the journal, renames and removes it;
 * finish_interrupted_close parses a leftover one and compares the files with their marks to choose
 * between finishing, restoring backups and dropping the new files. Both remove the journal last,
 * so another stop leaves it for the next start.
 */
#include "common/close_journal.h"

#include <cstdio>
#include <memory>

#include "common/data_lock.h"
#include "common/screen_helpers.h"
#include "platform/failure.h"

namespace fd {

namespace {

constexpr const char* heading = "YEAR-END CLOSE";
constexpr const char* ending = "END";

void rename_over(FileSystem& fs, const JournalRename& r) {
  // The target is passed first, the reverse of the field order in JournalRename.
  fs.put_in_place({fs.host_path(r.to), fs.host_path(r.from), -1});
}

}  // namespace

std::string close_mark(std::string_view bytes) {
  // 64-bit FNV-1a: each byte is xored in before the multiplication, which wraps modulo 2^64.
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return buf;
}

// Nothing is escaped, so no field may contain a bar or a line end, or read_journal would split it
// wrongly.
std::string journal_text(const std::vector<JournalRename>& renames) {
  std::string out = std::string(heading) + "\r\n";
  for (const auto& r : renames) out += r.from + "|" + r.to + "|" + r.mark + "|" + r.backup + "\r\n";
  return out + ending + "\r\n";
}

std::vector<JournalRename> read_journal(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    // A last line without its line end means a cut-off text, and the whole journal is rejected.
    if (end == std::string::npos) return {};
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  if (lines.size() < 3 || lines.front() != heading || lines.back() != ending) return {};
  std::vector<JournalRename> out;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t bar = lines[i].find('|', from);
      fields.push_back(lines[i].substr(from, bar == std::string::npos ? bar : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    if (fields.size() != 4) return {};
    out.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  return out;
}

void put_close_in_place(FileSystem& fs, const std::string& journal,
                        const std::vector<JournalRename>& renames) {
  // The journal must be complete before the first rename; if a rename throws, it stays behind for
  // finish_interrupted_close.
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
  // An unreadable or incomplete journal gives no renames, so neither flag is set and just the
  // journal is removed below.
  const std::vector<JournalRename> renames = read_journal(fs.read_text(journal).value_or(""));
  bool whole = !renames.empty(), begun = false;
  auto holds = [&](const std::string& name, const std::string& mark) {
    return fs.exists(name) && close_mark(fs.read_text(name).value_or("")) == mark;
  };
  // A matching `from` is still to be renamed, a matching `to` is already done, and neither means
  // the close cannot be finished. One done and one lost leads to the restore branch.
  for (const auto& r : renames) {
    if (holds(r.from, r.mark))
      continue;
    else if (holds(r.to, r.mark))
      begun = true;
    else
      whole = false;
  }
  if (whole) {
    for (const auto& r : renames)
      if (fs.exists(r.from)) rename_over(fs, r);
  } else if (begun) {
    // Some files are in place and the others cannot follow: the renamed ones go back to
    // their copies from before the close.
    for (const auto& r : renames)
      if (!fs.exists(r.backup)) {
        // All backups are checked before any is copied back, so this failure changes no data file;
        // the throw also keeps the journal.
        message_box(ctx, close_journal::unfinished);
        throw Failure(failure::file_not_found, close_journal::unfinished);
      }
    for (const auto& r : renames) {
      // A target without the new mark was not replaced by the close and is left alone.
      if (holds(r.to, r.mark)) fs.replace_file(r.to, fs.read_text(r.backup).value_or(""));
      if (fs.exists(r.from)) fs.remove(r.from);
    }
  } else {
    for (const auto& r : renames)
      if (fs.exists(r.from)) fs.remove(r.from);
  }
  fs.remove(journal);
}

}  // namespace fd
