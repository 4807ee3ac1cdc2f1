// The trainer against a StandardFirmata board on a pseudo-terminal
// (RIKORO_IO=firmata:PATH): what the board sees of a run, the input and
// analog reports steering the steps, and every output low at the end,
// however the kit ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/testkit/fake_firmata_board.h"
#include "tests/kit_run.h"

namespace {

using platform::testing::FakeFirmataBoard;

constexpr const char* kLoadAndRun = "WAIT 15\nF9\nWAIT 1\nRET\nWAIT 1\nF7\n";

void WriteProgram(const std::filesystem::path& file, const std::vector<const char*>& steps) {
  std::string text;
  for (std::size_t i = 0; i < 20; ++i) text += (i < steps.size() ? sjis::Sjis(steps[i]) : "") + "\r\n";
  platform::testing::WriteFile(file, text);
}

// The output levels the board saw change, in order: "D2 1", "D2 0", ...
std::vector<std::string> Levels(const FakeFirmataBoard& fake) {
  std::vector<std::string> levels;
  for (const std::string& e : fake.Events())
    if (e[0] == 'D') levels.push_back(e);
  return levels;
}

// The levels and the cable's events, in order.
std::vector<std::string> LevelsAndCable(const FakeFirmataBoard& fake) {
  std::vector<std::string> seen;
  for (const std::string& e : fake.Events())
    if (e[0] == 'D' || e == "unplugged" || e == "plugged") seen.push_back(e);
  return seen;
}

struct BoardRun : kit_test::KitRun {
  FakeFirmataBoard fake;
  BoardRun() { env["RIKORO_IO"] = "firmata:" + fake.Path(); }
};

TEST(FirmataBoard, TheDefaultProgramLightsD2ToD9InTurn) {
  BoardRun r;
  EXPECT_EQ(r.Run("WAIT 15\nF7\nWAIT 10\n"), 0);
  std::vector<std::string> want;
  for (int pin = 2; pin <= 9; ++pin)
    for (int level : {1, 0}) want.push_back("D" + std::to_string(pin) + " " + std::to_string(level));
  EXPECT_EQ(Levels(r.fake), want);

  const auto events = r.fake.Events();
  for (const char* e : {"mode 2 1", "mode 9 1", "mode 10 0", "report port 1", "report A0"})
    EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;
}

TEST(FirmataBoard, TheInputAndAnalogReportsSteerTheStepsAndTheReading) {
  struct Case {
    bool input;
    int analog;  // 10 bits: 700 / 4 = 175 reads 3.43 V
    std::vector<std::string> lit;
    const char* reading;
  };
  for (const Case& c : {Case{true, 700, {"D4 1"}, "3.43"}, Case{false, 300, {"D2 1", "D3 1", "D4 1"}, "1.47"}}) {
    BoardRun r;
    r.fake.SetInput(10, c.input);
    r.fake.SetAnalog(0, c.analog);
    WriteProgram(r.dir / "BOARD", {"入力 ON  飛べ   3", "出力  1　ON", "入力2.5V以上飛べ   5", "出力  2　ON",
                                   "出力  3　ON", "時間   5秒"});
    EXPECT_EQ(r.Run(std::string(kLoadAndRun) + "WAIT 3\nSNAP run\nWAIT 5\n"), 0);
    std::vector<std::string> lit;
    for (const std::string& l : Levels(r.fake))
      if (l.back() == '1') lit.push_back(l);
    EXPECT_EQ(lit, c.lit) << c.reading;
    EXPECT_NE(r.Row("run", 19).find(c.reading), std::string::npos) << r.Row("run", 19);
  }
}

TEST(FirmataBoard, OutputsGoLowWhenTheKitEndsInTheMiddleOfARun) {
  BoardRun r;
  r.fake.SetInput(10, true);
  WriteProgram(r.dir / "BOARD", {"出力  1　ON", "出力  8　ON", "入力 ON  飛べ   3"});
  r.Run(std::string(kLoadAndRun) + "WAIT 2\n");  // the script ends while the run loops
  EXPECT_EQ(Levels(r.fake), (std::vector<std::string>{"D2 1", "D9 1", "D2 0", "D9 0"}));
}

// Killed or crashed (a SIGSEGV from outside stands for a crash): the
// handler writes the all-off messages before the process goes.
TEST(FirmataBoard, OutputsGoLowWhenTheKitIsKilledOrCrashes) {
  for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGSEGV}) {
    FakeFirmataBoard fake;
    fake.SetInput(10, true);
    kit_test::KitRun files;  // a directory and the built menu file
    WriteProgram(files.dir / "BOARD", {"出力  1　ON", "出力  8　ON", "入力 ON  飛べ   3"});
    platform::testing::WriteFile(files.dir / "keys.txt", std::string(kLoadAndRun) + "WAIT 1000000\n");
    // Everything the child needs is made before fork: the fake board's thread runs.
    std::vector<std::string> vars = {"RIKORO_VIDEO=headless", "RIKORO_KEYS=keys.txt",
                                     "RIKORO_IO=firmata:" + fake.Path(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>("rikoro"), nullptr};
    const std::string dir = files.dir.string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::chdir(dir.c_str()) == 0) ::execve(RIKORO_EXE, argv, envp.data());
      ::_exit(127);
    }
    const bool lit = fake.WaitFor([&] { return fake.Level(2) == 1 && fake.Level(9) == 1; }, 60);
    ::kill(pid, sig);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(lit) << sig;
    EXPECT_TRUE(fake.WaitFor([&] { return fake.Level(2) == 0 && fake.Level(9) == 0; })) << sig;
  }
}

TEST(FirmataBoard, UnpluggedDuringARunItIsTakenUpAgainWithItsOutputs) {
  kit_test::KitRun r;
  const std::string link = (r.dir / "ttyACM0").string();
  FakeFirmataBoard fake(link);
  fake.SetInput(10, true);
  r.env["RIKORO_IO"] = "firmata:" + link;
  WriteProgram(r.dir / "BOARD", {"出力  1　ON", "入力 ON  飛べ   2", "出力  2　ON"});
  // The run waits on the input; meanwhile the cable is pulled and plugged in again.
  std::thread cable([&] {
    if (!fake.WaitFor([&] { return fake.Level(2) == 1; }, 60)) return;
    fake.Unplug();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fake.Replug();
    fake.WaitFor([&] { return fake.Level(2) == 1; }, 60);  // set up again, output 1 as the run left it
    fake.SetInput(10, false);
  });
  // The waiting run uses up virtual time as fast as the host runs it: the
  // script's last wait outlasts it many times over.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(r.Run(std::string(kLoadAndRun) + "WAIT 200000\n"), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  cable.join();
  EXPECT_EQ(LevelsAndCable(fake), (std::vector<std::string>{"D2 1", "unplugged", "plugged", "D2 1", "D3 1", "D2 0", "D3 0"}));
  EXPECT_NE(said.find("was unplugged"), std::string::npos) << said;
}

TEST(FirmataBoard, WithoutItsBoardTheKitRunsOnTheEmulatedOneAndSaysSo) {
  kit_test::KitRun r;
  r.env["RIKORO_IO"] = "firmata:" + (r.dir / "ttyACM9").string();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(r.Run("WAIT 15\nF7\nWAIT 10\n"), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(r.Traced("out 40 80"));
  EXPECT_NE(said.find("firmata " + (r.dir / "ttyACM9").string() + ": cannot be opened"), std::string::npos) << said;
}

}  // namespace
