/*
 * Gives the program its files, with errors as the old BASIC numbers. An input file is served from
 * bytes held in memory, and ReadLine and ReadItem move one shared position through them. Output
 * goes to the descriptor at once through WriteAll, which charges it to the disk budget. A file
 * without an Impl is closed: reading or writing it throws, closing it again does nothing.
 */
#include "platform/machine/dos_file.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "platform/machine/control.h"

namespace platform {

// Closes without reporting, since a destructor must not throw; Close is the way to learn of an
// error.
DosFile::Impl::~Impl() {
  if (fd >= 0) ::close(fd);
}

int DosCodeOfErrno(int err, bool for_input) {
  switch (err) {
    // When reading, a missing name is a missing file. Creating a file gives ENOENT when its
    // directory is missing, hence "disk not ready".
    case ENOENT: return for_input ? dos_error::kFileNotFound : dos_error::kDiskNotReady;
    case ENOTDIR: return dos_error::kDiskNotReady;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return dos_error::kPermissionDenied;
    case ENOSPC: case EDQUOT: case EFBIG: return dos_error::kDiskFull;
    case ENAMETOOLONG: case EINVAL: case EILSEQ: return dos_error::kBadFileName;
    default: return dos_error::kDiskNotReady;
  }
}

// Writes what fits and then throws: 10 bytes with 4 left put 4 on the disk, leave 0 and give error
// 61. No bytes_left means no limit.
void WriteAll(int fd, std::string_view bytes, DiskBudget& disk) {
  std::size_t allowed = bytes.size();
  if (disk.bytes_left) {
    // A negative rest counts as 0; cast directly it would become a huge allowance.
    const auto left = static_cast<std::size_t>(*disk.bytes_left < 0 ? 0 : *disk.bytes_left);
    if (left < allowed) allowed = left;
  }
  std::size_t done = 0;
  while (done < allowed) {
    const ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw DosError{DosCodeOfErrno(errno, false)};
    }
    done += static_cast<std::size_t>(n);
  }
  // Charged before the throw below, because these bytes are on the disk.
  if (disk.bytes_left) *disk.bytes_left -= static_cast<std::int64_t>(done);
  if (allowed < bytes.size()) throw DosError{dos_error::kDiskFull};
}

// Makes one successful write at most and returns the error, so the caller also learns how much was
// written: 10 bytes with 4 left can give {4, 61}.
WriteOutcome WriteOnce(int fd, std::string_view bytes, DiskBudget& disk) {
  std::size_t allowed = bytes.size();
  if (disk.bytes_left) allowed = std::min(allowed, static_cast<std::size_t>(std::max<std::int64_t>(*disk.bytes_left, 0)));
  WriteOutcome w;
  if (allowed > 0) {
    ssize_t n;
    do n = ::write(fd, bytes.data(), allowed);
    while (n < 0 && errno == EINTR);
    if (n < 0) return {0, DosCodeOfErrno(errno, false)};
    w.written = static_cast<std::size_t>(n);
  }
  if (disk.bytes_left) *disk.bytes_left -= static_cast<std::int64_t>(w.written);
  if (w.written < bytes.size()) w.error = dos_error::kDiskFull;  // a short write: the disk is full
  return w;
}

DosFile::DosFile() = default;
DosFile::DosFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DosFile::DosFile(DosFile&&) noexcept = default;
DosFile& DosFile::operator=(DosFile&&) noexcept = default;
DosFile::~DosFile() = default;

bool DosFile::IsOpen() const { return impl_ != nullptr; }

namespace {
constexpr int kBadFileMode = 54;
constexpr int kBadFileNumber = 52;
}  // namespace

std::string DosFile::ReadLine() {
  if (!impl_) throw DosError{kBadFileNumber};
  if (!impl_->input) throw DosError{kBadFileMode};
  Impl& f = *impl_;
  // Thrown only when nothing is left, so a last line without a line end is still returned.
  if (f.pos >= f.data.size()) throw DosError{dos_error::kInputPastEnd};
  const std::size_t lf = f.data.find('\n', f.pos);
  std::size_t end = lf == std::string::npos ? f.data.size() : lf;
  std::string line = f.data.substr(f.pos, end - f.pos);
  // "AB\r\nC" reads as "AB", then "C", then error 62.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  f.pos = lf == std::string::npos ? f.data.size() : lf + 1;
  return line;
}

// The text 12, "A,B" ,C gives 12, then A,B, then C. Blanks before an item are dropped; those after
// an unquoted one stay in it.
std::string DosFile::ReadItem() {
  if (!impl_) throw DosError{kBadFileNumber};
  if (!impl_->input) throw DosError{kBadFileMode};
  Impl& f = *impl_;
  const std::string& d = f.data;
  while (f.pos < d.size() && d[f.pos] == ' ') ++f.pos;
  if (f.pos >= d.size()) throw DosError{dos_error::kInputPastEnd};
  std::string item;
  auto at_line_end = [&] { return f.pos >= d.size() || d[f.pos] == '\n' || d[f.pos] == '\r'; };
  if (d[f.pos] == '"') {
    // A quote left open ends with its line.
    ++f.pos;
    while (f.pos < d.size() && d[f.pos] != '"' && !at_line_end()) item += d[f.pos++];
    if (f.pos < d.size() && d[f.pos] == '"') ++f.pos;
    while (f.pos < d.size() && d[f.pos] != ',' && !at_line_end()) ++f.pos;  // up to the separator
  } else {
    while (f.pos < d.size() && d[f.pos] != ',' && !at_line_end()) item += d[f.pos++];
  }
  if (f.pos < d.size() && d[f.pos] == ',') {
    ++f.pos;
  } else if (f.pos < d.size()) {
    // CR LF is one line end; taking only the CR would make the next call return an empty item.
    const bool crlf = d[f.pos] == '\r' && f.pos + 1 < d.size() && d[f.pos + 1] == '\n';
    f.pos += crlf ? 2 : 1;
  }
  return item;
}

bool DosFile::Eof() {
  if (!impl_) throw DosError{kBadFileNumber};
  return !impl_->input || impl_->pos >= impl_->data.size();
}

std::size_t DosFile::Length() {
  if (!impl_) throw DosError{kBadFileNumber};
  if (impl_->input) return impl_->data.size();
  // The seek also moves the file position, so a following write goes to the end.
  const off_t end = lseek(impl_->fd, 0, SEEK_END);
  return end < 0 ? 0 : static_cast<std::size_t>(end);
}

void DosFile::Write(std::string_view bytes) {
  if (!impl_) throw DosError{kBadFileNumber};
  if (impl_->input) throw DosError{kBadFileMode};
  WriteAll(impl_->fd, bytes, *impl_->disk);
}

void DosFile::WriteLine(std::string_view bytes) {
  std::string line(bytes);
  line += "\r\n";
  Write(line);
}

void DosFile::Close() {
  if (!impl_) return;
  // Taken out first, so the file counts as closed even when the code below throws.
  std::unique_ptr<Impl> f = std::move(impl_);
  if (f->fd >= 0) {
    const int fd = f->fd;
    // Keeps ~Impl from closing the number again, when it may already belong to another file.
    f->fd = -1;
    if (::close(fd) != 0 && errno != EINTR) throw DosError{DosCodeOfErrno(errno, false)};
  }
}

}  // namespace platform
