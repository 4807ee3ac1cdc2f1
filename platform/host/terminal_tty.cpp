/*
 * Puts the terminal into raw mode on the alternate screen and undoes that when the object goes,
 * the process exits or a fatal signal comes. The constructor saves the settings and installs the
 * handlers before it changes the mode; GiveBack() is the one way back for all three exits. They
 * meet in the static `saved`, whose `active` flag tells whether there is anything to undo and
 * keeps a second RawTerminal out. A resize travels from OnResize() through a flag and a pipe to
 * Resized().
 */
#include "platform/host/terminal_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace platform::terminal {
namespace {

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
// Leaving the alternate screen comes last, so the clearing wipes that screen and not the user's
// own.
constexpr char kLeave[] = "\x1b[0m\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";
// SIGTERM, SIGHUP and SIGINT are not among them: they end the kit through
// the machine (platform/machine/kit_end.h), outputs off, and the terminal is given
// back as the backend goes.
constexpr int kFatalSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};

// A signal handler reaches only static storage, so what giving the terminal
// back needs lives here, for the one terminal a process has.
struct Saved {
  volatile std::sig_atomic_t active = 0;
  termios original{};
  int kept_stderr = -1;  // the real stderr while messages are kept aside
  int messages = -1;     // what was written to stderr meanwhile
  int resize_pipe[2] = {-1, -1};
  volatile std::sig_atomic_t resized = 0;
};
Saved saved;

void WriteAllRaw(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
}

// Async-signal-safe: only write, read, lseek, dup2, close and tcsetattr.
void GiveBack() {
  if (!saved.active) return;
  // Cleared first, so a later call, such as the one from atexit after the destructor, finds
  // nothing to undo.
  saved.active = 0;
  WriteAllRaw(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.original);
  // Comes after kLeave, so the messages land on the normal screen. Writing to stderr moved the
  // offset the two descriptors share to the end, hence the seek to 0 before reading.
  if (saved.messages >= 0) {
    ::dup2(saved.kept_stderr, STDERR_FILENO);
    ::close(saved.kept_stderr);
    char buf[4096];
    ::lseek(saved.messages, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(saved.messages, buf, sizeof buf)) > 0;)
      WriteAllRaw(STDERR_FILENO, buf, static_cast<std::size_t>(n));
    ::close(saved.messages);
    saved.messages = saved.kept_stderr = -1;
  }
}

void OnFatalSignal(int sig) {
  GiveBack();
  // The signal is blocked while its handler runs, so the raised one takes the default action on
  // return and the process ends by that same signal.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void OnResize(int) {
  const int e = errno;
  saved.resized = 1;
  const char b = 'r';
  // The pipe is non-blocking: if it is full the byte is dropped, and ResizeFd() is readable
  // anyway.
  [[maybe_unused]] const ssize_t n = ::write(saved.resize_pipe[1], &b, 1);
  errno = e;
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = sig == SIGWINCH ? SA_RESTART : 0;
  ::sigaction(sig, &sa, nullptr);
}

void KeepMessagesAside() {
  if (!::isatty(STDERR_FILENO)) return;  // stderr goes elsewhere already
  const int file = ::memfd_create("rikoro-messages", MFD_CLOEXEC);
  if (file < 0) return;
  const int kept = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (kept < 0 || ::dup2(file, STDERR_FILENO) < 0) {
    ::close(file);
    if (kept >= 0) ::close(kept);
    return;
  }
  saved.messages = file;
  saved.kept_stderr = kept;
}

}  // namespace

RawTerminal::RawTerminal() {
  if (saved.active) throw std::runtime_error("the terminal is in use already");
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("RIKORO_VIDEO=terminal needs a terminal for its input and output");
  if (::tcgetattr(STDIN_FILENO, &saved.original) != 0)
    throw std::runtime_error(std::string("cannot read the terminal's settings: ") + std::strerror(errno));
  if (saved.resize_pipe[0] < 0 && ::pipe2(saved.resize_pipe, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));

  termios raw = saved.original;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // reads follow poll() and never block
  raw.c_cc[VTIME] = 0;

  for (int sig : kFatalSignals) Handle(sig, OnFatalSignal);
  Handle(SIGWINCH, OnResize);
  static const bool at_exit = std::atexit(GiveBack) == 0;
  (void)at_exit;

  // Set before the mode changes, so a fatal signal between the two still restores the settings.
  saved.active = 1;
  if (::tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
    const int e = errno;
    saved.active = 0;
    throw std::runtime_error(std::string("cannot set the terminal's mode: ") + std::strerror(e));
  }
  KeepMessagesAside();
  Write(kEnter);
}

RawTerminal::~RawTerminal() {
  GiveBack();
  for (int sig : kFatalSignals) std::signal(sig, SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
}

int RawTerminal::ResizeFd() const { return saved.resize_pipe[0]; }

bool RawTerminal::Resized() {
  if (!saved.resized) return false;
  // Cleared before the pipe is drained: a resize arriving in between sets the flag again for the
  // next call, while clearing last would lose it. Several resizes may be reported as one.
  saved.resized = 0;
  char buf[64];
  while (::read(saved.resize_pipe[0], buf, sizeof buf) > 0) {
  }
  return true;
}

void RawTerminal::Size(int& cols, int& rows) const {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) ws = winsize{};
  cols = ws.ws_col;
  rows = ws.ws_row;
}

bool RawTerminal::Write(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  while (n > 0) {
    const ssize_t k = ::write(STDOUT_FILENO, p, n);
    if (k < 0 && errno == EINTR) continue;
    // A full non-blocking stdout is tried again after at most 100 ms; other errors end the write.
    if (k < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      ::poll(&out, 1, 100);
      continue;
    }
    if (k <= 0) return false;
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return true;
}

}  // namespace platform::terminal
