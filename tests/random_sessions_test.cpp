// Random sessions: a pupil pressing any key at any pace, through every
// screen of the trainer and the simulators. Whatever is pressed, the kit
// never crashes, never ends with an error and leaves its data directory
// readable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/kit_programs.h"
#include "platform/machine.h"
#include "platform/program_host.h"
#include "platform/testing.h"

namespace {

namespace fs = std::filesystem;

std::string RandomScript(unsigned seed, int presses) {
  static const std::vector<std::string> kItems = {
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10",
      "S-F1", "S-F2", "S-F5", "S-F6", "S-F7", "S-F8", "S-F9", "S-F10",
      "UP", "DOWN", "LEFT", "RIGHT", "RET", "RET", "RET", "ESC", "ESC",
      "TEXT y", "TEXT n", "HELP", "INPUT ON", "INPUT OFF", "AD 100", "NOAD", "SHIFT-DOWN", "SHIFT-UP",
  };
  static const double kPauses[] = {0.05, 0.2, 0.5, 1, 3};
  std::mt19937 gen(seed);
  std::string script = "WAIT 1\nRET\nWAIT 9\n";  // past the data prompt and the title
  for (int i = 0; i < presses; ++i) {
    // STOP rarely, or most sessions would end early at the quit question.
    script += gen() % 50 == 0 ? std::string("STOP") : kItems[gen() % kItems.size()];
    script += "\nWAIT " + std::to_string(kPauses[gen() % 5]) + "\n";
  }
  return script;
}

TEST(RandomSessions, AnyKeysAtAnyPaceNeverBreakTheKit) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path dir = platform::testing::MakeTempDir();
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "RIKORO.LBL") << "AB\r\n";
    platform::testing::HeadlessOptions o;
    o.keys = RandomScript(seed, 150);
    o.cwd = dir.string();
    o.env = {{"RIKORO_DATA", fs::path(RIKORO_DAT_BUILT).parent_path().string()}, {"RKDATA", "data"}};
    auto m = platform::testing::MakeHeadlessMachine(o);
    EXPECT_EQ(platform::RunHost(*m, "RIKORO", KitPrograms()), 0);
    EXPECT_TRUE(fs::exists(dir / "data" / "AB__0315.LOG"));
  }
}

}  // namespace
