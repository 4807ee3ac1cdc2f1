// The page's serial line: a board the pupil connected with the page's
// "connect board" button (Web Serial, in Chrome and Edge), in place of a
// serial device file. The Firmata code on top is the same as on Linux.
#include <emscripten.h>

#include "platform/devices/serial_stream.h"

// clang-format off
EM_JS(int, rk_serial_take, (), { return Rikoro.serialTake(); });
EM_JS(long, rk_serial_read, (unsigned char* into, unsigned long size), {
  return Rikoro.serialRead(HEAPU8.subarray(into, into + size));
});
EM_JS(int, rk_serial_write, (const unsigned char* bytes, unsigned long size), {
  return Rikoro.serialWrite(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, rk_serial_release, (), { Rikoro.serialRelease(); });
// clang-format on

namespace platform::devices {
namespace {

class WebSerialStream final : public ByteStream {
 public:
  WebSerialStream() = default;
  ~WebSerialStream() override { rk_serial_release(); }
  WebSerialStream(const WebSerialStream&) = delete;
  WebSerialStream& operator=(const WebSerialStream&) = delete;

  long Read(std::uint8_t* into, std::size_t size) override { return rk_serial_read(into, size); }
  bool Write(const std::uint8_t* bytes, std::size_t size) override { return rk_serial_write(bytes, size) != 0; }
};

}  // namespace

// The page chooses the port and its speed (57600 for StandardFirmata); the
// name only names the line in messages.
std::unique_ptr<ByteStream> OpenSerialStream(const std::string& /*path*/, int /*baud*/, std::string& error) {
  if (rk_serial_take() == 0) {
    error = "no board connected: press the page's \"connect board\" button";
    return nullptr;
  }
  return std::make_unique<WebSerialStream>();
}

}  // namespace platform::devices
