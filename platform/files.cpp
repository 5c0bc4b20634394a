/*
 * Lets programs use drive letters and eight-plus-three file names on a POSIX system. A name passes
 * through host_path, which picks the drive's directory and matches folders and file regardless of
 * case; the operations then work on the resulting path. Open record files enter themselves in
 * their file system's set so that sync_all can reach them, and so must be gone before it is.
 * Replacing a whole file takes three steps in a fixed order: plan it, write the work file, put it
 * in place. Host errors that are reported carry a number from the failure table.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace fd {

namespace {

// Codes not listed count as a device error. Every result is 50 or above, so failure::is_file holds
// for it.
int failure_of_errno(int e) {
  switch (e) {
    case ENOENT:
      return failure::file_not_found;
    case ENOTDIR:
      return failure::path_not_found;
    case ENOSPC:
    case EDQUOT:
      return failure::disk_full;
    case EACCES:
    case EPERM:
    case EROFS:
      return failure::permission_denied;
    case ENAMETOOLONG:
      return failure::bad_file_name;
    default:
      return failure::device_io_error;
  }
}

[[noreturn]] void fail(int e, const std::string& what) {
  throw file_failure(e, what);
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper_case(a[i]) != upper_case(b[i])) return false;
  return true;
}

// The entry of `dir` spelled like `name` apart from case; `name` itself when none.
std::string find_entry(const std::string& dir, std::string_view name) {
  // The exact spelling is tried first, so it wins over entries that differ only in case, and the
  // folder is scanned only when it is absent. Where nothing matches, the caller's spelling comes
  // back, and a file created from it gets that name.
  std::string exact = dir + "/" + std::string(name);
  struct stat st;
  if (::stat(exact.c_str(), &st) == 0) return std::string(name);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::string(name);
  std::string found(name);
  while (dirent* e = ::readdir(d)) {
    if (same_name(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

// The text joins the step and the system's reason: EACCES on opening a file gives number 70 and
// "open <path>: Permission denied".
Failure file_failure(int error, const std::string& what) {
  return Failure(failure_of_errno(error), what + ": " + std::strerror(error));
}

namespace {

struct PosixTextOut : TextOut {
  int fd;
  std::string path;
  PosixTextOut(int f, std::string p) : fd(f), path(std::move(p)) {}
  ~PosixTextOut() override {
    // An exception that leaves a destructor while another is in flight ends the program, so none
    // may get out of here.
    try {
      close();
    } catch (...) {
    }
  }
  void write(std::string_view bytes) override {
    if (fd < 0) throw Failure(failure::bad_file_number, "write to a closed file " + path);
    // One call may take only part of the bytes, so the loop drops what was written and goes on
    // with the rest. An interrupted call is simply repeated.
    while (!bytes.empty()) {
      ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        fail(errno, "write " + path);
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  void close() override {
    // A second close does nothing. Without this, the destructor after an explicit close would
    // close a descriptor number that might by then belong to another file.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
    fd = -1;
  }
};

}  // namespace

namespace {

// A name as the old system kept it: at most eight characters, a point and three more
// ("CUSTOMERS.QZDX" is CUSTOMER.QZD). A second point makes no name.
std::string eight_three(std::string_view name) {
  // Without a point, dot is npos and the name is just cut to eight characters. A name that starts
  // with its point, like ".QZD", gives the empty string, which directory_of refuses.
  std::size_t dot = name.find('.');
  std::string base(name.substr(0, std::min<std::size_t>(dot, 8)));
  if (dot == std::string_view::npos) return base;
  std::string_view ext = name.substr(dot + 1);
  if (ext.find('.') != std::string_view::npos)
    throw Failure(failure::bad_file_name, "bad file name " + std::string(name));
  if (base.empty()) return "";
  return base + "." + std::string(ext.substr(0, 3));
}

}  // namespace

// On a mismatch the last '*' takes one more character and matching resumes behind it. For "*.QZD"
// and "A.QZD" the star first stands for nothing, '.' fails against 'A', the star takes the 'A',
// and the rest fits. The point is an ordinary character here, so "*" alone also matches names with
// an extension.
bool dos_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || upper_case(pattern[p]) == upper_case(name[n]))) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// ---- RecordFile

class PosixRecordFile : public RecordFile {
 public:
  PosixRecordFile(PosixFileSystem* owner, int fd, std::string path, bool writable)
      : owner_(owner), fd_(fd), path_(std::move(path)), writable_(writable) {
    // The owner keeps a bare pointer until the destructor takes it out again, so the file system
    // must outlive this object and stay where it is in memory.
    owner_->open_.insert(this);
  }
  // A copy would close the same descriptor a second time and would be missing from the owner's
  // set.
  PosixRecordFile(const PosixRecordFile&) = delete;
  PosixRecordFile& operator=(const PosixRecordFile&) = delete;
  ~PosixRecordFile() override {
    if (dirty_ && !scratch_) ::fsync(fd_);
    ::close(fd_);
    owner_->open_.erase(this);
  }

  // Reading past the end is no failure: the missing part is filled with zeros. From a file of 100
  // bytes, 64 bytes at offset 64 give 36 from the file and 28 zeros.
  void read_at(std::uint64_t offset, char* out, std::size_t n) override {
    std::size_t got = 0;
    while (got < n) {
      ssize_t r = ::pread(fd_, out + got, n - got, static_cast<off_t>(offset + got));
      if (r < 0) {
        if (errno == EINTR) continue;
        fail(errno, "read " + path_);
      }
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    std::memset(out + got, 0, n - got);
  }

  void write_at(std::uint64_t offset, const char* in, std::size_t n) override {
    // open_record may have fallen back to read-only access, so a file that opened without
    // complaint can still refuse here.
    if (!writable_) throw Failure(failure::permission_denied, "file is read-only: " + path_);
    std::size_t put = 0;
    while (put < n) {
      ssize_t w = ::pwrite(fd_, in + put, n - put, static_cast<off_t>(offset + put));
      if (w < 0) {
        if (errno == EINTR) continue;
        fail(errno, "write " + path_);
      }
      put += static_cast<std::size_t>(w);
    }
    dirty_ = true;
  }

  std::uint64_t length() const override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) fail(errno, "stat " + path_);
    return static_cast<std::uint64_t>(st.st_size);
  }

  void truncate(std::uint64_t length) override {
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) fail(errno, "truncate " + path_);
    dirty_ = true;
  }

  void sync() override {
    if (dirty_ && !scratch_) ::fsync(fd_);
    dirty_ = false;
  }

  // A scratch file's content need not survive a crash: from here on neither sync nor the
  // destructor forces it to the disk.
  void mark_scratch() override { scratch_ = true; }

  bool writable() const override { return writable_; }
  const std::string& path() const override { return path_; }

 private:
  PosixFileSystem* owner_;
  int fd_;
  std::string path_;
  bool writable_;
  bool dirty_ = false;
  bool scratch_ = false;
};

// ---- FileSystem

void FileSystem::write_text(std::string_view name, std::string_view bytes) {
  auto out = open_text_out(name);
  out->write(bytes);
  out->close();
}

// Until the last step the old file is untouched, so a failure while writing leaves the previous
// content in place.
void FileSystem::replace_file(std::string_view name, std::string_view bytes) {
  const Replacement r = plan_replacement(name);
  write_work_file(r, bytes);
  put_in_place(r);
}

// ---- PosixFileSystem

PosixFileSystem::PosixFileSystem(std::string current_dir, std::map<char, std::string> drives)
    : current_dir_(std::move(current_dir)), drives_(std::move(drives)) {}

PosixFileSystem PosixFileSystem::from_environment(const std::string& current_dir) {
  std::map<char, std::string> drives;
  for (char l = 'A'; l <= 'F'; ++l) {
    std::string var = std::string("FUELDESK_DRIVE_") + l;
    // An empty variable counts as unset. A letter left out of the map is no error: directory_of
    // then uses the current directory for it.
    if (const char* v = std::getenv(var.c_str()); v && *v) {
      std::string dir = v;
      if (dir[0] != '/') dir = current_dir + "/" + dir;
      drives[l] = dir;
    }
  }
  return PosixFileSystem(current_dir, std::move(drives));
}

// Returns the folder and leaves the shortened file name in base. With drive B at /srv/b and a
// folder "old" in it, "B:OLD\CUSTOMERS.QZDX" gives "/srv/b/old" and "CUSTOMER.QZD".
std::string PosixFileSystem::directory_of(std::string_view name, std::string& base) const {
  std::string dir = current_dir_;
  if (name.size() >= 2 && name[1] == ':') {
    char letter = upper_case(name[0]);
    if (letter < 'A' || letter > 'Z')
      throw Failure(failure::bad_file_name, "bad drive in " + std::string(name));
    if (auto it = drives_.find(letter); it != drives_.end()) dir = it->second;
    name.remove_prefix(2);
  }
  // Folders on the way are matched like the name itself; both separators are accepted.
  std::size_t start = 0;
  // A leading separator means the host's root, even after a drive letter. The empty dir stands for
  // the root, so that adding "/" and a part does not double the slash.
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
    dir = "";
    start = 1;
  }
  for (;;) {
    std::size_t sep = name.find_first_of("\\/", start);
    if (sep == std::string_view::npos) break;
    std::string_view part = name.substr(start, sep - start);
    if (!part.empty()) {
      std::string base_dir = dir.empty() ? "/" : dir;
      dir = (dir.empty() ? "" : dir) + "/" + find_entry(base_dir, part);
      struct stat st;
      // Folders on the way have to exist; none is made here.
      if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Failure(failure::path_not_found, "no folder " + dir);
    }
    start = sep + 1;
  }
  base = eight_three(name.substr(start));
  if (base.empty() || base == "." || base == "..")
    throw Failure(failure::bad_file_name, "bad file name " + std::string(name));
  // The system calls take the path as a C string, which would end at the zero byte and name a
  // different file.
  if (base.find('\0') != std::string::npos) throw Failure(failure::bad_file_name, "bad file name");
  return dir.empty() ? "/" : dir;
}

// The file itself need not exist, but a missing folder in the name throws. That holds for the
// callers too: exists on a name in an absent folder fails instead of answering false.
std::string PosixFileSystem::host_path(std::string_view name) const {
  std::string base;
  std::string dir = directory_of(name, base);
  return dir + "/" + find_entry(dir, base);
}

std::unique_ptr<RecordFile> PosixFileSystem::open_record(std::string_view name) {
  std::string path = host_path(name);
  bool writable = true;
  // A missing file is created. The mode 0666 is narrowed by the umask, which lets the files of a
  // shared group folder stay writable for the group.
  int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (f < 0 && (errno == EACCES || errno == EROFS)) {
    f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    writable = false;
  }
  if (f < 0) fail(errno, "open " + path);
  return std::make_unique<PosixRecordFile>(this, f, path, writable);
}

// nullopt means there is no such file, while an empty file gives an empty string; other errors
// throw.
std::optional<std::string> PosixFileSystem::read_text(std::string_view name) const {
  std::string path = host_path(name);
  int f = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (f < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail(errno, "open " + path);
  }
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t r = ::read(f, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may change errno.
      int e = errno;
      ::close(f);
      fail(e, "read " + path);
    }
    if (r == 0) break;
    out.append(buf, static_cast<std::size_t>(r));
  }
  ::close(f);
  return out;
}

std::unique_ptr<TextOut> PosixFileSystem::open_text_out(std::string_view name, bool append) {
  std::string path = host_path(name);
  // Without append the old content is gone as soon as the file is opened, unlike with
  // replace_file.
  int f = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (f < 0) fail(errno, "create " + path);
  return std::make_unique<PosixTextOut>(f, path);
}

namespace {

// The work file goes when its replacement fails; what was there before stays.
[[noreturn]] void give_up_replace(int e, const std::string& what, int fd, const std::string& work) {
  // A negative fd means there is nothing left to close. The error code came in by value, so the
  // clean-up calls cannot change what is reported.
  if (fd >= 0) ::close(fd);
  ::unlink(work.c_str());
  fail(e, what);
}

}  // namespace

FileSystem::Replacement PosixFileSystem::plan_replacement(std::string_view name) {
  std::string path = host_path(name);
  struct stat old;
  const bool had_old = ::lstat(path.c_str(), &old) == 0;
  // A link stays a link: the file it names is the one replaced.
  if (had_old && S_ISLNK(old.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  const bool exists_now = ::stat(path.c_str(), &old) == 0;
  // Renaming over a file needs write access only to its folder, so without this check a read-only
  // file would be replaced.
  if (exists_now && S_ISREG(old.st_mode) && ::access(path.c_str(), W_OK) != 0) fail(errno, "replace " + path);
  const int mode = exists_now && S_ISREG(old.st_mode) ? static_cast<int>(old.st_mode & 07777) : -1;
  // The work file stands beside the target because rename works only within one file system. Mode
  // -1 says there is no regular file whose permissions should be kept.
  return {path, path + ".new", mode};
}

void PosixFileSystem::write_work_file(const Replacement& r, std::string_view bytes) {
  const std::string& work = r.work;
  // A leftover of a stopped run (or anything else under the name) is ours to remove.
  ::unlink(work.c_str());
  // With O_EXCL the open succeeds only if it creates the file, so the bytes cannot land in
  // something that appeared under the name after the unlink.
  int f = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (f < 0) fail(errno, "create " + work);
  // fchmod is not narrowed by the umask, so the new file gets exactly the old one's permissions.
  if (r.mode >= 0 && ::fchmod(f, static_cast<mode_t>(r.mode)) != 0)
    give_up_replace(errno, "chmod " + work, f, work);
  std::string_view rest = bytes;
  while (!rest.empty()) {
    ssize_t n = ::write(f, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      give_up_replace(errno, "write " + work, f, work);
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // The content has to reach the disk before the rename; otherwise a crash could leave the real
  // name on an incomplete file.
  if (::fsync(f) != 0) give_up_replace(errno, "sync " + work, f, work);
  // The descriptor is passed as -1 because it must not be closed a second time, even when close
  // reports an error.
  if (::close(f) != 0) give_up_replace(errno, "close " + work, -1, work);
}

void PosixFileSystem::put_in_place(const Replacement& r) {
  // The rename swaps the file in one step: another program opening the name gets either the old
  // content or the new, not a mixture.
  if (::rename(r.work.c_str(), r.path.c_str()) != 0) give_up_replace(errno, "rename " + r.work, -1, r.work);
  // The new name is on disk before the program goes on; a directory that cannot be
  // synced (some file systems) still holds the renamed file.
  const std::size_t slash = r.path.rfind('/');
  const std::string dir = slash == 0 ? "/" : r.path.substr(0, slash);
  if (int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
}

// For a plan given up after its work file was written. Having no work file is fine, since the
// result is ignored.
void PosixFileSystem::drop_work_file(const Replacement& r) {
  ::unlink(r.work.c_str());
}

bool PosixFileSystem::exists(std::string_view name) const {
  struct stat st;
  return ::stat(host_path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Not the opposite of exists: when nothing is there, both are false.
bool PosixFileSystem::not_a_file(std::string_view name) const {
  struct stat st;
  return ::stat(host_path(name).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::uint64_t PosixFileSystem::length(std::string_view name) const {
  struct stat st;
  // A missing file has length 0, the same as an empty one.
  if (::stat(host_path(name).c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

void PosixFileSystem::remove(std::string_view name) {
  std::string path = host_path(name);
  if (::unlink(path.c_str()) != 0) fail(errno, "delete " + path);
}

void PosixFileSystem::rename(std::string_view from, std::string_view to) {
  std::string a = host_path(from), b = host_path(to);
  struct stat st;
  // POSIX rename would silently replace the target. Since host_path ignores case, changing only
  // the case of a name finds the file itself and is refused too.
  if (::stat(b.c_str(), &st) == 0) throw Failure(failure::file_already_exists, "file already exists: " + b);
  if (::rename(a.c_str(), b.c_str()) != 0) fail(errno, "rename " + a);
}

std::vector<std::string> PosixFileSystem::list(std::string_view pattern) const {
  std::string base;
  std::string dir = directory_of(pattern, base);
  // What stands before the pattern's last part is put back in front of each result: "B:*.QZD"
  // yields names like "B:CUSTOMER.QZD", which the other methods accept as they are.
  std::string prefix(pattern.substr(0, pattern.size() - base.size()));
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (!dos_match(base, n)) continue;
    struct stat st;
    if (::stat((dir + "/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(prefix + n);
  }
  ::closedir(d);
  // readdir promises no order. This is byte order, so capitals come before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

FileLock::~FileLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

bool FileLock::write_holder(std::string_view text) {
  // The lock itself may be held through a read-only descriptor; then the previous holder's text
  // stays.
  if (!writable_) return false;
  // The holder's name is a courtesy, not data: a failed write changes nothing else. Written
  // over the old one and then cut to length, so a program reading it meanwhile finds a
  // whole name on the first line, never an empty file (and a file emptied and written
  // again is pushed to the disk when closed on ext4: a wait at every start).
  if (::pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) return false;
  return ::ftruncate(fd_, static_cast<off_t>(text.size())) == 0;
}

namespace {

// `missing`: the file is not there and could not be made.
[[noreturn]] void refuse_lock(int e, bool missing, const std::string& path) {
  using Why = LockRefused::Why;
  // ELOOP is what open reports for a symbolic link under O_NOFOLLOW, and EISDIR what it reports
  // for a folder opened for writing. The same permission error means cannot_create when the file
  // is absent and no_access when it exists, so the test on missing must come first.
  Why why = Why::other;
  if (e == ELOOP)
    why = Why::symbolic_link;
  else if (e == EISDIR)
    why = Why::not_regular;
  else if (e == ENOENT || e == ENOTDIR)
    why = Why::no_folder;
  else if (missing && (e == EACCES || e == EPERM || e == EROFS))
    why = Why::cannot_create;
  else if (e == EACCES || e == EPERM)
    why = Why::no_access;
  // Through failure_of_errno a link or a folder would come out as a device error; both are
  // reported as permission denied.
  const int number =
      why == Why::symbolic_link || why == Why::not_regular ? failure::permission_denied : failure_of_errno(e);
  throw LockRefused(why, number, std::strerror(e), path);
}

}  // namespace

// Returns null only when another holder has the lock and wait is false; other obstacles throw. The
// FileLock takes over the descriptor and frees the lock when destroyed, while the file stays in
// the folder.
std::unique_ptr<FileLock> PosixFileSystem::lock(std::string_view name, bool wait) {
  std::string path = host_path(name);
  // Never through a symbolic link (the holder's text would land on whatever it names),
  // never truncated on open, never waiting to open a pipe.
  constexpr int how = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  bool writable = true;
  int f = ::open(path.c_str(), O_RDWR | O_CREAT | how, 0666);
  if (f < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC || errno == EDQUOT)) {
    // Another user's lock file, or a read-only folder: flock needs no write access.
    const int write_error = errno;
    writable = false;
    f = ::open(path.c_str(), O_RDONLY | how);
    // The second open only says that the file is absent; the first error tells why it could not be
    // created, so that one is passed on.
    if (f < 0 && errno == ENOENT) refuse_lock(write_error, true, path);
  }
  if (f < 0) refuse_lock(errno, false, path);
  struct stat st;
  // Checked on the open descriptor and not on the path, so the answer is about the very file that
  // will be locked. O_NONBLOCK lets a pipe get this far without waiting.
  if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(f);
    throw LockRefused(LockRefused::Why::not_regular, failure::permission_denied, "not a regular file", path);
  }
  for (;;) {
    if (::flock(f, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return std::make_unique<FileLock>(f, writable);
    if (errno == EINTR) continue;
    int e = errno;
    ::close(f);
    if (e == EWOULDBLOCK) return nullptr;
    fail(e, "lock " + path);
  }
}

void FileSystem::make_folder(std::string_view name) {
  throw Failure(failure::path_not_found, "no folders here: " + std::string(name));
}

void PosixFileSystem::make_folder(std::string_view name) {
  const std::string path = host_path(name);
  // A folder that is already there counts as made, while a regular file under the name is a
  // failure.
  if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && not_a_file(name))) {
    const std::size_t slash = path.rfind('/');
    // The parent folder is synced so that the new entry itself is on the disk.
    if (int d = ::open(slash == 0 ? "/" : path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
      ::fsync(d);
      ::close(d);
    }
    return;
  }
  fail(errno, "mkdir " + path);
}

// Files without changes since their last sync, and scratch files, cost no disk wait here.
void PosixFileSystem::sync_all() {
  for (RecordFile* f : open_) f->sync();
}

}  // namespace fd
