/*
 * Sorts the printer setting into a raw file, a PDF file or the system printer, and delivers the
 * PDF for the rendering kinds. RenderJob builds the whole PDF in memory first, then either pipes
 * it to lp or has WritePdfFile store it under a name that CreateNewNamed has just claimed. System
 * errors are turned into std::runtime_error with a readable text, while Fd closes the descriptors
 * still open at that point.
 */
#include "platform/printer/printer_device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/printer/print_job_pdf.h"

// POSIX leaves this declaration to the program; lp is started with the same environment.
extern char** environ;

namespace platform::printer {

namespace {

constexpr int kMaxNewNames = 9999;

bool EndsWithPdf(std::string_view s) {
  if (s.size() < 4) return false;
  std::string tail(s.substr(s.size() - 4));
  // Folds ASCII letters only, whatever the locale, so "SHEET.PDF" counts as a PDF name too.
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".pdf";
}

// A queue name reaches lp's command line: it may not pass for an option.
bool PlainQueueName(std::string_view q) {
  if (q.empty()) return true;
  if (q.front() == '-') return false;
  // Read as unsigned, bytes from 0x80 up are not negative and so do not fall under the control
  // character test; a UTF-8 name passes.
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
    // write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Owns one descriptor. Code that closes it early must set -1, or the destructor would close the
// number again, perhaps after it was given to another file.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// lp reads the document from its standard input.
void SendToLp(const std::string& queue, std::string_view pdf) {
  if (!PlainQueueName(queue)) throw std::runtime_error("the printer name " + queue + " is not a plain name");
  std::vector<std::string> args{"lp", "-t", "rikoro"};
  if (!queue.empty()) {
    args.push_back("-d");
    args.push_back(queue);
  }
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must be complete before this loop and
  // unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipe_fds[2];
  // Close-on-exec keeps the write end out of lp, which would otherwise never see the end of its
  // input. The copy made on standard input does not inherit the flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error(ErrnoText(errno));
  Fd read_end{pipe_fds[0]}, write_end{pipe_fds[1]};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, read_end.fd, STDIN_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "lp", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (spawned != 0) throw std::runtime_error("lp cannot be started: " + ErrnoText(spawned));
  ::close(read_end.fd);
  // With the parent's read end gone, a write after lp has ended fails with EPIPE and cannot block
  // on a full pipe.
  read_end.fd = -1;
  // lp ending early must not end the kit by SIGPIPE.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  std::string write_error;
  try {
    WriteAllTo(write_end.fd, pdf);
  } catch (const std::runtime_error& e) {
    // Kept for later: SIGPIPE's old action must be restored and lp waited for before anything is
    // thrown.
    write_error = e.what();
  }
  ::close(write_end.fd);
  // The write end must be closed before the wait, or lp would wait for more input while this
  // process waits for lp.
  write_end.fd = -1;
  ::sigaction(SIGPIPE, &old, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // A death by signal is reported as shells do it: signal 9 gives 137.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    throw std::runtime_error("lp ended with status " + std::to_string(code));
  }
  // lp's own status is reported ahead of a write error, which is often just its consequence.
  if (!write_error.empty()) throw std::runtime_error("lp did not take the document: " + write_error);
}

}  // namespace

PrinterChoice ChoosePrinter(std::string_view setting) {
  PrinterChoice c;
  // Tested before the ending, so "lp:a.pdf" names a queue and not a file.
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

int CreateNewNamed(std::filesystem::path& file) {
  const std::filesystem::path stem = file.parent_path() / file.stem();
  const std::string ext = file.extension().string();
  for (int n = 1; n <= kMaxNewNames; ++n) {
    // For "out/sheet.pdf" the second try is "out/sheet-2.pdf".
    std::filesystem::path name = n == 1 ? file : std::filesystem::path(stem.string() + "-" + std::to_string(n) + ext);
    // O_EXCL makes the test for a free name and its creation one step, so two jobs cannot take the
    // same file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      file = std::move(name);
      return fd;
    }
    // Only a taken name leads to the next number; a missing directory, for instance, ends the
    // search at once.
    if (errno != EEXIST) throw std::runtime_error(name.string() + ": " + ErrnoText(errno));
  }
  throw std::runtime_error(file.string() + ": no free name left");
}

std::optional<std::filesystem::path> RenderJob(const PrinterChoice& choice, std::string_view bytes) {
  const std::string pdf = PdfOfPrintJob(bytes);
  if (choice.kind == PrinterKind::kSystem) {
    SendToLp(choice.queue, pdf);
    return std::nullopt;
  }
  // Every kind but kSystem comes here, so callers must keep raw file choices away.
  return WritePdfFile(choice.file, pdf);
}

std::filesystem::path WritePdfFile(std::filesystem::path file, std::string_view pdf) {
  // CreateNewNamed changes file to the name it really made, so the removal below hits the new file
  // and not an older one.
  Fd out{CreateNewNamed(file)};
  try {
    WriteAllTo(out.fd, pdf);
  } catch (const std::runtime_error& e) {
    std::error_code ec;
    std::filesystem::remove(file, ec);  // no half document stays behind
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  return file;
}

}  // namespace platform::printer
