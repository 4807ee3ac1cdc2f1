/*
 * Sorts the printer setting into a destination and delivers rendered jobs there. RenderJob makes
 * the whole PDF in memory first, then passes it to SendToLp or to WritePdfFile. It treats every
 * kind but kSystem as a PDF file, so a raw-file choice must not be handed to it. Delivery problems
 * are thrown as std::runtime_error with a text for the user.
 */
#include "platform/printer/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/printer/print_job_pdf.h"

extern char** environ;

namespace platform::printer {

namespace {

constexpr int kMaxNewNames = 9999;

// Folds ASCII letters only, whatever the locale: "SHEET.PDF" counts, and so does ".pdf" alone.
bool EndsWithPdf(std::string_view s) {
  if (s.size() < 4) return false;
  std::string tail(s.substr(s.size() - 4));
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".pdf";
}

// A queue name reaches lp's command line: it may not pass for an option.
bool PlainQueueName(std::string_view q) {
  // Empty means the default printer; SendToLp then leaves out the -d option.
  if (q.empty()) return true;
  if (q.front() == '-') return false;
  // Read as unsigned, so that UTF-8 bytes from 0x80 up do not compare as less than a blank.
  for (unsigned char c : q)
    if (c <= ' ' || c == 0x7F || c == '/' || c == '#') return false;
  return true;
}

std::string ErrnoText(int err) { return std::strerror(err); }

void WriteAllTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(ErrnoText(errno));
    }
    // write may take only a part; the rest goes in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Owns one descriptor and closes it at the end of the scope. Whoever closes it earlier must set fd
// to -1, or the number is closed twice and may by then belong to another file.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

using SteadyClock = std::chrono::steady_clock;
constexpr int kSliceMs = 100;  // a wait on lp looks at the stop this often at least

// Waits up to one slice for `fd` (-1: none) to be ready for `events`, or
// for the wake descriptor. Throws when the caller stops or time is up.
void WaitSlice(int fd, short events, const PrintWait& wait, SteadyClock::time_point until) {
  // Asked before the clock, so a stop wins when both apply. What poll found is not reported: the
  // caller simply tries its write or waitpid again.
  if (wait.stop && wait.stop()) throw std::runtime_error("an end signal came");
  if (SteadyClock::now() >= until)
    throw std::runtime_error("lp did not finish within " + std::to_string(static_cast<int>(wait.seconds)) + " s");
  pollfd fds[2] = {{fd, events, 0}, {wait.wake_fd, POLLIN, 0}};  // -1 is passed over
  ::poll(fds, 2, kSliceMs);
}

// lp reads the document from its standard input. Nothing here blocks: the
// pipe is written as lp takes it and lp's end is looked for in slices, so a
// hanging lp is killed at the limit or when the caller stops.
void SendToLp(const std::string& queue, std::string_view pdf, const PrintWait& wait) {
  if (!PlainQueueName(queue)) throw std::runtime_error("the printer name " + queue + " is not a plain name");
  std::vector<std::string> args{"lp", "-t", "rikoro"};
  if (!queue.empty()) {
    args.push_back("-d");
    args.push_back(queue);
  }
  std::vector<char*> argv;
  // The pointers lead into args, which must not change from here until lp is started.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of lp; holding it, lp would never see the end of its own
  // input.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error(ErrnoText(errno));
  Fd read_end{pipe_fds[0]}, write_end{pipe_fds[1]};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_end.fd, STDIN_FILENO);
  // Its own process group: what lp starts is killed with it.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // 0 makes lp's process id the group id, which the kill of -pid below relies on.
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "lp", &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number instead of setting errno.
  if (spawned != 0) throw std::runtime_error("lp cannot be started: " + ErrnoText(spawned));
  ::close(read_end.fd);
  // With our copy of the read end closed, writing after lp has gone fails at once with EPIPE.
  read_end.fd = -1;
  ::fcntl(write_end.fd, F_SETFL, ::fcntl(write_end.fd, F_GETFL) | O_NONBLOCK);
  // One limit for both writing the document and waiting for lp's end.
  const auto until = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                              std::chrono::duration<double>(wait.seconds));
  // lp ending early must not end the kit by SIGPIPE.
  struct sigaction ignore {}, old {};
  // The setting holds for the whole process, so the old one is put back on both ways out.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  // Kept rather than thrown: lp's exit status is looked at first, and this is reported only when
  // lp ended with 0.
  std::string write_error;
  int status = 0;
  try {
    while (!pdf.empty() && write_error.empty()) {
      const ssize_t n = ::write(write_end.fd, pdf.data(), pdf.size());
      if (n > 0) {
        pdf.remove_prefix(static_cast<std::size_t>(n));
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        WaitSlice(write_end.fd, POLLOUT, wait, until);
      } else if (n < 0 && errno != EINTR) {
        write_error = ErrnoText(errno);
      }
    }
    ::close(write_end.fd);
    // The closed pipe is lp's end of input, so it has to come before the wait for lp's exit.
    write_end.fd = -1;
    for (;;) {
      const pid_t r = ::waitpid(pid, &status, WNOHANG);
      if (r == pid) break;
      if (r < 0 && errno != EINTR) throw std::runtime_error("lp was lost: " + ErrnoText(errno));
      WaitSlice(-1, 0, wait, until);
    }
  } catch (const std::runtime_error&) {
    ::sigaction(SIGPIPE, &old, nullptr);
    ::kill(-pid, SIGKILL);
    // Collects the killed lp, so that no zombie stays behind.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    throw;
  }
  ::sigaction(SIGPIPE, &old, nullptr);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // A signal is shown the shell's way: SIGKILL, 9, gives 137.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    throw std::runtime_error("lp ended with status " + std::to_string(code));
  }
  if (!write_error.empty()) throw std::runtime_error("lp did not take the document: " + write_error);
}

}  // namespace

PrinterChoice ChoosePrinter(std::string_view setting) {
  PrinterChoice c;
  // Tested before the ending, so "lp:x.pdf" is a queue named x.pdf and not a file.
  if (setting.substr(0, 3) == "lp:") {
    c.kind = PrinterKind::kSystem;
    c.queue = std::string(setting.substr(3));
  } else if (EndsWithPdf(setting)) {
    c.kind = PrinterKind::kPdfFile;
    c.file = std::string(setting);
  } else {
    c.file = setting.empty() ? std::string("RIKORO.PRN") : std::string(setting);
  }
  return c;
}

// Sets file to the name really created; the caller owns the descriptor. With sheet.pdf and
// sheet-2.pdf taken, "out/sheet.pdf" becomes "out/sheet-3.pdf".
int CreateNewNamed(std::filesystem::path& file) {
  const std::filesystem::path stem = file.parent_path() / file.stem();
  const std::string ext = file.extension().string();
  for (int n = 1; n <= kMaxNewNames; ++n) {
    std::filesystem::path name = n == 1 ? file : std::filesystem::path(stem.string() + "-" + std::to_string(n) + ext);
    // O_EXCL checks and creates in one step, so two programs cannot get the same name; an existing
    // link counts as taken.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      file = std::move(name);
      return fd;
    }
    // Other errors, such as a missing directory, would not go away with another number.
    if (errno != EEXIST) throw std::runtime_error(name.string() + ": " + ErrnoText(errno));
  }
  throw std::runtime_error(file.string() + ": no free name left");
}

std::optional<std::filesystem::path> RenderJob(const PrinterChoice& choice, std::string_view bytes,
                                               const PrintWait& wait) {
  const std::string pdf = PdfOfPrintJob(bytes);
  if (choice.kind == PrinterKind::kSystem) {
    SendToLp(choice.queue, pdf, wait);
    return std::nullopt;
  }
  return WritePdfFile(choice.file, pdf);
}

std::filesystem::path WritePdfFile(std::filesystem::path file, std::string_view pdf) {
  // CreateNewNamed changes file, so the removal and the returned name below mean the file just
  // created.
  Fd out{CreateNewNamed(file)};
  try {
    WriteAllTo(out.fd, pdf);
  } catch (const std::runtime_error& e) {
    // A failing removal is passed over, so that the write error is the one reported.
    std::error_code ec;
    std::filesystem::remove(file, ec);  // no half document stays behind
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  return file;
}

}  // namespace platform::printer
