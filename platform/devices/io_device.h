#pragma once
// A real device behind ports 40h, 42h and 32h (RIKORO_IO): outputs 1-8,
// the digital input and, where it has one, the A/D value.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices/device_link.h"

namespace platform::devices {

struct Readings {
  DeviceLink link = DeviceLink::kWaiting;
  bool input_on = false;
  std::optional<int> ad;  // 0..254; nullopt: no converter
  DeviceTrouble trouble = DeviceTrouble::kNone;  // why it is unplugged
};

class IoDevice {
 public:
  virtual ~IoDevice() = default;
  // "firmata /dev/ttyACM0", "gpio gpiochip0": for messages and the board panel.
  virtual std::string Name() const = 0;
  // Port 40h's byte, bit n-1 = output n.
  virtual void SetOutputs(std::uint8_t outputs) = 0;
  // Takes in what arrived; opens the line again when it is due. Cheap.
  virtual void Poll() = 0;
  virtual Readings Read() const = 0;
  // Every output off, now (also what the destructor does).
  virtual void AllOff() = 0;
  // The same from a signal handler: async-signal-safe calls only.
  virtual void AllOffFromSignal() noexcept = 0;
  // What went wrong during the run, for the line on the terminal at the end; "" if nothing.
  virtual std::string Trouble() const = 0;
  // What went wrong since the last call, to be told at once; "" if nothing.
  virtual std::string TakeNews() = 0;
};

// "board" or "" (nullptr: the window's board is the device), "firmata:PATH",
// "gpio:CHIP"; `pins` is RIKORO_PINS. Throws std::invalid_argument naming
// the setting that cannot be used. The wait for a board that resets as its
// port opens ends early when `stop` says so (an end signal came).
std::unique_ptr<IoDevice> OpenIoDevice(const std::string& io, const std::string& pins,
                                       const std::function<bool()>& stop = {});

}  // namespace platform::devices
