/*
 * Turns an output byte into eight line levels and the input line into on or off. The lines are
 * opened once, in the constructor; when a call on them fails they are dropped for good and the
 * device reads as unplugged. signal_lines_ mirrors lines_ for the signal path and is cleared
 * before the lines are destroyed.
 */
#include "platform/devices/gpio_device.h"

namespace platform::devices {

namespace {
std::array<int, 8> Levels(std::uint8_t outputs) {
  std::array<int, 8> levels{};
  // Bit 0 goes to the first line: 0x81 gives 1,0,0,0,0,0,0,1.
  for (std::size_t i = 0; i < 8; ++i) levels[i] = (outputs >> i) & 1;
  return levels;
}
}  // namespace

GpioDevice::GpioDevice(std::string name, PinMap pins, GpioOpener open)
    : name_(std::move(name)), pins_(pins), open_(std::move(open)) {
  std::string error;
  lines_ = open_(error);
  if (!lines_) {
    trouble_ = "cannot be opened (" + error + ")";
    return;
  }
  signal_lines_ = lines_.get();
  // Fetches the input level at once, so Read is right before the owner's first Poll.
  Poll();
}

GpioDevice::~GpioDevice() {
  AllOff();
  signal_lines_ = nullptr;
}

void GpioDevice::Lost(const std::string& why) {
  signal_lines_ = nullptr;
  lines_.reset();
  // The first reason stays.
  if (trouble_.empty()) trouble_ = why;
}

void GpioDevice::SetOutputs(std::uint8_t outputs) {
  outputs_ = outputs;
  if (lines_ && !lines_->SetOutputs(Levels(outputs))) Lost("its lines went away");
}

void GpioDevice::Poll() {
  if (!lines_) return;
  const auto high = lines_->InputHigh();
  if (!high) {
    Lost("its input line went away");
    return;
  }
  input_high_ = *high;
}

Readings GpioDevice::Read() const {
  Readings r;
  r.link = lines_ ? DeviceLink::kLive : DeviceLink::kUnplugged;
  // On means high without a pull-up, low with one.
  r.input_on = input_high_ != pins_.in_pullup;
  return r;
}

void GpioDevice::AllOff() { SetOutputs(0); }

void GpioDevice::AllOffFromSignal() noexcept {
  if (GpioLines* lines = signal_lines_.load()) lines->AllLowFromSignal();
}

}  // namespace platform::devices
