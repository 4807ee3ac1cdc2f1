// A Firmata device on a pseudo-terminal, against the fake board: real
// time, with generous limits.
#include "platform/devices/firmata_device.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <thread>

#include "platform/devices/serial_stream.h"
#include "platform/testkit/headless_machine.h"
#include "platform/testkit/fake_firmata_board.h"

namespace {

using namespace platform::devices;
using platform::DeviceLink;
using platform::testing::FakeFirmataBoard;

// Retry after 50 ms, no answer after 0.5 s, hung after 1 s.
constexpr FirmataTiming kQuick{0.05, 0.5, 1.0};

std::unique_ptr<FirmataDevice> Open(const std::string& path, PinMap pins = UnoPins()) {
  // The path is captured by value because the device keeps this opener and calls it again after an
  // unplug, long after this function has returned.
  return std::make_unique<FirmataDevice>("firmata " + path, pins, [path](std::string& error) {
    return OpenSerialStream(path, 57600, error);
  }, kQuick);
}

// The device has no thread of its own: its state moves only when Poll is called, so the wait has
// to do it. Where only the fake's pins must change, fake.WaitFor alone is enough.
bool PollUntil(FirmataDevice& d, const FakeFirmataBoard& fake, const std::function<bool()>& done) {
  return fake.WaitFor([&] {
    d.Poll();
    return done();
  });
}

TEST(FirmataDevice, OutputsInputAndAnalogOverTheLine) {
  FakeFirmataBoard fake;
  fake.SetInput(10, true);
  fake.SetAnalog(0, 1023);
  auto d = Open(fake.Path());
  ASSERT_TRUE(d->WaitLive(10));
  EXPECT_EQ(fake.Mode(2), 1);
  EXPECT_EQ(fake.Mode(9), 1);
  EXPECT_EQ(fake.Mode(10), 0);
  EXPECT_EQ(fake.Mode(14), 2);  // A0 in analog mode
  EXPECT_TRUE(d->Read().input_on);
  EXPECT_EQ(d->Read().ad, 254);  // full scale: never the converter's "absent" 255

  d->SetOutputs(0x81);
  ASSERT_TRUE(fake.WaitFor([&] { return fake.Level(2) == 1 && fake.Level(9) == 1; }));
  EXPECT_EQ(fake.Level(3), 0);

  fake.SetInput(10, false);
  fake.SetAnalog(0, 512);
  EXPECT_TRUE(PollUntil(*d, fake, [&] { return !d->Read().input_on && d->Read().ad == 128; }));

  d->AllOffFromSignal();
  EXPECT_TRUE(fake.WaitFor([&] { return fake.Level(2) == 0 && fake.Level(9) == 0; }));
  EXPECT_EQ(d->Trouble(), "");
}

TEST(FirmataDevice, AResetBoardGetsItsModesAndOutputsBack) {
  FakeFirmataBoard fake;
  auto d = Open(fake.Path());
  ASSERT_TRUE(d->WaitLive(10));
  // Bits 0 and 2: D2 and D4.
  d->SetOutputs(0x05);
  ASSERT_TRUE(fake.WaitFor([&] { return fake.Level(4) == 1; }));
  fake.Reset();
  EXPECT_TRUE(PollUntil(*d, fake, [&] {
    // Levels alone would not do: the link turns live only after the board has also reported its
    // input and analog pin again.
    return fake.Mode(2) == 1 && fake.Level(2) == 1 && fake.Level(4) == 1 && d->Read().link == DeviceLink::kLive;
  }));
  EXPECT_NE(d->Trouble().find("reset 1 times"), std::string::npos);
}

TEST(FirmataDevice, UnpluggedItIsReportedAndTakenUpAgainWhenItComesBack) {
  const std::string link = platform::testing::MakeTempDir() + "/ttyACM";
  FakeFirmataBoard fake(link);
  auto d = Open(link);
  ASSERT_TRUE(d->WaitLive(10));
  d->SetOutputs(0x02);
  ASSERT_TRUE(fake.WaitFor([&] { return fake.Level(3) == 1; }));

  fake.Unplug();
  EXPECT_TRUE(PollUntil(*d, fake, [&] { return d->Read().link == DeviceLink::kUnplugged; }));
  // There is no stream, so the bytes are dropped, but board_ takes the new value. D2 was never on
  // before the unplug, so seeing it high later proves that the set-up sends the latest outputs.
  d->SetOutputs(0x03);  // the run goes on without it
  fake.Replug();
  EXPECT_TRUE(PollUntil(*d, fake, [&] { return d->Read().link == DeviceLink::kLive; }));
  EXPECT_TRUE(fake.WaitFor([&] { return fake.Level(2) == 1 && fake.Level(3) == 1; }));
  EXPECT_NE(d->Trouble().find("was unplugged"), std::string::npos);
}

TEST(FirmataDevice, ABoardThatNeverAnswersIsReportedAndTheRestStillWorks) {
  FakeFirmataBoard fake;
  fake.SetMute(true);
  auto d = Open(fake.Path());
  // Longer than the 0.5 s answer limit, so the link has gone from waiting to no answer.
  EXPECT_FALSE(d->WaitLive(0.7));
  EXPECT_EQ(d->Read().link, DeviceLink::kNoAnswer);
  EXPECT_NE(d->Trouble().find("does not answer"), std::string::npos);
  fake.SetMute(false);  // a late start: the question is asked again
  EXPECT_TRUE(d->WaitLive(10));

  std::string error;
  // It can be opened, but is no terminal.
  EXPECT_FALSE(OpenSerialStream("/dev/null", 57600, error));
  EXPECT_NE(error.find("not a serial device"), std::string::npos);
}

// A bare line on a pseudo-terminal: what the kit sends is kept, and the
// other end says what the test wants (nothing, or noise).
class RawLine {
 public:
  explicit RawLine(bool noise) {
    char name[256];
    termios raw{};
    ::cfmakeraw(&raw);
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0) return;
    path_ = name;
    thread_ = std::thread([this, noise] {
      std::mt19937 random(25);  // the same noise each run
      while (!stop_) {
        if (noise) {
          std::uint8_t junk[64];
          for (auto& b : junk) b = static_cast<std::uint8_t>(random());
          [[maybe_unused]] const ssize_t n = ::write(master_, junk, sizeof junk);
        }
        std::uint8_t buf[256];
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
          const ssize_t n = ::read(master_, buf, sizeof buf);
          std::lock_guard lock(mu_);
          if (n > 0) got_.insert(got_.end(), buf, buf + n);
        }
      }
    });
  }
  ~RawLine() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(master_);
    ::close(slave_);
  }
  std::string Path() const { return path_; }
  Bytes Got() {
    std::lock_guard lock(mu_);
    return got_;
  }

 private:
  int master_ = -1, slave_ = -1;
  std::string path_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  Bytes got_;
  std::thread thread_;
};

// Random bytes are no board: in three seconds of them the device never
// takes the line for a live one, and the outputs never follow the noise.
TEST(FirmataDevice, NoiseOnTheLineIsNeverALiveBoard) {
  RawLine line(true);
  auto d = Open(line.Path());
  d->SetOutputs(0x01);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int live = 0;
  while (std::chrono::steady_clock::now() < until) {
    d->Poll();
    if (d->Read().link == DeviceLink::kLive) ++live;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(live, 0);
  const Bytes got = line.Got();
  const Bytes on = {0x90, 0x04, 0x00};  // output 1 on: sent only by a set-up
  EXPECT_TRUE(std::search(got.begin(), got.end(), on.begin(), on.end()) == got.end()) << "output 1 went out";
}

// A board that never answers still hears the all-off bytes, with (before)
// the first query: a kit killed with its outputs on left them lit.
TEST(FirmataDevice, ASilentBoardGetsTheAllOffBytesWithTheFirstQuery) {
  RawLine line(false);
  auto d = Open(line.Path());
  const Bytes start = {0x90, 0x00, 0x00, 0x91, 0x00, 0x00, 0xF9};
  for (int i = 0; i < 2000 && line.Got().size() < start.size(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const Bytes got = line.Got();
  ASSERT_GE(got.size(), start.size());
  EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(start.size())), start);
}

// A second device on a port that one has: refused at once (even as root,
// where the exclusive open does not hold), and it sends the first one's
// board nothing, not even the all-off bytes when it goes.
TEST(FirmataDevice, ASecondDeviceOnTheSamePortIsRefusedAndSendsNothing) {
  FakeFirmataBoard fake;
  auto first = Open(fake.Path());
  ASSERT_TRUE(first->WaitLive(10));
  first->SetOutputs(0x01);
  ASSERT_TRUE(fake.WaitFor([&] { return fake.Level(2) == 1; }));
  fake.ClearEvents();
  {
    auto second = Open(fake.Path());
    EXPECT_EQ(second->Read().link, DeviceLink::kUnplugged);
    EXPECT_EQ(second->Read().trouble, platform::DeviceTrouble::kBusy);
    EXPECT_NE(second->TakeNews().find("in use by another program"), std::string::npos);
    second->Poll();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  first->Poll();
  EXPECT_EQ(fake.Events(), std::vector<std::string>{});
  EXPECT_EQ(fake.Level(2), 1);
  EXPECT_EQ(first->Read().link, DeviceLink::kLive);
}

}  // namespace
