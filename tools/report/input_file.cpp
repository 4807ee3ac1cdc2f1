/*
 * Opens the path once, then checks and reads through that one descriptor, so type, size and bytes
 * belong to the same file even if the path is replaced meanwhile. A failure is told in `why`, and
 * `bytes` is then empty.
 */
#include "tools/report/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace report {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

InputFile ReadInputFile(const std::string& path, std::uintmax_t limit, bool follow_link) {
  InputFile in;
  // O_NONBLOCK lets the open of a FIFO return at once, so that the type check below can refuse it.
  Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW))};
  if (f.fd < 0 || ::fstat(f.fd, &in.st) != 0) {
    in.why = errno == ELOOP && !follow_link ? "a link, not a file" : std::string("cannot be read: ") + std::strerror(errno);
    return in;
  }
  if (!S_ISREG(in.st.st_mode)) {
    in.why = "not a regular file";
    return in;
  }
  if (static_cast<std::uintmax_t>(in.st.st_size) > limit) {
    in.why = "too large";
    return in;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      in.why = std::string("cannot be read: ") + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    in.bytes.append(buf, static_cast<std::size_t>(n));
    // The size from fstat may be out of date by now; this holds the limit.
    if (in.bytes.size() > limit) {
      in.why = "too large";  // it grew while read
      break;
    }
  }
  if (!in.why.empty()) in.bytes.clear();
  return in;
}

}  // namespace report
