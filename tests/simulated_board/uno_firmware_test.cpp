// The real StandardFirmata image on a simulated Uno (simavr, our runner):
// the nearest thing to a real board that the tests can have.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
    return !d.Read().input_on && d.Read().ad == 255;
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

}  // namespace
