/*
 * Keeps a static table of open devices and switches them off from a signal handler. The first
 * guard made for a device installs the handlers and saves the previous ones. Each guard that gets
 * a slot clears it again when it ends, and OnSignal walks the table before it passes the signal
 * on.
 */
#include "platform/devices/signal_off.h"

#include <atomic>
#include <csignal>

namespace platform::devices {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kSlots = 8;

// A handler reaches only static storage: the open devices, and what
// handled each signal before, so that it still runs after them.
std::atomic<IoDevice*> listed[kSlots];
struct sigaction before[sizeof kSignals / sizeof kSignals[0]];
std::atomic<bool> installed{false};

void OnSignal(int sig, siginfo_t* info, void* context) {
  AllDevicesOffFromSignal();
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (kSignals[i] != sig) continue;
    const struct sigaction& old = before[i];
    if (old.sa_flags & SA_SIGINFO) {
      old.sa_sigaction(sig, info, context);
      return;
    }
    if (old.sa_handler == SIG_IGN) return;
    if (old.sa_handler != SIG_DFL) {
      old.sa_handler(sig);
      return;
    }
  }
  // The previous action was the default, so it is put back and the signal raised again. The signal
  // is blocked while its handler runs, so it takes effect on return.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void Install() {
  // Once only: a second pass would save OnSignal as its own predecessor, and it would then call
  // itself without end.
  if (installed.exchange(true)) return;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction sa {};
    sa.sa_sigaction = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_SIGINFO;
    ::sigaction(kSignals[i], &sa, &before[i]);
  }
}

}  // namespace

SignalOff::SignalOff(IoDevice* device) {
  if (device == nullptr) return;
  Install();
  for (int i = 0; i < kSlots; ++i) {
    IoDevice* none = nullptr;
    // Claims the slot only if it is still empty, so two guards cannot take the same one.
    if (listed[i].compare_exchange_strong(none, device)) {
      slot_ = i;
      return;
    }
  }
}

SignalOff::~SignalOff() {
  if (slot_ >= 0) listed[slot_] = nullptr;
}

// The source gives up its slot, so that only one guard clears it.
SignalOff::SignalOff(SignalOff&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }

SignalOff& SignalOff::operator=(SignalOff&& other) noexcept {
  if (this != &other) {
    if (slot_ >= 0) listed[slot_] = nullptr;
    slot_ = other.slot_;
    other.slot_ = -1;
  }
  return *this;
}

void AllDevicesOffFromSignal() noexcept {
  for (auto& d : listed)
    if (IoDevice* device = d.load()) device->AllOffFromSignal();
}

}  // namespace platform::devices
