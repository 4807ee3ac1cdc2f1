#include "platform/machine/setting_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/machine/kit_end.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kRetryMs = 50;  // a FIFO's open is tried again this often

SteadyClock::time_point Deadline(double seconds) {
  return SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds));
}

std::string Seconds(double s) { return std::to_string(static_cast<int>(std::lround(s))) + " s"; }

// Waits until `fd` is ready for `events`, `ms` at most (-1: the deadline
// alone), or an end signal comes. 1 ready, 0 time is up, -1 a signal.
int WaitReady(int fd, short events, SteadyClock::time_point until, int ms = -1) {
  for (;;) {
    if (PendingEndSignal()) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now()).count();
    if (left <= 0) return 0;
    int wait = static_cast<int>(std::min<long long>(left, 1000));
    if (ms >= 0) wait = std::min(wait, ms);
    pollfd fds[2] = {{fd, events, 0}, {EndWakeFd(), POLLIN, 0}};
    const int n = ::poll(fds, EndWakeFd() >= 0 ? 2 : 1, wait);
    if (PendingEndSignal()) return -1;
    if (n > 0 && fds[0].revents != 0) return 1;
    if (ms >= 0 && n == 0) return 0;
  }
}

}  // namespace

SettingFile& SettingFile::operator=(SettingFile&& o) noexcept {
  if (this != &o) {
    if (fd >= 0) ::close(fd);
    fd = o.fd;
    o.fd = -1;
  }
  return *this;
}

SettingFile::~SettingFile() {
  if (fd >= 0) ::close(fd);
}

SettingFile OpenSettingFile(const std::string& path, int flags, std::string& why, double seconds) {
  const auto until = Deadline(seconds);
  for (;;) {
    // O_NONBLOCK: a FIFO without a reader fails at once (ENXIO) instead of
    // waiting where no signal could end the wait.
    const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0) return SettingFile(fd);
    if (errno == EINTR) continue;
    if (errno != ENXIO) {
      why = std::strerror(errno);
      return {};
    }
    if (PendingEndSignal()) {
      why = "an end signal came";
      return {};
    }
    if (SteadyClock::now() >= until) {
      why = "no reader came within " + Seconds(seconds);
      return {};
    }
    pollfd wake{EndWakeFd(), POLLIN, 0};  // a descriptor of -1 is passed over: a plain sleep
    ::poll(&wake, 1, kRetryMs);
  }
}

bool WriteSettingFile(const SettingFile& f, std::string_view bytes, std::string& why, double seconds) {
  std::size_t done = 0;
  auto until = Deadline(seconds);
  while (done < bytes.size()) {
    const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      until = Deadline(seconds);  // the reader is reading: the limit counts again
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int r = WaitReady(f.fd, POLLOUT, until);
      if (r > 0) continue;
      why = r < 0 ? "an end signal came" : "nothing was taken for " + Seconds(seconds);
      return false;
    }
    why = n < 0 ? std::strerror(errno) : "nothing was written";
    return false;
  }
  return true;
}

std::optional<std::string> ReadSettingFile(const std::string& path, std::size_t max_bytes, std::string& why,
                                           double seconds) {
  // A FIFO opened so does not wait for its writer; the poll below does.
  const SettingFile f(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!f) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string data;
  auto until = Deadline(seconds);
  char buf[16384];
  for (;;) {
    // Waited for before each read: a FIFO's read says end of file while no
    // writer has come yet, and its poll does not.
    if (const int r = WaitReady(f.fd, POLLIN, until); r <= 0) {
      why = r < 0 ? "an end signal came" : "no writer came within " + Seconds(seconds);
      return std::nullopt;
    }
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n == 0) return data;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      why = std::strerror(errno);
      return std::nullopt;
    }
    data.append(buf, static_cast<std::size_t>(n));
    if (data.size() > max_bytes) {
      why = "longer than " + std::to_string(max_bytes) + " bytes";
      return std::nullopt;
    }
    until = Deadline(seconds);
  }
}

}  // namespace platform
