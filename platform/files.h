#pragma once
// Files as the old system named them: an optional drive letter (mapped to a directory),
// then an eight-plus-three name matched case-insensitively in its directory. Record
// files are read and written in place with pread/pwrite; what a write completed is in
// the kernel at once, and every file is synced before the program chains or ends.
// A new file gets the mode the umask allows, so a folder shared by a group stays shared.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace fd {

class FileSystem;
namespace testing {
class FaultInjector;
}

// What a test makes of the writes of one FileSystem (testing/faults.h sets it; nothing
// else can). Every change a file gets counts as one write: a record write, a length
// change (emptying a file to write it again included), a piece of sequential output, a
// rename, a removal.
struct WriteFaults {
  long completed = 0;                // writes done so far
  long crash_after = 0;              // above 0: the process stops once this many are done
  long fail_at = 0;                  // above 0: this write (1-based) fails with fail_errno
  int fail_errno = 0;
  bool keep_failing = false;         // every write after fail_at fails too (a full disk)
  long failed = 0;                   // writes that failed so far
  bool crashed = false;              // after the crash nothing reaches the files
  std::vector<std::string> written;  // the path of each completed write, in order
};

// The process "died" right after a write (WriteFaults::crash_after). Not a Failure and
// not a std::exception: no program catches it, so nothing runs on after the write.
struct ProcessCrash {
  long after_write;
};

class RecordFile {
 public:
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  // Bytes past the end of the file read as zero, as an unwritten record does.
  void read_at(std::uint64_t offset, char* out, std::size_t n);
  void write_at(std::uint64_t offset, const char* in, std::size_t n);
  std::uint64_t length() const;
  void truncate(std::uint64_t length);
  void sync();
  const std::string& path() const { return path_; }

 private:
  friend class FileSystem;
  RecordFile(FileSystem* owner, int fd, std::string path, bool writable);
  FileSystem* owner_;
  int fd_;
  std::string path_;
  bool writable_;
  bool dirty_ = false;
};

// A sequential output file (report to disk, sort file, message file).
class TextOut {
 public:
  virtual ~TextOut() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;  // flushes and syncs; also done by the destructor
};

// An advisory lock (flock) on one file, held while the object lives. The lock file's
// writes are not data and bypass WriteFaults.
class FileLock {
 public:
  FileLock(int fd, bool writable) : fd_(fd), writable_(writable) {}
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
  // Replaces the file's contents (who holds the lock). False when the file could only
  // be opened for reading (another user's lock file): it then keeps its old text.
  bool write_holder(std::string_view text);

 private:
  int fd_;
  bool writable_;
};

// Why a lock file could not be opened; a Failure of its number for the error trap.
struct LockRefused : Failure {
  enum class Why {
    cannot_create,  // missing, and its folder takes no new file
    no_access,      // there, but this user may not even read it
    symbolic_link,  // never followed: the lock would land on the file it points to
    not_regular,    // a folder, a device, a pipe
    no_folder,      // its folder does not exist
    other,          // see what()
  };
  Why why;
  std::string reason;  // the system's own words for it
  LockRefused(Why w, int number, std::string system_reason, const std::string& path)
      : Failure(number, "lock " + path + ": " + system_reason), why(w), reason(std::move(system_reason)) {}
};

class FileSystem {
 public:
  // `drives`: letter (A-F, upper case) -> directory; an unmapped letter means current_dir.
  FileSystem(std::string current_dir, std::map<char, std::string> drives = {});
  // current_dir plus the FUELDESK_DRIVE_<L> settings of the environment.
  static FileSystem from_environment(const std::string& current_dir);

  const std::string& current_dir() const { return current_dir_; }

  // The host path of a name. An existing file is found whatever its case; a new one
  // gets the name as written. Throws Failure 64 for an unusable name, 76 when a
  // directory on the way does not exist.
  std::string host_path(std::string_view name) const;

  // Opens (creating it empty when missing) a file for record access.
  std::unique_ptr<RecordFile> open_record(std::string_view name);
  // Whole contents of a sequential file; nullopt when it does not exist.
  std::optional<std::string> read_text(std::string_view name) const;
  // Creates or overwrites (append: extends) a sequential file.
  std::unique_ptr<TextOut> open_text_out(std::string_view name, bool append = false);
  void write_text(std::string_view name, std::string_view bytes);

  // Replaces a file whole (a link rebuild, a sort file, the message file): the bytes go
  // to a work file beside it, which is synced and renamed over the old one, and then the
  // directory is synced. A stop or a failure at any point leaves the old file as it was
  // or the new one whole. The work file is the host name with ".new" added, which no
  // eight-plus-three name reaches; a run that stopped leaves it to the next, which
  // overwrites it. Counts two writes: the work file and the rename. A file that exists
  // read-only is refused (Failure 70), as writing it in place was.
  void replace_file(std::string_view name, std::string_view bytes);

  bool exists(std::string_view name) const;  // a plain file of that name
  // Something that is not a plain file (a folder, a device) has the name.
  bool not_a_file(std::string_view name) const;
  std::uint64_t length(std::string_view name) const;  // 0 when missing
  void remove(std::string_view name);                 // Failure 53 when missing
  void rename(std::string_view from, std::string_view to);
  // Names in the directory of `pattern` matching its base ("?" one character, "*" any
  // run), case-insensitively, sorted; each returned with the pattern's drive/path part.
  std::vector<std::string> list(std::string_view pattern) const;

  void sync_all();

  // The exclusive lock of `name`, created when missing with the mode the umask allows.
  // A lock file that exists is only read if it cannot be written, never truncated,
  // and never reached through a symbolic link; anything but a regular file is refused
  // (LockRefused). nullptr when another open of it holds the lock and `wait` is false;
  // with `wait`, blocks until it is free.
  std::unique_ptr<FileLock> lock(std::string_view name, bool wait);

 private:
  friend class RecordFile;
  friend struct PosixTextOut;
  friend class testing::FaultInjector;
  // Around every write: false means drop it (the process has crashed); an injected
  // failure throws as the real one would. wrote() counts it and may crash.
  bool may_write();
  void wrote(const std::string& path);
  WriteFaults* faults_ = nullptr;
  std::string directory_of(std::string_view name, std::string& base) const;
  std::string current_dir_;
  std::map<char, std::string> drives_;
  std::set<RecordFile*> open_;
};

// Case-insensitive DOS wildcard match of one name.
bool dos_match(std::string_view pattern, std::string_view name);

}  // namespace fd
