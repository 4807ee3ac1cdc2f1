// A Firmata device on a pseudo-terminal, against the fake board: real
// time, with generous limits.
#include "platform/devices/firmata_device.h"

#include <gtest/gtest.h>

#include "platform/devices/serial_stream.h"
#include "platform/testkit/headless_machine.h"
#include "platform/testkit/fake_firmata_board.h"

namespace {

using namespace platform::devices;
using platform::DeviceLink;
using platform::testing::FakeFirmataBoard;

constexpr FirmataTiming kQuick{0.05, 0.5, 1.0};

std::unique_ptr<FirmataDevice> Open(const std::string& path, PinMap pins = UnoPins()) {
  return std::make_unique<FirmataDevice>("firmata " + path, pins, [path](std::string& error) {
    return OpenSerialStream(path, 57600, error);
  }, kQuick);
}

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
  EXPECT_TRUE(d->Read().input_on);
  EXPECT_EQ(d->Read().ad, 255);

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
  d->SetOutputs(0x05);
  ASSERT_TRUE(fake.WaitFor([&] { return fake.Level(4) == 1; }));
  fake.Reset();
  EXPECT_TRUE(PollUntil(*d, fake, [&] {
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
  EXPECT_FALSE(d->WaitLive(0.7));
  EXPECT_EQ(d->Read().link, DeviceLink::kNoAnswer);
  EXPECT_NE(d->Trouble().find("does not answer"), std::string::npos);
  fake.SetMute(false);  // a late start: the question is asked again
  EXPECT_TRUE(d->WaitLive(10));

  std::string error;
  EXPECT_FALSE(OpenSerialStream("/dev/null", 57600, error));
  EXPECT_NE(error.find("not a serial device"), std::string::npos);
}

}  // namespace
