#include "tools/writers/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {

namespace {

namespace fs = std::filesystem;

// How many names kNewName tries before giving up.
constexpr int kMaxNewNames = 999;

fs::path NumberedName(const fs::path& target, int n) {
  if (n == 1) return target;
  return target.parent_path() / (target.stem().string() + "-" + std::to_string(n) + target.extension().string());
}

// Puts `temp` at `name` unless that name is taken (by anything, a link included).
// Returns 0 or the errno.
int PlaceNew(const std::string& temp, const fs::path& name) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the exclusive rename: a new hard link is exclusive too.
  if (::link(temp.c_str(), name.c_str()) != 0) return errno;
  ::unlink(temp.c_str());
  return 0;
}

}  // namespace

std::string RefusedOutputName(const fs::path& target) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) {
    return errno == ENOENT ? "" : std::strerror(errno);
  }
  if (S_ISLNK(st.st_mode)) return "is a symbolic link; nothing is written through a link";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (st.st_nlink > 1) return "has other hard links; nothing is written through a link";
  return "";
}

OutputFile::OutputFile(fs::path target, Onto onto) : target_(std::move(target)), onto_(onto) {
  if (onto_ == Onto::kReplace) why_ = RefusedOutputName(target_);
  if (!why_.empty()) return;
  const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  temp_ = (dir / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    why_ = std::strerror(errno);
    temp_.clear();
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool OutputFile::Write(std::string_view bytes) {
  if (!why_.empty()) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why_ = std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string OutputFile::Commit() {
  if (!why_.empty()) return why_;
  // A file system may report a full disk only when the data goes out.
  if (::fsync(fd_) != 0 && errno != EINVAL) why_ = std::strerror(errno);
  if (::close(fd_) != 0 && why_.empty()) why_ = std::strerror(errno);
  fd_ = -1;
  if (!why_.empty()) return why_;
  if (onto_ == Onto::kReplace) {
    // Looked at again just before: the name may have changed while we wrote.
    why_ = RefusedOutputName(target_);
    if (why_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0) why_ = std::strerror(errno);
  } else {
    int error = EEXIST;
    for (int n = 1; n <= kMaxNewNames && error == EEXIST; ++n) {
      const fs::path name = NumberedName(target_, n);
      error = PlaceNew(temp_, name);
      if (error == 0) target_ = name;
    }
    if (error == EEXIST) why_ = "no free name left";
    else if (error != 0) why_ = std::strerror(error);
  }
  if (why_.empty()) temp_.clear();  // in place now: not ours to remove
  return why_;
}

std::string WriteOutputFile(const fs::path& target, std::string_view bytes, Onto onto) {
  OutputFile out(target, onto);
  out.Write(bytes);
  return out.Commit();
}

}  // namespace tools
