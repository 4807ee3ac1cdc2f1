#pragma once
// A StandardFirmata board on a serial line: the handshake, the outputs,
// the input and analog reports, a reset or an unplug during the run.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/devices/byte_stream.h"
#include "platform/devices/firmata.h"
#include "platform/devices/io_device.h"

namespace platform::devices {

struct FirmataTiming {
  double retry_seconds = 1.0;      // opening the line again, asking the version again
  double answer_seconds = 5.0;     // a board that has reset answers within this
  double silence_seconds = 3.0;    // the analog reports stop: the board hangs
};

class FirmataDevice final : public IoDevice {
 public:
  FirmataDevice(std::string name, PinMap pins, StreamOpener open, FirmataTiming timing = {});
  ~FirmataDevice() override;
  FirmataDevice(const FirmataDevice&) = delete;
  FirmataDevice& operator=(const FirmataDevice&) = delete;

  // Polls until the board is live, `seconds` have passed or `stop` says
  // so; true when live.
  bool WaitLive(double seconds, const std::function<bool()>& stop = {});

  std::string Name() const override { return name_; }
  void SetOutputs(std::uint8_t outputs) override;
  void Poll() override;
  Readings Read() const override;
  void AllOff() override;
  void AllOffFromSignal() noexcept override;
  std::string Trouble() const override;
  std::string TakeNews() override;

  const FirmataBoard& Board() const { return board_; }

 private:
  using Clock = std::chrono::steady_clock;
  void Open();
  void Send(const Bytes& bytes);
  void Lost();
  void Note(const std::string& what);
  double Since(Clock::time_point t) const;

  std::string name_;
  StreamOpener open_;
  FirmataTiming timing_;
  std::unique_ptr<ByteStream> stream_;
  FirmataBoard board_;
  DeviceLink link_ = DeviceLink::kUnplugged;
  Clock::time_point tried_{}, hello_{}, heard_{}, waiting_since_{};
  std::string open_error_;
  std::string trouble_;
  std::string news_;  // notes not told yet
  DeviceTrouble why_unplugged_ = DeviceTrouble::kNone;
  bool ever_live_ = false;  // an unplugged cable needs no reason on the panel
  // For the signal path: a plain descriptor and the all-off bytes made once.
  std::atomic<int> signal_fd_{-1};
  std::array<std::uint8_t, 3 * firmata::kPorts> off_{};
  std::size_t off_size_ = 0;
};

}  // namespace platform::devices
