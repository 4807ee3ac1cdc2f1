/*
 * Turns outputs off and unwinds to the program host by exception, while end signals are only noted
 * for the machine to act on later.
 */
#include "platform/machine/kit_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/machine/machine_internal.h"

namespace platform {

void AllOutputsOff(MachineCore& c) {
  internal::PortsAtRest(c);
  for (const auto& off : c.all_off) off();
}

void EndKitNow(MachineCore& c, int status) {
  // Outputs go off before the throw, so they do not depend on the unwinding.
  AllOutputsOff(c);
  throw EndProgramRequest{status};
}

namespace {

// A signal handler reaches only static storage: the one set of end signals
// a process has lives here.
volatile std::sig_atomic_t pending_signal = 0;
int wake_pipe[2] = {-1, -1};

void OnEndSignal(int sig) {
  const int saved_errno = errno;
  // The first signal stays; later ones only write to the pipe again.
  if (pending_signal == 0) pending_signal = sig;
  const char b = 'e';
  [[maybe_unused]] const ssize_t n = ::write(wake_pipe[1], &b, 1);
  errno = saved_errno;
}

}  // namespace

void InstallEndSignals() {
  // The pipe is made once, before the handlers that write to it.
  if (wake_pipe[0] < 0 && ::pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  struct sigaction sa {};
  sa.sa_handler = OnEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &sa, nullptr);
}

int PendingEndSignal() { return pending_signal; }

int EndWakeFd() { return wake_pipe[0]; }

}  // namespace platform
