// DOS files: open, whole appends, new files linked into place, delete,
// directory search.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <iostream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/text/sjis.h"
#include "platform/machine/dos_file.h"
#include "platform/machine/dos_names.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_internal.h"

namespace platform {

using namespace internal;

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(int code) { throw DosError{code}; }

bool IsDataFileName(std::string_view dos) { return SameNameIgnoringCase(dos, "RIKORO.DAT"); }

fs::path ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// Where RIKORO.DAT is looked for after the current directory.
std::vector<fs::path> DataDirs(const MachineCore& c) {
  const std::string env = Env(c, "RIKORO_DATA");
  if (!env.empty()) return {env};
  std::vector<fs::path> dirs;
  if (!c.settings.data_install_dir.empty()) dirs.emplace_back(c.settings.data_install_dir);
  // An installed kit keeps its data beside its programs, wherever the prefix
  // went (<bin>/../share/rikoro); a build tree keeps it in <build>/data.
  if (const fs::path exe = ExecutableDir(); !exe.empty()) {
    dirs.push_back(exe / RIKORO_DATA_FROM_BIN);
    dirs.push_back(exe.parent_path() / "data");
  }
  dirs.emplace_back(RIKORO_DATA_INSTALL_DIR);
  return dirs;
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Only a regular file is read, and no more than `max_bytes` of it: a FIFO,
// a device or a file that keeps growing would hang the kit or fill memory.
// Opening never blocks, so a FIFO is refused without waiting for a writer.
std::string ReadWhole(const fs::path& path, std::size_t max_bytes) {
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (f.fd < 0) Fail(DosCodeOfErrno(errno, true));
  struct stat st {};
  if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) Fail(dos_error::kFileNotFound);
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) Fail(dos_error::kFileNotFound);
  std::string data;
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(DosCodeOfErrno(errno, true));
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
    if (data.size() > max_bytes) Fail(dos_error::kFileNotFound);  // it grew while being read
  }
  // A DOS text file ends at its first end-of-file mark (1Ah).
  if (const auto eof = data.find('\x1A'); eof != std::string::npos) data.resize(eof);
  return data;
}

std::string Utf8Name(std::string_view dos) { return sjis::Utf8(dos); }

// The shared folder whose mirror `dir` is, if any.
SharedFolder* SharedAt(const MachineCore& c, const fs::path& dir) {
  SharedFolder* f = c.settings.shared_folder.get();
  if (f == nullptr) return nullptr;
  const auto plain = [](const fs::path& p) {
    fs::path n = p.lexically_normal();
    return n.has_filename() ? n : n.parent_path();
  };
  return plain(dir) == plain(f->Dir()) ? f : nullptr;
}

// A shared folder's answer as DOS sees it.
void Check(FolderResult r) {
  switch (r) {
    case FolderResult::kDone: return;
    case FolderResult::kTaken: Fail(dos_error::kFileExists);
    case FolderResult::kMissing: Fail(dos_error::kFileNotFound);
    case FolderResult::kFull: Fail(dos_error::kDiskFull);
    case FolderResult::kFailed: break;
  }
  Fail(dos_error::kDiskNotReady);
}

// `dir`'s mirror brought up to date first when it is a shared folder's.
SharedFolder* Fresh(const MachineCore& c, const fs::path& dir) {
  SharedFolder* f = SharedAt(c, dir);
  if (f != nullptr) Check(f->Refresh());
  return f;
}

// Resolves `name`, looking at a shared folder's names as they are now.
HostTarget ResolveFresh(const MachineCore& c, std::string_view name) {
  HostTarget t = ResolveDos(c, name);
  if (Fresh(c, t.dir) != nullptr) t = ResolveDos(c, name);
  return t;
}

// The disk budget (a test seam) for a whole write: all of it or nothing.
void Budget(DiskBudget& disk, std::size_t bytes) {
  if (!disk.bytes_left) return;
  if (*disk.bytes_left < static_cast<std::int64_t>(bytes)) Fail(dos_error::kDiskFull);
  *disk.bytes_left -= static_cast<std::int64_t>(bytes);
}

DosFile OpenForWriting(MachineCore& c, std::string_view name, bool append) {
  const HostTarget t = ResolveDos(c, name);
  if (t.leaf.empty()) Fail(dos_error::kBadFileName);
  const int fd = OpenWritable(t.Path(), append ? O_APPEND : O_TRUNC);
  auto impl = std::make_unique<DosFile::Impl>();
  impl->fd = fd;
  impl->disk = c.disk;
  Trace(c, "file write " + Utf8Name(name));
  return DosFile(std::move(impl));
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

// The kit's own scratch names: a leading dot and more than 8.3 allow, so no
// DOS name can be one and the listing never shows them.
constexpr char kScratchPrefix[] = ".rikoro-";
// A save takes a moment; a temporary this old belongs to a save that died.
constexpr auto kStaleScratchAge = std::chrono::minutes(10);

std::string ScratchPattern(const fs::path& dir) { return (dir / (std::string(kScratchPrefix) + "tmp-XXXXXX")).string(); }

void RemoveStaleScratch(const fs::path& dir) {
  std::error_code ec;
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(kScratchPrefix, 0) != 0) continue;
    std::error_code ec2;
    if (!it->is_regular_file(ec2) || it->is_symlink(ec2)) continue;
    const auto written = fs::last_write_time(it->path(), ec2);
    if (!ec2 && now - written > kStaleScratchAge) fs::remove(it->path(), ec2);
  }
}

fs::path DirectoryOf(const MachineCore& c, std::string_view dos_dir) {
  if (dos_dir.empty()) {
    fs::path dir = CurrentDir(c);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) Fail(dos_error::kDiskNotReady);
    return dir;
  }
  const HostTarget t = ResolveDos(c, dos_dir);
  if (!t.leaf.empty()) Fail(dos_error::kBadFileName);
  return t.dir;
}

// Puts `temp` at `target` unless something is there already. A file system
// without the no-replace rename gets a hard link, which never replaces either.
void LinkIntoPlace(const std::string& temp, const fs::path& target) {
#ifdef __EMSCRIPTEN__
  // The page's file system has neither; the kit is its only writer, on one
  // thread, so nothing comes between the look and the rename.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) Fail(dos_error::kFileExists);
  if (::rename(temp.c_str(), target.c_str()) != 0) Fail(DosCodeOfErrno(errno, false));
#else
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) Fail(dos_error::kFileExists);
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) Fail(DosCodeOfErrno(errno, false));
  if (::link(temp.c_str(), target.c_str()) != 0) Fail(errno == EEXIST ? dos_error::kFileExists : DosCodeOfErrno(errno, false));
  ::unlink(temp.c_str());
#endif
}

}  // namespace

// Opens for writing without following a link; a FIFO or device in the way
// is refused before a byte goes to it (O_NONBLOCK: a FIFO without reader
// fails at once, one with a reader is caught by the check after). A second
// name of the file (a hard link, say to a file outside the folder) is
// refused like a symbolic link, and before O_TRUNC could empty the file.
int OpenWritable(const std::filesystem::path& path, int flags, bool* created) {
  const int common = (flags & ~O_TRUNC) | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), common);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(path.c_str(), common | O_CREAT | O_EXCL, 0666);
    if (fd >= 0 && created) *created = true;
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), common);  // another writer made it meanwhile
  }
  if (fd < 0) Fail(errno == ELOOP || errno == ENXIO ? dos_error::kPermissionDenied : DosCodeOfErrno(errno, false));
  Fd f{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) Fail(dos_error::kPermissionDenied);
  if ((flags & O_TRUNC) && ::ftruncate(fd, 0) != 0) Fail(DosCodeOfErrno(errno, false));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f.fd = -1;
  return fd;
}

DosFile Machine::OpenInput(std::string_view name, std::size_t max_bytes) {
  Boundary(*core_);
  HostTarget t = ResolveFresh(*core_, name);
  if (t.leaf.empty()) Fail(dos_error::kBadFileName);
  if (!t.exists && IsDataFileName(name)) {
    // As DOS's APPEND did: the kit's installed data directory after the current one.
    std::string looked = fs::absolute(t.dir).string();
    for (const fs::path& dir : DataDirs(*core_)) {
      looked += ", " + dir.lexically_normal().string();
      std::error_code ec;
      if (!fs::is_directory(dir, ec)) continue;
      if (auto found = FindEntry(dir, "RIKORO.DAT")) {
        t = HostTarget{dir, *found, true};
        break;
      }
    }
    // The menus and help come up empty then, which says nothing of why: once a
    // start, say where the file was looked for.
    if (!t.exists && !core_->data_file_missing_told) {
      core_->data_file_missing_told = true;
      std::cerr << "rikoro: RIKORO.DAT (the menus and help) is in none of " << looked << "\n";
    }
  }
  if (!t.exists) Fail(dos_error::kFileNotFound);
  auto impl = std::make_unique<DosFile::Impl>();
  impl->input = true;
  impl->data = ReadWhole(t.Path(), max_bytes);
  impl->disk = core_->disk;
  return DosFile(std::move(impl));
}

DosFile Machine::OpenOutput(std::string_view name) {
  Boundary(*core_);
  return OpenForWriting(*core_, name, false);
}

DosFile Machine::OpenAppend(std::string_view name) {
  Boundary(*core_);
  return OpenForWriting(*core_, name, true);
}

// Kit processes that share a log (two trainers on one label) take turns
// through an advisory lock, so a record taken back is only ever the bytes
// this writer added. A writer that cannot have the lock soon writes
// without it and then never takes anything back.
namespace {
constexpr int kLockTries = 200;  // 10 ms apart: another writer holds it for one write
bool LockForAppend(int fd) {
#ifdef __EMSCRIPTEN__
  (void)fd;
  return true;  // the page is the only writer of its file system
#endif
  for (int i = 0; i < kLockTries; ++i) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    ::usleep(10'000);
  }
  return false;
}
}  // namespace

void Machine::AppendWhole(std::string_view name, std::string_view bytes) {
  Boundary(*core_);
  const HostTarget t = ResolveFresh(*core_, name);
  if (t.leaf.empty()) Fail(dos_error::kBadFileName);
  if (SharedFolder* shared = SharedAt(*core_, t.dir)) {
    Budget(*core_->disk, bytes.size());
    Trace(*core_, "file write " + Utf8Name(name));
    return Check(shared->Append(t.leaf, bytes));
  }
  Fd f{OpenWritable(t.Path(), O_APPEND)};
  Trace(*core_, "file write " + Utf8Name(name));
  const bool locked = LockForAppend(f.fd);
  struct stat before {};
  if (::fstat(f.fd, &before) != 0) Fail(DosCodeOfErrno(errno, false));
  // A record left cut short (a writer killed, or one that could not take
  // its bytes back) is closed with a line end first: this one starts whole
  // on a line of its own, and the readers pass over the broken one.
  std::string record;
  char last = '\n';
  if (before.st_size > 0 && ::pread(f.fd, &last, 1, before.st_size - 1) == 1 && last != '\n') record = "\r\n";
  record.append(bytes);
  DiskBudget& disk = *core_->disk;
  const WriteOutcome w = WriteOnce(f.fd, record, disk);
  if (w.error != 0) {
    // Cut back to the length before, when the bytes after it are all ours.
    struct stat now {};
    if (locked && w.written > 0 && ::fstat(f.fd, &now) == 0 &&
        now.st_size == before.st_size + static_cast<off_t>(w.written) && ::ftruncate(f.fd, before.st_size) == 0 &&
        disk.bytes_left) {
      *disk.bytes_left += static_cast<std::int64_t>(w.written);
    }
    Fail(w.error);
  }
  const int closing = f.fd;
  f.fd = -1;
  if (::close(closing) != 0 && errno != EINTR) Fail(DosCodeOfErrno(errno, false));
}

void Machine::WriteNewFile(std::string_view name, std::string_view bytes) {
  Boundary(*core_);
  WriteNewFileAt(*core_, name, bytes);
}

void internal::WriteNewFileAt(MachineCore& c, std::string_view name, std::string_view bytes) {
  const HostTarget t = ResolveFresh(c, name);
  if (t.leaf.empty()) Fail(dos_error::kBadFileName);
  if (SharedFolder* shared = SharedAt(c, t.dir)) {
    // The folder's own create never replaces, whoever else writes there.
    if (t.exists) Fail(dos_error::kFileExists);
    Budget(*c.disk, bytes.size());
    Trace(c, "file write " + Utf8Name(name));
    if (c.before_link) c.before_link(std::string(name));
    return Check(shared->Create(t.leaf, bytes));
  }
  RemoveStaleScratch(t.dir);
  if (t.exists) Fail(dos_error::kFileExists);
  std::string temp = ScratchPattern(t.dir);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) Fail(DosCodeOfErrno(errno, false));
  struct Temp {
    std::string path;
    int fd;
    ~Temp() {
      if (fd >= 0) ::close(fd);
      ::unlink(path.c_str());  // gone already once it is linked into place
    }
  } guard{temp, fd};
  ::fchmod(fd, NewFileMode());
  Trace(c, "file write " + Utf8Name(name));
  WriteAll(fd, bytes, *c.disk);
  if (::fsync(fd) != 0) Fail(DosCodeOfErrno(errno, false));
  const int closing = guard.fd;
  guard.fd = -1;
  if (::close(closing) != 0 && errno != EINTR) Fail(DosCodeOfErrno(errno, false));
  if (c.before_link) c.before_link(std::string(name));
  LinkIntoPlace(temp, t.Path());
  if (const int dfd = ::open(t.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);  // the new name itself reaches the disk
    ::close(dfd);
  }
}

void Machine::ProbeDirectory(std::string_view dos_dir) {
  Boundary(*core_);
  const fs::path dir = DirectoryOf(*core_, dos_dir);
  RemoveStaleScratch(dir);
  std::string probe = ScratchPattern(dir);
  const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
  if (fd < 0) Fail(DosCodeOfErrno(errno, false));
  ::close(fd);
  ::unlink(probe.c_str());
}

void Machine::Kill(std::string_view name) {
  Boundary(*core_);
  const HostTarget t = ResolveFresh(*core_, name);
  if (t.leaf.empty() || !t.exists) Fail(dos_error::kFileNotFound);
  std::error_code ec;
  if (fs::is_directory(t.Path(), ec)) Fail(dos_error::kFileNotFound);
  if (SharedFolder* shared = SharedAt(*core_, t.dir)) {
    Check(shared->Remove(t.leaf));
  } else if (::unlink(t.Path().c_str()) != 0) {
    Fail(DosCodeOfErrno(errno, true));
  }
  Trace(*core_, "file delete " + Utf8Name(name));
}

std::vector<std::string> Machine::Files(std::string_view pattern) {
  Boundary(*core_);
  // Split at the last separator or the drive's colon: directory, then name pattern.
  std::size_t cut = 0;
  for (const sjis::Char c : sjis::Chars(pattern))
    if (c.bytes == "\\" || c.bytes == "/" || (c.pos == 1 && c.bytes == ":")) cut = c.pos + 1;
  const std::string_view dir_part = pattern.substr(0, cut);
  const std::string_view name_part = pattern.substr(cut);
  fs::path dir = CurrentDir(*core_);
  if (!dir_part.empty()) {
    const HostTarget d = ResolveDos(*core_, dir_part);
    dir = d.Path();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) Fail(dos_error::kDiskNotReady);
  } else {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) Fail(dos_error::kDiskNotReady);
  }
  Fresh(*core_, dir);
  std::vector<std::string> names;
  if (name_part.empty()) return names;
  const bool wild = name_part.find_first_of("*?") != std::string_view::npos;
  std::error_code ec;
  if (!wild) {
    std::string host;
    try {
      host = HostName(ParseDosPath(name_part).parts.back());
    } catch (const DosError&) {
      return names;  // no such name can exist
    }
    if (auto found = FindEntry(dir, host); found && fs::is_regular_file(dir / *found, ec)) {
      if (auto dos = DosName(*found)) names.push_back(*dos);
    }
    return names;
  }
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    if (!it->is_regular_file(ec2)) continue;  // directories and devices are skipped
    const auto dos = DosName(it->path().filename().string());
    if (!dos || !IsDosFileName(*dos) || !DosPatternMatch(name_part, *dos)) continue;
    names.push_back(*dos);
  }
  std::sort(names.begin(), names.end());  // byte order of the Shift-JIS form
  return names;
}

bool Machine::Exists(std::string_view name) {
  Boundary(*core_);
  const HostTarget t = ResolveFresh(*core_, name);
  std::error_code ec;
  return !t.leaf.empty() && t.exists && fs::is_regular_file(t.Path(), ec);
}

}  // namespace platform
