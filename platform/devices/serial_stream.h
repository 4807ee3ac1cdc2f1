#pragma once
// A serial device on Linux (/dev/ttyACM0, a pty in tests), raw 8N1.
#include <memory>
#include <string>

#include "platform/devices/byte_stream.h"

namespace platform::devices {

// nullptr with `error` set when `path` cannot be opened or is no serial line.
std::unique_ptr<ByteStream> OpenSerialStream(const std::string& path, int baud, std::string& error);

}  // namespace platform::devices
