#include "platform/devices/io_device.h"

#include <stdexcept>

#include "platform/devices/firmata_device.h"
#include "platform/devices/gpio_device.h"
#include "platform/devices/serial_stream.h"

namespace platform::devices {

namespace {
constexpr int kFirmataBaud = 57600;
constexpr double kResetSeconds = 5.0;  // an Uno resets when its port opens
}  // namespace

std::unique_ptr<IoDevice> OpenIoDevice(const std::string& io, const std::string& pins,
                                       const std::function<bool()>& stop) {
  if (io.empty() || io == "board") return nullptr;
  const std::size_t colon = io.find(':');
  const std::string kind = io.substr(0, colon);
  const std::string where = colon == std::string::npos ? "" : io.substr(colon + 1);
  if ((kind != "firmata" && kind != "gpio") || where.empty())
    throw std::invalid_argument("RIKORO_IO must be board, firmata:PATH or gpio:CHIP, not \"" + io + "\"");
  std::string error;
  const bool firmata = kind == "firmata";
  const auto map = ParsePinMap(pins, firmata, error);
  if (!map) throw std::invalid_argument(error);
  if (firmata) {
    auto device = std::make_unique<FirmataDevice>("firmata " + where, *map, [where](std::string& why) {
      return OpenSerialStream(where, kFirmataBaud, why);
    });
    // So that the first step already sees the real input; a line that
    // cannot be opened at all is not waited for.
    if (device->Read().link != DeviceLink::kUnplugged) device->WaitLive(kResetSeconds, stop);
    return device;
  }
  return std::make_unique<GpioDevice>("gpio " + where, *map,
                                      [where, m = *map](std::string& why) { return OpenGpiodLines(where, m, why); });
}

}  // namespace platform::devices
