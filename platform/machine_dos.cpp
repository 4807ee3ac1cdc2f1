// DOS files: open, atomic write, delete, directory search.
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/sjis.h"
#include "platform/dos_file.h"
#include "platform/dos_names.h"
#include "platform/machine.h"
#include "platform/machine_internal.h"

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
  // A directory set here stands alone: the places below are not tried, even when it lacks the
  // file. Otherwise the order of the list decides, since `OpenInput` takes the first directory
  // that has the file.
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

// Reads to the end of the file and then cuts the data, so bytes "AB", 1Ah, "CD" come back as "AB".
std::string ReadWhole(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(DosCodeOfErrno(errno, true));
  // `Fail` throws, so the descriptor is closed by a destructor on each way out.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  // Opening a directory for reading succeeds, so it has to be told apart here to be reported as a
  // file not found.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) Fail(dos_error::kFileNotFound);
  std::string data;
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(DosCodeOfErrno(errno, true));
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  // A DOS text file ends at its first end-of-file mark (1Ah).
  if (const auto eof = data.find('\x1A'); eof != std::string::npos) data.resize(eof);
  return data;
}

std::string Utf8Name(std::string_view dos) { return sjis::Utf8(dos); }

// Without `append` an existing file is emptied as soon as it is opened, before a byte is written;
// `WriteFileAtomic` keeps the old contents until the new ones are complete.
DosFile OpenForWriting(MachineCore& c, std::string_view name, bool append) {
  const HostTarget t = ResolveDos(c, name);
  if (t.leaf.empty()) Fail(dos_error::kBadFileName);
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(t.Path().c_str(), flags, 0666);
  if (fd < 0) Fail(DosCodeOfErrno(errno, false));
  auto impl = std::make_unique<DosFile::Impl>();
  impl->fd = fd;
  impl->disk = c.disk;
  Trace(c, "file write " + Utf8Name(name));
  return DosFile(std::move(impl));
}

// The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
}

}  // namespace

DosFile Machine::OpenInput(std::string_view name) {
  Boundary(*core_);
  HostTarget t = ResolveDos(*core_, name);
  if (t.leaf.empty()) Fail(dos_error::kBadFileName);
  // The installed data is a fallback only: a RIKORO.DAT that the name itself resolves to wins.
  if (!t.exists && IsDataFileName(name)) {
    // As DOS's APPEND did: the kit's installed data directory after the current one.
    for (const fs::path& dir : DataDirs(*core_)) {
      std::error_code ec;
      if (!fs::is_directory(dir, ec)) continue;
      if (auto found = FindEntry(dir, "RIKORO.DAT")) {
        t = HostTarget{dir, *found, true};
        break;
      }
    }
  }
  if (!t.exists) Fail(dos_error::kFileNotFound);
  auto impl = std::make_unique<DosFile::Impl>();
  impl->input = true;
  impl->data = ReadWhole(t.Path());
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

// The bytes go to a temporary file in the target's own directory, which then takes the target's
// name by a rename. A failure before the rename removes the temporary file and leaves the old one
// as it was.
void Machine::WriteFileAtomic(std::string_view name, std::string_view bytes) {
  Boundary(*core_);
  const HostTarget t = ResolveDos(*core_, name);
  if (t.leaf.empty()) Fail(dos_error::kBadFileName);
  std::error_code ec;
  if (t.exists && fs::is_directory(t.Path(), ec)) Fail(dos_error::kPermissionDenied);
  // A dot in the temporary name keeps it out of the "*." listing.
  std::string temp = (t.dir / (".rikoro-" + t.leaf + "-XXXXXX")).string();
  // mkostemp writes the real name over the X's in `temp`, so the guard below may copy the string
  // only after this call.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) Fail(DosCodeOfErrno(errno, false));
  struct Temp {
    std::string path;
    int fd;
    bool keep = false;
    ~Temp() {
      if (fd >= 0) ::close(fd);
      if (!keep) ::unlink(path.c_str());
    }
  } guard{temp, fd};
  struct stat st {};
  // mkostemp creates the file with mode 0600, so the mode is set afterwards: a replaced file
  // passes on its permission bits, a new one gets the usual default.
  const mode_t mode = t.exists && ::stat(t.Path().c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
  ::fchmod(fd, mode);
  Trace(*core_, "file write " + Utf8Name(name));
  WriteAll(fd, bytes, *core_->disk);
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (::fsync(fd) != 0) Fail(DosCodeOfErrno(errno, false));
  // The guard gives up the descriptor before the close, so that a failing close is not followed by
  // a second one in its destructor.
  const int closing = guard.fd;
  guard.fd = -1;
  if (::close(closing) != 0 && errno != EINTR) Fail(DosCodeOfErrno(errno, false));
  if (::rename(temp.c_str(), t.Path().c_str()) != 0) Fail(DosCodeOfErrno(errno, false));
  guard.keep = true;
  // The new file is already in place by now, so a directory that cannot be opened or synced is not
  // reported as an error.
  if (const int dfd = ::open(t.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);  // the rename itself reaches the disk
    ::close(dfd);
  }
}

void Machine::Kill(std::string_view name) {
  Boundary(*core_);
  const HostTarget t = ResolveDos(*core_, name);
  if (t.leaf.empty() || !t.exists) Fail(dos_error::kFileNotFound);
  std::error_code ec;
  if (fs::is_directory(t.Path(), ec)) Fail(dos_error::kFileNotFound);
  if (::unlink(t.Path().c_str()) != 0) Fail(DosCodeOfErrno(errno, true));
  Trace(*core_, "file delete " + Utf8Name(name));
}

std::vector<std::string> Machine::Files(std::string_view pattern) {
  Boundary(*core_);
  // Split at the last separator or the drive's colon: directory, then name pattern.
  std::size_t cut = 0;
  // The search goes by characters because the second byte of a Shift-JIS character can be 5Ch, the
  // backslash. For "B:\SUB\*.DAT" the cut is 7, which leaves "*.DAT" as the name pattern.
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
  std::vector<std::string> names;
  if (name_part.empty()) return names;
  // A plain byte search is enough here: `*` and `?` lie below 40h, where the second bytes of
  // Shift-JIS characters begin.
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
  // An error while reading the directory ends the loop without a throw, and the names found so far
  // are returned.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ec2;
    if (!it->is_regular_file(ec2)) continue;  // directories and devices are skipped
    const auto dos = DosName(it->path().filename().string());
    if (!dos || !IsDosFileName(*dos) || !DosPatternMatch(name_part, *dos)) continue;
    names.push_back(*dos);
  }
  // The directory iterator gives entries in no set order, so the sort makes the listing
  // repeatable.
  std::sort(names.begin(), names.end());  // byte order of the Shift-JIS form
  return names;
}

bool Machine::Exists(std::string_view name) {
  Boundary(*core_);
  const HostTarget t = ResolveDos(*core_, name);
  std::error_code ec;
  return !t.leaf.empty() && t.exists && fs::is_regular_file(t.Path(), ec);
}

}  // namespace platform
