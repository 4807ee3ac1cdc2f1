#pragma once
// A serial line as the devices use it: never blocks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::devices {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Bytes that have arrived, up to `size`: > 0 read, 0 none yet, < 0 the line is gone.
  virtual long Read(std::uint8_t* into, std::size_t size) = 0;
  // False when the line is gone.
  virtual bool Write(const std::uint8_t* bytes, std::size_t size) = 0;
  // The descriptor a signal handler may write the all-off bytes to; -1 if none.
  virtual int SignalFd() const { return -1; }
};

// The words an opener's error holds when another program has the line.
inline constexpr const char* kLineBusy = "in use by another program";

// Opens the line again and again (at start, after an unplug); nullptr with
// `error` set when it cannot be opened now.
using StreamOpener = std::function<std::unique_ptr<ByteStream>(std::string& error)>;

}  // namespace platform::devices
