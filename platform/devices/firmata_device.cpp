/*
 * Drives one board over a stream that may vanish and come back. Poll does the reading: it feeds
 * received bytes to board_, sends whatever that produces, then sets link_ from the board's state
 * and the timers. A line that fails in Send or Poll goes through Lost, and later Polls reopen it.
 * Nothing here runs on its own, so the caller has to keep calling Poll.
 */
#include "platform/devices/firmata_device.h"

#include <unistd.h>

#include <algorithm>
#include <utility>
#include <thread>

namespace platform::devices {

FirmataDevice::FirmataDevice(std::string name, PinMap pins, StreamOpener open, FirmataTiming timing)
    : name_(std::move(name)), open_(std::move(open)), timing_(timing) {
  board_.pins = pins;
  // Filled before Open publishes a descriptor, so the signal path never finds a half-made buffer.
  // The uno needs 6 of the 48 bytes: two ports, three bytes each.
  const Bytes off = FirmataAllOff(pins);
  off_size_ = std::min(off.size(), off_.size());
  std::copy_n(off.begin(), off_size_, off_.begin());
  Open();
}

// Without a stream Send drops the bytes, so a device refused a busy port leaves the other one's
// board alone.
FirmataDevice::~FirmataDevice() { AllOff(); }

double FirmataDevice::Since(Clock::time_point t) const {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

void FirmataDevice::Note(const std::string& what) {
  // A text already in trouble_ is dropped, so Poll may repeat a note on every pass and it is told
  // once.
  if (trouble_.find(what) != std::string::npos) return;
  trouble_ += trouble_.empty() ? what : "; " + what;
  news_ += news_.empty() ? what : "; " + what;
}

std::string FirmataDevice::TakeNews() { return std::exchange(news_, std::string()); }

void FirmataDevice::Open() {
  tried_ = Clock::now();
  std::string error;
  stream_ = open_(error);
  if (!stream_) {
    // On a retry link_ is already kUnplugged and open_error_ is set, so repeated failures stay
    // quiet.
    if (link_ != DeviceLink::kUnplugged || open_error_.empty()) Note("cannot be opened (" + error + ")");
    open_error_ = error;
    link_ = DeviceLink::kUnplugged;
    why_unplugged_ = error.find(kLineBusy) != std::string::npos ? DeviceTrouble::kBusy : DeviceTrouble::kCannotOpen;
    return;
  }
  why_unplugged_ = DeviceTrouble::kNone;
  signal_fd_ = stream_->SignalFd();
  link_ = DeviceLink::kWaiting;
  hello_ = heard_ = waiting_since_ = Clock::now();
  Bytes out;
  FirmataHello(board_, out, true);
  Send(out);
}

void FirmataDevice::Send(const Bytes& bytes) {
  if (!stream_ || bytes.empty()) return;
  if (!stream_->Write(bytes.data(), bytes.size())) Lost();
}

void FirmataDevice::Lost() {
  // Cleared before the stream goes, or a signal could write to a closed descriptor.
  signal_fd_ = -1;
  stream_.reset();
  link_ = DeviceLink::kUnplugged;
  tried_ = Clock::now();
  Note("was unplugged");
}

// While unplugged the bytes are dropped but board_ keeps the value, and the set-up after a replug
// sends it.
void FirmataDevice::SetOutputs(std::uint8_t outputs) {
  Bytes out;
  FirmataSetOutputs(board_, outputs, out);
  Send(out);
}

void FirmataDevice::Poll() {
  if (!stream_) {
    if (Since(tried_) >= timing_.retry_seconds) Open();
    if (!stream_) return;
  }
  std::uint8_t buffer[1024];
  Bytes out;
  for (;;) {
    const long n = stream_->Read(buffer, sizeof buffer);
    if (n < 0) {
      Lost();
      return;
    }
    if (n == 0) break;
    heard_ = Clock::now();
    FirmataReceive(board_, std::span(buffer, static_cast<std::size_t>(n)), out);
  }
  Send(out);
  // Send may have lost the line; going on would overwrite kUnplugged.
  if (!stream_) return;

  if (board_.version_seen && board_.major != 2)
    Note("answers Firmata " + std::to_string(board_.major) + "." + std::to_string(board_.minor) + ", not 2.x");
  if (FirmataConnected(board_)) {
    FirmataQueriesSettled(board_);  // their answers came before the reports
    // StandardFirmata reports the analog pin every few milliseconds: its
    // silence means a hung board. Without an analog pin there is no beat.
    if (board_.pins.ad >= 0 && Since(heard_) >= timing_.silence_seconds) {
      Note("stopped answering");
      link_ = DeviceLink::kNoAnswer;
      Bytes hello;
      FirmataHello(board_, hello);
      hello_ = waiting_since_ = Clock::now();
      Send(hello);
      return;
    }
    link_ = DeviceLink::kLive;
    ever_live_ = true;
    return;
  }
  if (link_ == DeviceLink::kLive) {  // it reset: the set-up is on its way again
    link_ = DeviceLink::kWaiting;
    hello_ = waiting_since_ = Clock::now();
  }
  if (link_ == DeviceLink::kWaiting && Since(waiting_since_) >= timing_.answer_seconds) {
    link_ = DeviceLink::kNoAnswer;
    Note("does not answer");
  }
  // Bytes sent while the board was starting are lost: ask again.
  if (Since(hello_) >= timing_.retry_seconds && (board_.major == 0 || Since(hello_) >= 2 * timing_.retry_seconds)) {
    // With the default timing this comes after 1 s while no version is known, and after 2 s once
    // one is, since a hello discards a handshake under way. waiting_since_ stays, so repeats don't
    // postpone "does not answer".
    Bytes hello;
    FirmataHello(board_, hello);
    hello_ = Clock::now();
    Send(hello);
  }
}

bool FirmataDevice::WaitLive(double seconds, const std::function<bool()>& stop) {
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (;;) {
    Poll();
    if (link_ == DeviceLink::kLive) return true;
    if (Clock::now() >= until || (stop && stop())) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

Readings FirmataDevice::Read() const {
  Readings r;
  r.link = link_;
  r.input_on = FirmataInputOn(board_);
  if (board_.pins.ad >= 0) r.ad = FirmataAdValue(board_);
  // Once the board has been live, only a busy port is given as a reason.
  if (link_ == DeviceLink::kUnplugged && (!ever_live_ || why_unplugged_ == DeviceTrouble::kBusy)) r.trouble = why_unplugged_;
  return r;
}

void FirmataDevice::AllOff() {
  Bytes ignored;
  // Records the outputs as off, so a later set-up does not light them again; the full all-off
  // bytes go out instead of these differences.
  FirmataSetOutputs(board_, 0, ignored);
  Send(FirmataAllOff(board_.pins));
}

void FirmataDevice::AllOffFromSignal() noexcept {
  // Only an atomic load and write(), both usable in a signal handler.
  const int fd = signal_fd_.load();
  if (fd >= 0) {
    const ssize_t written = ::write(fd, off_.data(), off_size_);
    (void)written;  // nothing more can be done from here
  }
}

std::string FirmataDevice::Trouble() const {
  std::string t = trouble_;
  if (board_.resets > 0) t += (t.empty() ? "" : "; ") + std::string("reset ") + std::to_string(board_.resets) + " times";
  if (!t.empty() && link_ == DeviceLink::kLive) t += "; answering at the end";
  return t;
}

}  // namespace platform::devices
