// The GPIO seam over libgpiod 1.6 (Debian 12's libgpiod-dev).
#include "platform/devices/gpio_device.h"

#ifdef RIKORO_HAVE_GPIOD
#include <gpiod.h>

#include <cerrno>
#include <cstring>
#endif

namespace platform::devices {

#ifdef RIKORO_HAVE_GPIOD
namespace {

constexpr const char* kConsumer = "rikoro";

// Owns the chip. The line handles belong to it and die with it, so a copy would close the same
// chip twice.
class GpiodLines final : public GpioLines {
 public:
  GpiodLines(gpiod_chip* chip, const gpiod_line_bulk& outputs, gpiod_line* input)
      : chip_(chip), outputs_(outputs), input_(input) {}
  ~GpiodLines() override { gpiod_chip_close(chip_); }  // releases the lines
  GpiodLines(const GpiodLines&) = delete;
  GpiodLines& operator=(const GpiodLines&) = delete;

  bool SetOutputs(const std::array<int, 8>& levels) override {
    // One call sets all eight lines; a failure makes GpioDevice give the lines up.
    return gpiod_line_set_value_bulk(&outputs_, levels.data()) == 0;
  }
  std::optional<bool> InputHigh() override {
    const int v = gpiod_line_get_value(input_);
    // libgpiod returns 0 or 1 for a level and -1 for an error, which must not pass for low.
    if (v < 0) return std::nullopt;
    return v == 1;
  }
  void AllLowFromSignal() noexcept override {
    // One ioctl on the request's descriptor: no allocation, no lock.
    static constexpr int kLow[8] = {};
    gpiod_line_set_value_bulk(&outputs_, kLow);
  }

 private:
  gpiod_chip* chip_;
  gpiod_line_bulk outputs_;
  gpiod_line* input_;
};

}  // namespace

// Takes the chip, then the outputs, then the input. Until the object at the end takes over, each
// failure after the chip is open has to close it, which also releases lines already requested.
std::unique_ptr<GpioLines> OpenGpiodLines(const std::string& chip_name, const PinMap& pins, std::string& error) {
  gpiod_chip* chip = gpiod_chip_open_lookup(chip_name.c_str());
  if (chip == nullptr) {
    error = chip_name + ": " + std::strerror(errno);
    return nullptr;
  }
  const auto fail = [&](const std::string& what) -> std::unique_ptr<GpioLines> {
    // The text is built before the chip is closed, because closing may change errno.
    error = chip_name + ": " + what + ": " + std::strerror(errno);
    gpiod_chip_close(chip);
    return nullptr;
  };
  unsigned offsets[8];
  for (std::size_t i = 0; i < 8; ++i) offsets[i] = static_cast<unsigned>(pins.out[i]);
  gpiod_line_bulk outputs;
  if (gpiod_chip_get_lines(chip, offsets, 8, &outputs) != 0) return fail("no such output lines");
  // Starting values for the request: the pins are low from the moment they become outputs.
  static constexpr int kLow[8] = {};
  if (gpiod_line_request_bulk_output(&outputs, kConsumer, kLow) != 0) return fail("the output lines are in use");
  gpiod_line* input = gpiod_chip_get_line(chip, static_cast<unsigned>(pins.in));
  if (input == nullptr) return fail("no such input line");
  // The chip's own bias does the pull-up, so the outputs need no extra bit for it.
  const int flags = pins.in_pullup ? GPIOD_LINE_REQUEST_FLAG_BIAS_PULL_UP : 0;
  if (gpiod_line_request_input_flags(input, kConsumer, flags) != 0) return fail("the input line is in use");
  return std::make_unique<GpiodLines>(chip, outputs, input);
}

#else

// Keeps the same signature, so GpioDevice builds unchanged and reports this text as the reason it
// cannot be opened.
std::unique_ptr<GpioLines> OpenGpiodLines(const std::string& chip, const PinMap&, std::string& error) {
  error = chip + ": this build has no GPIO (libgpiod was missing)";
  return nullptr;
}

#endif

}  // namespace platform::devices
