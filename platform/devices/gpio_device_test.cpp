// The GPIO device through its seam: a fake chip's lines.
#include "platform/devices/gpio_device.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::devices;
using platform::DeviceLink;

// The state behind the fake lines, kept outside them so that a test can still look at the levels
// after the device has destroyed its lines.
struct Chip {
  std::array<int, 8> levels{};
  bool input_high = false;
  // Makes the line calls fail as if the chip had been removed.
  bool gone = false;
  int writes = 0;
};

class FakeLines final : public GpioLines {
 public:
  explicit FakeLines(Chip& chip) : chip_(chip) {}
  bool SetOutputs(const std::array<int, 8>& levels) override {
    if (chip_.gone) return false;
    chip_.levels = levels;
    ++chip_.writes;
    return true;
  }
  std::optional<bool> InputHigh() override {
    if (chip_.gone) return std::nullopt;
    return chip_.input_high;
  }
  void AllLowFromSignal() noexcept override { chip_.levels = {}; }

 private:
  Chip& chip_;
};

// Holds the chip by reference, so the chip must be declared before the device and outlive it.
GpioOpener Opener(Chip& chip) {
  return [&chip](std::string&) { return std::make_unique<FakeLines>(chip); };
}

TEST(GpioDevice, OutputsInputAndNoConverter) {
  Chip chip;
  // Set before the device exists, because its constructor already polls once.
  chip.input_high = true;
  {
    GpioDevice d("gpio gpiochip0", RaspberryPiPins(), Opener(chip));
    d.SetOutputs(0x81);
    EXPECT_EQ(chip.levels, (std::array<int, 8>{1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(d.Read().link, DeviceLink::kLive);
    EXPECT_TRUE(d.Read().input_on);
    EXPECT_FALSE(d.Read().ad);  // the converter reads as unplugged
    chip.input_high = false;
    // Read returns the level stored by the last Poll, so the change shows only after this.
    d.Poll();
    EXPECT_FALSE(d.Read().input_on);
    d.AllOffFromSignal();
    EXPECT_EQ(chip.levels, (std::array<int, 8>{}));
    // Switches everything on, so that the destructor has something to turn off.
    d.SetOutputs(0xFF);
  }
  EXPECT_EQ(chip.levels, (std::array<int, 8>{}));  // off when the device goes
}

TEST(GpioDevice, APulledUpSwitchReadsOnWhenLowAndLostLinesAreReported) {
  Chip chip;
  PinMap pins = RaspberryPiPins();
  pins.in_pullup = true;
  GpioDevice d("gpio gpiochip0", pins, Opener(chip));
  // The line is low from the start, which with a pull-up means on.
  EXPECT_TRUE(d.Read().input_on);
  chip.gone = true;
  d.Poll();
  EXPECT_EQ(d.Read().link, DeviceLink::kUnplugged);
  EXPECT_NE(d.Trouble().find("went away"), std::string::npos);

  // Through libgpiod itself: a chip this machine does not have.
  GpioDevice missing("gpio rikoro-nochip", pins,
                     [&pins](std::string& error) { return OpenGpiodLines("rikoro-nochip", pins, error); });
  EXPECT_EQ(missing.Read().link, DeviceLink::kUnplugged);
  // Only the start is compared, since the reason after the chip's name depends on the system and
  // on whether libgpiod was built in.
  EXPECT_NE(missing.Trouble().find("cannot be opened (rikoro-nochip: "), std::string::npos) << missing.Trouble();
}

// A chip that is not there yet is told at once and asked for again, as a
// Firmata line is; once it is there it gets the outputs the kit has set.
TEST(GpioDevice, LinesThatCannotBeHadAreToldAndAskedForAgain) {
  Chip chip;
  bool there = false;
  GpioDevice d("gpio gpiochip9", RaspberryPiPins(), [&](std::string& error) -> std::unique_ptr<GpioLines> {
    if (!there) {
      error = "gpiochip9: No such file or directory";
      return nullptr;
    }
    return std::make_unique<FakeLines>(chip);
  }, 0.0);
  EXPECT_EQ(d.Read().link, DeviceLink::kUnplugged);
  EXPECT_EQ(d.Read().trouble, platform::DeviceTrouble::kCannotOpen);
  EXPECT_EQ(d.TakeNews(), "cannot be opened (gpiochip9: No such file or directory)");
  d.SetOutputs(0x03);
  d.Poll();
  EXPECT_EQ(d.TakeNews(), "");  // told once
  there = true;
  chip.input_high = true;
  d.Poll();
  EXPECT_EQ(d.Read().link, DeviceLink::kLive);
  EXPECT_EQ(chip.levels, (std::array<int, 8>{1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(d.Read().input_on);
}

}  // namespace
