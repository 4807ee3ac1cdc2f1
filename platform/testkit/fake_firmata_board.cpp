/*
 * Plays a board that speaks Firmata on a pseudo-terminal, so that tests can drive it like a serial
 * line. The constructor starts a thread running Serve, which gathers bytes into messages, hands
 * them to Take and sends the analog samples. Tests meanwhile change inputs, pull the plug or read
 * levels and events from their own thread. All of them share the state under mu_; Take and the
 * methods ending in Locked expect it to be held already. master_ is the board's end of the line,
 * -1 while unplugged.
 */
#include "platform/testkit/fake_firmata_board.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace platform::testing {

namespace {
constexpr unsigned char kVersion[] = {0xF9, 2, 5};
// REPORT_FIRMWARE with a short name, as StandardFirmata sends it after its version.
constexpr unsigned char kFirmware[] = {0xF0, 0x79, 2, 5, 'F', 0, 'k', 0, 0xF7};
constexpr int kOutputMode = 1, kInputMode = 0, kPullUpMode = 0x0B;

// The number of data bytes after a command byte: 0x91 has 2, so that message is complete at three
// bytes. Sysex never gets here, as Serve takes it apart itself.
int DataLength(unsigned char cmd) {
  if (cmd == 0xF4 || cmd == 0xF5) return 2;  // the version query F9 has no data
  if (cmd >= 0xF0) return 0;
  switch (cmd & 0xF0) {
    case 0x90: case 0xE0: return 2;
    case 0xC0: case 0xD0: return 1;
    default: return 0;
  }
}
}  // namespace

FakeFirmataBoard::FakeFirmataBoard(std::string link) : link_(std::move(link)) {
  // Opened before the thread starts, so Path is valid as soon as the constructor returns.
  OpenPty();
  thread_ = std::thread([this] { Serve(); });
}

FakeFirmataBoard::~FakeFirmataBoard() {
  stop_ = true;
  // Joined before the descriptor is closed, because the thread may still be polling it, and before
  // mu_ is taken, because the thread needs that lock to finish its round.
  thread_.join();
  std::lock_guard lock(mu_);
  if (master_ >= 0) ::close(master_);
  if (!link_.empty()) std::filesystem::remove(link_);
}

void FakeFirmataBoard::OpenPty() {
  const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0) throw std::runtime_error("no pseudo-terminal");
  // Copied at once, as ptsname returns a buffer that a later call overwrites.
  const std::string slave = ::ptsname(fd);
  // Raw before anyone opens it, so that nothing is echoed or cooked.
  const int s = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
  if (s >= 0) {
    termios t{};
    ::tcgetattr(s, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(s, TCSANOW, &t);
    ::close(s);
  }
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  std::lock_guard lock(mu_);
  master_ = fd;
  pty_ = slave;
  if (!link_.empty()) {
    // Renaming a finished link over the old one means that a program opening link_ finds the old
    // or the new terminal, never a gap. A leftover ".new" would make create_symlink fail.
    const std::string tmp = link_ + ".new";
    std::filesystem::remove(tmp);
    std::filesystem::create_symlink(slave, tmp);
    std::filesystem::rename(tmp, link_);
  }
}

std::string FakeFirmataBoard::Path() const {
  std::lock_guard lock(mu_);
  // The link stays the same across Replug, while the terminal behind it may change.
  return link_.empty() ? pty_ : link_;
}

std::vector<std::string> FakeFirmataBoard::Events() const {
  std::lock_guard lock(mu_);
  return events_;
}

void FakeFirmataBoard::ClearEvents() {
  std::lock_guard lock(mu_);
  events_.clear();
}

int FakeFirmataBoard::Mode(int pin) const {
  std::lock_guard lock(mu_);
  auto it = mode_.find(pin);
  // -1 when no mode has been set since the last reset.
  return it == mode_.end() ? -1 : it->second;
}

std::chrono::steady_clock::time_point FakeFirmataBoard::LevelChangedAt(int pin) const {
  std::lock_guard lock(mu_);
  auto it = changed_.find(pin);
  // The zero time point when the pin has never changed. Resets do not clear these times.
  return it == changed_.end() ? std::chrono::steady_clock::time_point{} : it->second;
}

int FakeFirmataBoard::Level(int pin) const {
  std::lock_guard lock(mu_);
  auto it = level_.find(pin);
  return it == level_.end() ? 0 : it->second;
}

bool FakeFirmataBoard::PullUp(int pin) const {
  std::lock_guard lock(mu_);
  auto it = pullup_.find(pin);
  return it != pullup_.end() && it->second;
}

void FakeFirmataBoard::SetInput(int pin, bool high) {
  std::lock_guard lock(mu_);
  input_[pin] = high ? 1 : 0;
  // The new value is stored in any case but sent only when the port is being reported. There are
  // 16 ports, so pins go from 0 to 127.
  if (report_port_[static_cast<std::size_t>(pin / 8)]) ReportPortLocked(pin / 8);
}

void FakeFirmataBoard::SetAnalog(int channel, int value) {
  std::lock_guard lock(mu_);
  // Only stored; Serve sends it with the next sample if the channel is reported.
  analog_[channel] = value;
}

void FakeFirmataBoard::SetMute(bool mute) {
  std::lock_guard lock(mu_);
  // Muting works both ways: nothing is sent, and messages that arrive are read and dropped.
  mute_ = mute;
}

// Forgets what the board itself holds, with any half-received message. The inputs and analog
// values set by the test stay, like wiring outside the board, and so do the events.
void FakeFirmataBoard::ResetLocked() {
  mode_.clear();
  level_.clear();
  pullup_.clear();
  report_port_.assign(16, false);
  report_analog_.assign(16, false);
  pending_.clear();
  in_sysex_ = false;
}

void FakeFirmataBoard::Reset() {
  std::lock_guard lock(mu_);
  ResetLocked();
  events_.push_back("reset");
  // The board announces itself unasked here; the reset command 0xFF in Take sends nothing.
  SendLocked({std::begin(kVersion), std::end(kVersion)});
  SendLocked({std::begin(kFirmware), std::end(kFirmware)});
}

void FakeFirmataBoard::Unplug() {
  std::lock_guard lock(mu_);
  if (master_ >= 0) ::close(master_);
  // Serve compares its copy of the descriptor with this after polling, so it will not read from
  // the closed one.
  master_ = -1;
  ResetLocked();
  events_.push_back("unplugged");
}

void FakeFirmataBoard::Replug() {
  // Takes mu_ itself, so the lock below must come after it. Call Unplug first: OpenPty replaces
  // master_ without closing it.
  OpenPty();
  std::lock_guard lock(mu_);
  events_.push_back("plugged");
}

bool FakeFirmataBoard::WaitFor(const std::function<bool()>& done, double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Called without mu_, so the condition may use Level, Events and the other readers. It is tried
  // at least once, even with 0 seconds.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void FakeFirmataBoard::SendLocked(std::vector<unsigned char> bytes) {
  if (master_ < 0 || mute_) return;
  std::size_t done = 0;
  // The descriptor does not block, so a line that nobody reads can fill up; after 100 tries the
  // rest is dropped instead of hanging with mu_ held.
  for (int tries = 0; done < bytes.size() && tries < 100; ++tries) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void FakeFirmataBoard::ReportPortLocked(int port) {
  int value = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const int pin = port * 8 + bit;
    auto mode = mode_.find(pin);
    if (mode == mode_.end() || (mode->second != kInputMode && mode->second != kPullUpMode)) continue;
    auto in = input_.find(pin);
    // A value set by the test wins; an input left alone reads high when its pull-up is on.
    const bool high = in != input_.end() ? in->second != 0 : pullup_[pin];
    if (high) value |= 1 << bit;
  }
  // Data bytes carry seven bits, so pin 7 of the port goes into the third byte: port 1 with pins 8
  // and 15 high is 0x91 0x01 0x01.
  SendLocked({static_cast<unsigned char>(0x90 | port), static_cast<unsigned char>(value & 0x7F),
              static_cast<unsigned char>(value >> 7)});
}

void FakeFirmataBoard::Take(const std::vector<unsigned char>& m) {
  const unsigned char cmd = m[0];
  if (mute_) return;
  if (cmd == 0xF9) {
    SendLocked({std::begin(kVersion), std::end(kVersion)});
  } else if (cmd == 0xF4) {
    mode_[m[1]] = m[2];
    pullup_[m[1]] = m[2] == kPullUpMode;
    events_.push_back("mode " + std::to_string(m[1]) + " " + std::to_string(m[2]));
  } else if ((cmd & 0xF0) == 0x90) {
    const int port = cmd & 0x0F;
    // The reverse of the split in ReportPortLocked: 0x91 0x20 0x00 sets bit 5 of port 1, which is
    // pin 13.
    const int value = m[1] | (m[2] & 1) << 7;
    for (int bit = 0; bit < 8; ++bit) {
      const int pin = port * 8 + bit;
      const int level = (value >> bit) & 1;
      auto mode = mode_.find(pin);
      if (mode == mode_.end()) continue;
      if (mode->second == kOutputMode) {
        // Only a change is recorded, and a pin never written counts as low, so a first write of 0
        // leaves no event.
        if (const auto old = level_.find(pin); (old == level_.end() ? 0 : old->second) != level) {
          events_.push_back("D" + std::to_string(pin) + " " + std::to_string(level));
          changed_[pin] = std::chrono::steady_clock::now();
        }
        level_[pin] = level;
      } else if (mode->second == kInputMode) {
        pullup_[pin] = level != 0;  // writing HIGH to an input turns its pull-up on
      }
    }
  } else if ((cmd & 0xF0) == 0xD0) {
    report_port_[cmd & 0x0F] = m[1] != 0;
    events_.push_back("report port " + std::to_string(cmd & 0x0F));
    // Switching the report on answers at once with the present levels.
    if (m[1]) ReportPortLocked(cmd & 0x0F);
  } else if ((cmd & 0xF0) == 0xC0) {
    report_analog_[cmd & 0x0F] = m[1] != 0;
    events_.push_back("report A" + std::to_string(cmd & 0x0F));
  } else if (cmd == 0xFF) {
    // m is pending_ itself, which this clears, so nothing may read m afterwards.
    ResetLocked();
  }
}

void FakeFirmataBoard::Serve() {
  auto next_analog = std::chrono::steady_clock::now();
  while (!stop_) {
    int fd;
    {
      std::lock_guard lock(mu_);
      // Copied under the lock but polled without it, so the test's calls need not wait for the
      // poll.
      fd = master_;
    }
    if (fd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      continue;
    }
    pollfd p{fd, POLLIN, 0};
    // The short limit lets the loop look at stop_ and the sampling time even on a silent line.
    const int ready = ::poll(&p, 1, 2);
    std::unique_lock lock(mu_);
    // The plug may have been pulled during the poll; what was found then belongs to a closed line.
    if (fd != master_) continue;
    if (ready > 0 && (p.revents & POLLIN)) {
      unsigned char buf[256];
      const ssize_t n = ::read(fd, buf, sizeof buf);
      for (ssize_t i = 0; i < n; ++i) {
        const unsigned char b = buf[i];
        if (in_sysex_) {
          if (b == 0xF7) {
            in_sysex_ = false;
            // Two bytes, the start and 0x79 without data, are the firmware query; other sysex
            // messages are dropped.
            if (pending_.size() == 2 && pending_[1] == 0x79 && !mute_) SendLocked({std::begin(kFirmware), std::end(kFirmware)});
            pending_.clear();
          } else if (!(b & 0x80)) {
            pending_.push_back(b);
          }
          continue;
        }
        if (b == 0xF0) {
          in_sysex_ = true;
          pending_.assign(1, b);
          continue;
        }
        // A new command discards an unfinished one, and data bytes without a command before them
        // are skipped.
        if (b & 0x80) pending_.assign(1, b);
        else if (!pending_.empty()) pending_.push_back(b);
        else continue;
        if (static_cast<int>(pending_.size()) == 1 + DataLength(pending_[0])) {
          Take(pending_);
          pending_.clear();
        }
      }
    } else if (ready > 0) {
      // Nobody has the line open: wait for the kit.
      lock.unlock();
      // While the other end is closed poll returns immediately, so without this pause the loop
      // would spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      lock.lock();
    }
    // StandardFirmata's sampling interval: the analog pins every 19 ms.
    if (const auto now = std::chrono::steady_clock::now(); now >= next_analog) {
      // Steps from the due time, so small delays do not add up; after a long pause it goes on from
      // now instead of sending a burst.
      next_analog = std::max(now, next_analog + std::chrono::milliseconds(19));
      for (int ch = 0; ch < 16; ++ch) {
        if (!report_analog_[static_cast<std::size_t>(ch)]) continue;
        const int v = analog_.count(ch) ? analog_[ch] : 0;
        // The value goes out as two groups of seven bits: 600 on channel 2 is 0xE2 0x58 0x04, as 4
        // * 128 + 88 = 600.
        SendLocked({static_cast<unsigned char>(0xE0 | ch), static_cast<unsigned char>(v & 0x7F),
                    static_cast<unsigned char>((v >> 7) & 0x7F)});
      }
    }
  }
}

}  // namespace platform::testing
