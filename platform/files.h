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

// A record file open for random access: a record read or written in place.
class RecordFile {
 public:
  virtual ~RecordFile() = default;

  // Bytes past the end of the file read as zero, as an unwritten record does.
  virtual void read_at(std::uint64_t offset, char* out, std::size_t n) = 0;
  virtual void write_at(std::uint64_t offset, const char* in, std::size_t n) = 0;
  virtual std::uint64_t length() const = 0;
  virtual void truncate(std::uint64_t length) = 0;
  virtual void sync() = 0;
  // A scratch file (work files a run rebuilds every time) need not outlive a crash: it
  // is never synced, neither before a chain nor when it closes.
  virtual void mark_scratch() = 0;
  // False for a file that could only be opened for reading: its writes are refused.
  virtual bool writable() const = 0;
  virtual const std::string& path() const = 0;
};

// A sequential output file (report to disk, sort file, message file).
class TextOut {
 public:
  virtual ~TextOut() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;  // flushes and syncs; also done by the destructor
};

// An advisory lock (flock) on one file, held while the object lives. The lock file's
// writes are not data: they are never counted among a file system's writes.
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

// Every file operation of the programs, behind one interface: PosixFileSystem below is
// the disk; a test wraps it to count, fail or stop writes (testing/faults.h).
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual const std::string& current_dir() const = 0;

  // The host path of a name. An existing file is found whatever its case; a new one
  // gets the name as written. Throws Failure 64 for an unusable name, 76 when a
  // directory on the way does not exist.
  virtual std::string host_path(std::string_view name) const = 0;

  // Opens (creating it empty when missing) a file for record access.
  virtual std::unique_ptr<RecordFile> open_record(std::string_view name) = 0;
  // Whole contents of a sequential file; nullopt when it does not exist.
  virtual std::optional<std::string> read_text(std::string_view name) const = 0;
  // Creates or overwrites (append: extends) a sequential file. Emptying an old file is
  // a write of its own, apart from what is written to it after.
  virtual std::unique_ptr<TextOut> open_text_out(std::string_view name, bool append = false) = 0;
  void write_text(std::string_view name, std::string_view bytes);

  // Replaces a file whole (a link rebuild, a sort file, the message file): the bytes go
  // to a work file beside it, which is synced and renamed over the old one, and then the
  // directory is synced. A stop or a failure at any point leaves the old file as it was
  // or the new one whole. The work file is the host name with ".new" added, which no
  // eight-plus-three name reaches; a run that stopped leaves it to the next, which
  // overwrites it. Two writes: the work file and the rename (the steps below, in that
  // order). A file that exists read-only is refused (Failure 70), as writing it in place was.
  void replace_file(std::string_view name, std::string_view bytes);

  // The steps of replace_file. Where the file lives (a link is followed: the file it
  // names is replaced, the link stays) and its work file; `mode` is the old file's
  // permissions, -1 when there was none. Writes nothing; refuses a read-only file.
  struct Replacement {
    std::string path, work;
    int mode = -1;
  };
  virtual Replacement plan_replacement(std::string_view name) = 0;
  // The work file, whole and synced (a leftover of a stopped run overwritten). A
  // failure takes the work file with it.
  virtual void write_work_file(const Replacement& r, std::string_view bytes) = 0;
  // The rename over the old file, on disk before it returns.
  virtual void put_in_place(const Replacement& r) = 0;
  // The work file goes, when the replacement stops between its steps.
  virtual void drop_work_file(const Replacement& r) = 0;

  virtual bool exists(std::string_view name) const = 0;  // a plain file of that name
  // Something that is not a plain file (a folder, a device) has the name.
  virtual bool not_a_file(std::string_view name) const = 0;
  virtual std::uint64_t length(std::string_view name) const = 0;  // 0 when missing
  virtual void remove(std::string_view name) = 0;                 // Failure 53 when missing
  virtual void rename(std::string_view from, std::string_view to) = 0;
  // Names in the directory of `pattern` matching its base ("?" one character, "*" any
  // run), case-insensitively, sorted; each returned with the pattern's drive/path part.
  virtual std::vector<std::string> list(std::string_view pattern) const = 0;

  virtual void sync_all() = 0;

  // A folder (its parent must exist); one that is there already is no failure.
  virtual void make_folder(std::string_view name);

  // The exclusive lock of `name`, created when missing with the mode the umask allows.
  // A lock file that exists is only read if it cannot be written, never truncated,
  // and never reached through a symbolic link; anything but a regular file is refused
  // (LockRefused). nullptr when another open of it holds the lock and `wait` is false;
  // with `wait`, blocks until it is free.
  virtual std::unique_ptr<FileLock> lock(std::string_view name, bool wait) = 0;
};

// The disk: names resolved under a current directory and the drive letters' directories.
class PosixFileSystem : public FileSystem {
 public:
  // `drives`: letter (A-F, upper case) -> directory; an unmapped letter means current_dir.
  PosixFileSystem(std::string current_dir, std::map<char, std::string> drives = {});
  // current_dir plus the FUELDESK_DRIVE_<L> settings of the environment.
  static PosixFileSystem from_environment(const std::string& current_dir);

  const std::string& current_dir() const override { return current_dir_; }
  std::string host_path(std::string_view name) const override;
  std::unique_ptr<RecordFile> open_record(std::string_view name) override;
  std::optional<std::string> read_text(std::string_view name) const override;
  std::unique_ptr<TextOut> open_text_out(std::string_view name, bool append = false) override;
  Replacement plan_replacement(std::string_view name) override;
  void write_work_file(const Replacement& r, std::string_view bytes) override;
  void put_in_place(const Replacement& r) override;
  void drop_work_file(const Replacement& r) override;
  bool exists(std::string_view name) const override;
  bool not_a_file(std::string_view name) const override;
  std::uint64_t length(std::string_view name) const override;
  void remove(std::string_view name) override;
  void rename(std::string_view from, std::string_view to) override;
  std::vector<std::string> list(std::string_view pattern) const override;
  void sync_all() override;
  void make_folder(std::string_view name) override;
  std::unique_ptr<FileLock> lock(std::string_view name, bool wait) override;

 private:
  friend class PosixRecordFile;
  std::string directory_of(std::string_view name, std::string& base) const;
  std::string current_dir_;
  std::map<char, std::string> drives_;
  std::set<RecordFile*> open_;
};

// The Failure a file operation raises for a system error number (ENOSPC: disk full...).
Failure file_failure(int error, const std::string& what);

// Case-insensitive DOS wildcard match of one name.
bool dos_match(std::string_view pattern, std::string_view name);

}  // namespace fd
