// The real StandardFirmata image on a simulated Uno (simavr, our runner):
// the nearest thing to a real board that the tests can have.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/devices/firmata_device.h"
#include "platform/devices/serial_stream.h"
#include "tests/kit_run.h"

namespace {

using namespace platform::devices;

#ifdef UNO_RUNNER
// The runner as a child: commands to its stdin, its lines from its stdout.
class SimulatedUno {
 public:
  explicit SimulatedUno(const std::string& image) {
    int to[2], from[2];
    if (::pipe(to) != 0 || ::pipe(from) != 0) return;
    char* argv[] = {const_cast<char*>("uno_runner"), const_cast<char*>(image.c_str()), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(to[0], STDIN_FILENO);
      ::dup2(from[1], STDOUT_FILENO);
      ::close(to[1]);
      ::close(from[0]);
      ::execv(UNO_RUNNER, argv);
      ::_exit(127);
    }
    ::close(to[0]);
    ::close(from[1]);
    in_ = to[1];
    reader_ = std::thread([this, fd = from[0]] {
      std::string line;
      for (char c; ::read(fd, &c, 1) == 1;) {
        if (c != '\n') {
          line += c;
          continue;
        }
        std::lock_guard lock(mu_);
        if (line.rfind("pty ", 0) == 0) pty_ = line.substr(4);
        if (line[0] == 'D') pins_.push_back(line);
        line.clear();
      }
      ::close(fd);
    });
  }
  ~SimulatedUno() {
    ::close(in_);  // the runner ends with its stdin
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    reader_.join();
  }
  void Say(const std::string& command) {
    const std::string line = command + "\n";
    EXPECT_EQ(::write(in_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  }
  std::string Pty() {
    for (int i = 0; i < 2000; ++i) {
      {
        std::lock_guard lock(mu_);
        if (!pty_.empty()) return pty_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "";
  }
  std::vector<std::string> Pins() {
    std::lock_guard lock(mu_);
    return pins_;
  }
  void ClearPins() {
    std::lock_guard lock(mu_);
    pins_.clear();
  }
  bool WaitFor(const std::function<bool()>& done, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
      if (std::chrono::steady_clock::now() > until) return false;
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
  }
  bool Saw(const std::string& pin) {
    const auto p = Pins();
    return std::find(p.begin(), p.end(), pin) != p.end();
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  std::thread reader_;
  std::mutex mu_;
  std::string pty_;
  std::vector<std::string> pins_;
};

// The image scripts/setup fetched (or RIKORO_FIRMWARE names), checked; nothing
// is fetched here. Empty, with the script's reason in `why`, when it is not there.
std::string Image(std::string& why) {
  const std::string where = "'" UNO_FETCH "' --where 2>&1";
  FILE* p = ::popen(where.c_str(), "r");
  if (!p) {
    why = "cannot run " UNO_FETCH;
    return "";
  }
  std::string out;
  for (char buf[512]; std::fgets(buf, sizeof buf, p);) out += buf;
  const bool found = ::pclose(p) == 0;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  if (!found) {
    why = out;
    return "";
  }
  return out;
}
#endif

TEST(SimulatedUno, StandardFirmataAnswersDrivesD2ToD9AndReportsD10AndA0) {
#ifndef UNO_RUNNER
  GTEST_SKIP() << "built without simavr";
#else
  std::string why;
  const std::string image = Image(why);
  ASSERT_FALSE(image.empty()) << why;
  SimulatedUno uno(image);
  uno.Say("in 1");
  uno.Say("ad 2500");
  const std::string pty = uno.Pty();
  ASSERT_FALSE(pty.empty());

  FirmataDevice d("firmata " + pty, UnoPins(), [pty](std::string& error) { return OpenSerialStream(pty, 57600, error); });
  ASSERT_TRUE(d.WaitLive(30));
  EXPECT_EQ(d.Board().major * 10 + d.Board().minor, 24);  // this image's Firmata
  EXPECT_TRUE(d.Read().input_on);
  EXPECT_NEAR(*d.Read().ad, 128, 2);  // 2.5 V

  uno.ClearPins();
  for (int bit = 0; bit < 8; ++bit) {
    d.SetOutputs(static_cast<std::uint8_t>(1 << bit));
    const std::string pin = "D" + std::to_string(bit + 2) + " 1";
    EXPECT_TRUE(uno.WaitFor([&] { return uno.Saw(pin); })) << pin;
  }
  d.SetOutputs(0);
  EXPECT_TRUE(uno.WaitFor([&] { return uno.Saw("D9 0"); }));

  uno.Say("in 0");
  uno.Say("ad 5000");
  EXPECT_TRUE(uno.WaitFor([&] {
    d.Poll();
    return !d.Read().input_on && d.Read().ad == 254;  // 5 V: full scale, the converter present
  }));
#endif
}

TEST(SimulatedUno, TheTrainersDefaultProgramLightsD2ToD9InTurn) {
#ifndef UNO_RUNNER
  GTEST_SKIP() << "built without simavr";
#else
  std::string why;
  const std::string image = Image(why);
  ASSERT_FALSE(image.empty()) << why;
  SimulatedUno uno(image);
  const std::string pty = uno.Pty();
  ASSERT_FALSE(pty.empty());
  ASSERT_TRUE(uno.WaitFor([&] { return uno.Saw("D9 0"); }));  // the firmware has set its pins up
  uno.ClearPins();

  kit_test::KitRun r;
  r.env["RIKORO_IO"] = "firmata:" + pty;
  EXPECT_EQ(r.Run("WAIT 15\nF7\nWAIT 10\n"), 0);
  std::vector<std::string> want;
  for (int pin = 2; pin <= 9; ++pin)
    for (int level : {1, 0}) want.push_back("D" + std::to_string(pin) + " " + std::to_string(level));
  EXPECT_TRUE(uno.WaitFor([&] { return uno.Pins().size() >= want.size(); }));
  EXPECT_EQ(uno.Pins(), want);
#endif
}

#ifdef UNO_RUNNER
// The firmware on a simulated Uno, its serial port found; empty (with the
// reason given to the test) when the image is not there.
std::unique_ptr<SimulatedUno> StartUno() {
  std::string why;
  const std::string image = Image(why);
  if (image.empty()) {
    ADD_FAILURE() << why;
    return nullptr;
  }
  auto uno = std::make_unique<SimulatedUno>(image);
  if (uno->Pty().empty()) ADD_FAILURE() << "the simulated Uno has no serial port";
  return uno;
}

std::unique_ptr<FirmataDevice> DeviceOn(const std::string& pty) {
  return std::make_unique<FirmataDevice>("firmata " + pty, UnoPins(),
                                         [pty](std::string& error) { return OpenSerialStream(pty, 57600, error); });
}

// Polls until the A/D value reads `value` (±slack), up to 30 s.
bool ReadsAd(SimulatedUno& uno, FirmataDevice& d, int value, int slack = 0) {
  return uno.WaitFor([&] {
    d.Poll();
    return d.Read().ad && std::abs(*d.Read().ad - value) <= slack;
  });
}
#endif

// A session before left A0 a digital output; the board does not reset when
// the port opens (a board without auto-reset), so it stays so. The set-up
// puts it back into analog mode: the kit connects and follows the knob.
TEST(SimulatedUno, A0LeftDigitalByASessionBeforeReadsTheKnobAgain) {
#ifndef UNO_RUNNER
  GTEST_SKIP() << "built without simavr";
#else
  const auto uno = StartUno();
  ASSERT_TRUE(uno);
  const std::string pty = uno->Pty();
  {
    std::string error;
    const auto before = OpenSerialStream(pty, 57600, error);
    ASSERT_TRUE(before) << error;
    const std::uint8_t a0_output[] = {firmata::kSetPinMode, 14, firmata::kModeOutput};
    ASSERT_TRUE(before->Write(a0_output, sizeof a0_output));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  uno->Say("ad 1000");
  const auto d = DeviceOn(pty);
  ASSERT_TRUE(d->WaitLive(30));
  EXPECT_TRUE(ReadsAd(*uno, *d, 51, 1));  // 1 V
  uno->Say("ad 4000");
  EXPECT_TRUE(ReadsAd(*uno, *d, 204, 1));  // 4 V
#endif
}

// The knob from 0 V to its top: the value the run reads, and the converter
// there all the way (255 would read as no converter).
TEST(SimulatedUno, TheAdValueFromZeroToFiveVoltsNeverReadsAsNoConverter) {
#ifndef UNO_RUNNER
  GTEST_SKIP() << "built without simavr";
#else
  const auto uno = StartUno();
  ASSERT_TRUE(uno);
  const auto d = DeviceOn(uno->Pty());
  ASSERT_TRUE(d->WaitLive(30));
  struct Edge {
    int millivolts;
    int value;
    int slack;
  };
  for (const Edge& e : {Edge{0, 0, 0}, Edge{2500, 128, 1}, Edge{4980, 254, 0}, Edge{4990, 254, 0}, Edge{5000, 254, 0}}) {
    uno->Say("ad " + std::to_string(e.millivolts));
    EXPECT_TRUE(ReadsAd(*uno, *d, e.value, e.slack)) << e.millivolts << " mV reads " << d->Read().ad.value_or(-1);
    EXPECT_EQ(d->Read().link, platform::DeviceLink::kLive) << e.millivolts << " mV";
  }
#endif
}

// Two kits on one board, both as root (the tests run so): the second is
// refused at once with a message, and its end switches nothing of the
// first one's off.
TEST(SimulatedUno, ASecondKitOnTheSamePortIsRefused) {
#ifndef UNO_RUNNER
  GTEST_SKIP() << "built without simavr";
#else
  const auto uno = StartUno();
  ASSERT_TRUE(uno);
  const std::string pty = uno->Pty();
  const auto first = DeviceOn(pty);
  ASSERT_TRUE(first->WaitLive(30));
  first->SetOutputs(0x01);
  ASSERT_TRUE(uno->WaitFor([&] { return uno->Saw("D2 1"); }));
  uno->ClearPins();

  kit_test::KitRun r;
  r.env["RIKORO_IO"] = "firmata:" + pty;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(r.Run("WAIT 3\n"), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("firmata " + pty + ": cannot be opened (" + pty + ": in use by another program"), std::string::npos)
      << said;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(uno->Pins(), std::vector<std::string>{});  // D2 still lit
  first->Poll();
  EXPECT_EQ(first->Read().link, platform::DeviceLink::kLive);
#endif
}

}  // namespace
