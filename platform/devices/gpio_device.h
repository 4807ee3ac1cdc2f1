#pragma once
// Outputs 1-8 and the input on lines of a GPIO chip (a Raspberry Pi's
// header). There is no converter: the A/D value reads as unplugged.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices/io_device.h"
#include "platform/devices/pin_map.h"

namespace platform::devices {

// The seam over libgpiod: the eight output lines and the input line, held
// from opening to destruction under the consumer name "rikoro".
class GpioLines {
 public:
  virtual ~GpioLines() = default;
  // Levels of the output lines, 1 = high; false when the chip went away.
  virtual bool SetOutputs(const std::array<int, 8>& levels) = 0;
  virtual std::optional<bool> InputHigh() = 0;
  // SetOutputs with every line low, callable from a signal handler.
  virtual void AllLowFromSignal() noexcept = 0;
};
using GpioOpener = std::function<std::unique_ptr<GpioLines>(std::string& error)>;

// The lines through libgpiod; nullptr with `error` when they cannot be had.
std::unique_ptr<GpioLines> OpenGpiodLines(const std::string& chip, const PinMap& pins, std::string& error);

class GpioDevice final : public IoDevice {
 public:
  // `retry_seconds`: how often lines that cannot be had are asked for again.
  GpioDevice(std::string name, PinMap pins, GpioOpener open, double retry_seconds = 1.0);
  ~GpioDevice() override;
  GpioDevice(const GpioDevice&) = delete;
  GpioDevice& operator=(const GpioDevice&) = delete;

  std::string Name() const override { return name_; }
  void SetOutputs(std::uint8_t outputs) override;
  void Poll() override;
  Readings Read() const override;
  void AllOff() override;
  void AllOffFromSignal() noexcept override;
  std::string Trouble() const override { return trouble_; }
  std::string TakeNews() override;

 private:
  void Open();
  void Lost(const std::string& why);
  void Note(const std::string& what);

  std::string name_;
  PinMap pins_;
  GpioOpener open_;
  std::unique_ptr<GpioLines> lines_;
  std::atomic<GpioLines*> signal_lines_{nullptr};
  std::uint8_t outputs_ = 0;
  bool input_high_ = false;
  std::string trouble_;
  std::string news_;
  std::string open_error_;
  DeviceTrouble why_unplugged_ = DeviceTrouble::kNone;
  bool ever_live_ = false;
  double retry_seconds_;
  std::chrono::steady_clock::time_point tried_{};
};

}  // namespace platform::devices
