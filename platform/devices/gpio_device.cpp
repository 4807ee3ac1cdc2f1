/*
 * Keeps an output byte and the last input level while the lines underneath come and go. Open asks
 * the opener for lines and takes up the stored state; a failed write or input read goes to Lost,
 * which drops them, and Poll then calls Open again once the retry time has passed. Note collects
 * the messages behind Trouble and TakeNews.
 */
#include "platform/devices/gpio_device.h"

#include <utility>

namespace platform::devices {

namespace {
// Bit i becomes element i: 0x81 gives 1,0,0,0,0,0,0,1.
std::array<int, 8> Levels(std::uint8_t outputs) {
  std::array<int, 8> levels{};
  for (std::size_t i = 0; i < 8; ++i) levels[i] = (outputs >> i) & 1;
  return levels;
}
}  // namespace

GpioDevice::GpioDevice(std::string name, PinMap pins, GpioOpener open, double retry_seconds)
    : name_(std::move(name)), pins_(pins), open_(std::move(open)), retry_seconds_(retry_seconds) {
  Open();
}

GpioDevice::~GpioDevice() {
  AllOff();
  // Cleared before the members are destroyed, so a signal arriving then finds null, not freed
  // lines.
  signal_lines_ = nullptr;
}

void GpioDevice::Note(const std::string& what) {
  // A message already in trouble_ is dropped, even after TakeNews has emptied news_.
  if (trouble_.find(what) != std::string::npos) return;
  trouble_ += trouble_.empty() ? what : "; " + what;
  news_ += news_.empty() ? what : "; " + what;
}

std::string GpioDevice::TakeNews() { return std::exchange(news_, std::string()); }

// As a Firmata line is: asked for again every retry_seconds, and taken up
// with the outputs as the kit has them.
void GpioDevice::Open() {
  tried_ = std::chrono::steady_clock::now();
  std::string error;
  lines_ = open_(error);
  if (!lines_) {
    if (error != open_error_) Note("cannot be opened (" + error + ")");
    open_error_ = error;
    why_unplugged_ = error.find("in use") != std::string::npos ? DeviceTrouble::kBusy : DeviceTrouble::kCannotOpen;
    return;
  }
  open_error_.clear();
  why_unplugged_ = DeviceTrouble::kNone;
  signal_lines_ = lines_.get();
  if (outputs_ != 0) SetOutputs(outputs_);
  // Checked again because SetOutputs calls Lost when the write fails, which resets lines_.
  if (lines_) {
    const auto high = lines_->InputHigh();
    if (!high) Lost("its input line went away");
    else input_high_ = *high;
  }
  if (lines_) ever_live_ = true;
}

void GpioDevice::Lost(const std::string& why) {
  // Must come before the reset frees the object the signal handler would use.
  signal_lines_ = nullptr;
  lines_.reset();
  tried_ = std::chrono::steady_clock::now();
  Note(why);
}

void GpioDevice::SetOutputs(std::uint8_t outputs) {
  outputs_ = outputs;
  if (lines_ && !lines_->SetOutputs(Levels(outputs))) Lost("its lines went away");
}

void GpioDevice::Poll() {
  if (!lines_) {
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - tried_).count() >= retry_seconds_) Open();
    return;
  }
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
  if (!lines_ && (!ever_live_ || why_unplugged_ == DeviceTrouble::kBusy)) r.trouble = why_unplugged_;
  // With a pull-up, a low line (false != true) reads as on.
  r.input_on = input_high_ != pins_.in_pullup;
  return r;
}

void GpioDevice::AllOff() { SetOutputs(0); }

void GpioDevice::AllOffFromSignal() noexcept {
  if (GpioLines* lines = signal_lines_.load()) lines->AllLowFromSignal();
}

}  // namespace platform::devices
