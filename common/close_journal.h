#pragma once
// The year-end close changes several files that must agree. Their new versions are
// written whole beside the old ones and synced; then this journal, written whole, lists
// the renames that put them in place; then the renames run and the journal goes. A
// program that starts while the journal is there finishes the renames before it opens
// any data (or, when a new file is not what the journal says, removes the new files),
// so a stop at any write leaves the data as it was before the close or after it. When a
// rename failed and took its new file with it, the files already renamed are put back
// from the close's backup copies, which the journal names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"

namespace fd {

// Beside the customer master, under the data drive.
inline constexpr const char* close_journal_name = "YEAREND.JNL";

struct JournalRename {
  std::string from, to;  // names as the programs open them (data drive included)
  std::string mark;      // close_mark of the new file
  std::string backup;    // the copy of `to` as it was before the close
};

// Length and checksum of a file's bytes: what the renamed file must hold.
std::string close_mark(std::string_view bytes);

std::string journal_text(const std::vector<JournalRename>& renames);
// Empty when the text is not a whole journal.
std::vector<JournalRename> read_journal(const std::string& text);

// Writes the journal, makes the renames and removes it.
void put_close_in_place(FileSystem& fs, const std::string& journal,
                        const std::vector<JournalRename>& renames);

// At start-up: when a journal is there, finishes or undoes what it names under the data
// lock (taken for the while when the program does not hold it).
void finish_interrupted_close(Context& ctx, bool holds_data_lock);

namespace close_journal {
// A journal whose renames cannot be finished nor undone (a backup copy is missing).
inline constexpr const char* unfinished = "YEAR-END CLOSE UNFINISHED - PUT ITS BACKUP BACK";
}  // namespace close_journal

}  // namespace fd
