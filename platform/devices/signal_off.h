#pragma once
// Outputs off when the process is killed or crashes: the devices that are
// open are listed where a signal handler can reach them (static storage,
// async-signal-safe), and the handlers of SIGTERM, SIGINT, SIGHUP and the
// crash signals switch them off before whatever handled the signal before.
#include "platform/devices/io_device.h"

namespace platform::devices {

// Lists `device` for the signal handlers while the guard lives.
class SignalOff {
 public:
  SignalOff() = default;
  explicit SignalOff(IoDevice* device);
  ~SignalOff();
  SignalOff(SignalOff&& other) noexcept;
  SignalOff& operator=(SignalOff&& other) noexcept;

 private:
  int slot_ = -1;
};

// Every listed device off now; what the handlers call.
void AllDevicesOffFromSignal() noexcept;

}  // namespace platform::devices
