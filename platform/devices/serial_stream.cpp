#include "platform/devices/serial_stream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::devices {

namespace {

class SerialStream final : public ByteStream {
 public:
  explicit SerialStream(int fd) : fd_(fd) {}
  ~SerialStream() override { ::close(fd_); }
  SerialStream(const SerialStream&) = delete;
  SerialStream& operator=(const SerialStream&) = delete;

  long Read(std::uint8_t* into, std::size_t size) override {
    for (;;) {
      const ssize_t n = ::read(fd_, into, size);
      if (n > 0) return static_cast<long>(n);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
      return -1;  // end of file or an error: the board went away
    }
  }

  bool Write(const std::uint8_t* bytes, std::size_t size) override {
    while (size > 0) {
      const ssize_t n = ::write(fd_, bytes, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // A full output queue: wait for the line rather than drop a message.
        if (!WaitWritable()) return false;
        continue;
      }
      if (n <= 0) return false;
      bytes += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  int SignalFd() const override { return fd_; }

 private:
  bool WaitWritable() {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd_, &set);
    timeval limit{0, 200'000};
    return ::select(fd_ + 1, nullptr, &set, nullptr, &limit) > 0;
  }
  int fd_;
};

speed_t Speed(int baud) {
  switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 115200: return B115200;
    default: return B57600;
  }
}

}  // namespace

std::unique_ptr<ByteStream> OpenSerialStream(const std::string& path, int baud, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  auto stream = std::make_unique<SerialStream>(fd);
  // One kit drives a board at a time. TIOCEXCL below does not hold for
  // root; the lock does, and comes before anything touches the line, so a
  // second kit changes nothing of the first one's.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = path + ": " + (errno == EWOULDBLOCK ? std::string(kLineBusy) + " (another kit?)" : std::strerror(errno));
    return nullptr;
  }
  termios t{};
  if (!::isatty(fd) || ::tcgetattr(fd, &t) != 0) {
    error = path + ": not a serial device";
    return nullptr;
  }
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD | HUPCL;  // HUPCL: closing drops DTR, as the IDE's monitor does
  t.c_cc[VMIN] = 1;  // with O_NONBLOCK: no data is EAGAIN, and 0 is a hang-up
  t.c_cc[VTIME] = 0;
  ::cfsetispeed(&t, Speed(baud));
  ::cfsetospeed(&t, Speed(baud));
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  ::ioctl(fd, TIOCEXCL);  // one program drives the board at a time
  ::tcflush(fd, TCIOFLUSH);
  return stream;
}

}  // namespace platform::devices
