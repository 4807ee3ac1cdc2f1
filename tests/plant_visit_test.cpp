// A visit to a simulator and back, as a pupil makes it: the trainer hands
// its program to PLANT3, the lights cycle, ESC ends the run, and the
// trainer comes back with everything it had.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "tests/kit_run.h"
#include "tests/lights_program.h"

namespace {

using platform::testing::ReadFile;

// The pupil's keys after start-up's title and pauses.
struct Visit : kit_test::KitRun {
  void Run(const std::vector<std::string>& keys, const std::string& args) {
    std::string script = "WAIT 15\n";
    for (const auto& key : keys) script += key + "\n";
    KitRun::Run(script, args);
  }
};

TEST(PlantVisit, TrainerToPlant3AndBackKeepsProgramNameLogAndOptions) {
  Visit v;
  WriteLightsProgram((v.dir / "ｼﾝｺﾞｳ").string());
  platform::testing::WriteFile(v.dir / "RIKORO.LBL", "ABCD\r\n");
  v.Run({"F9", "WAIT 1", "RET", "WAIT 1", "SNAP before",      // load the program
         "S-F9", "WAIT 1", "DOWN", "WAIT 1", "DOWN", "WAIT 1",  // the plant list, plant 3
         "RET", "WAIT 8", "SNAP plant",                         // PLANT3 runs
         "ESC", "WAIT 5", "SNAP back"},
        "-K 2");
  EXPECT_EQ(v.status, 0);

  const auto before = v.Rows("before");
  const auto plant = v.Rows("plant");
  const auto back = v.Rows("back");
  ASSERT_EQ(before.size(), 25U);
  ASSERT_EQ(plant.size(), 25U);
  ASSERT_EQ(back.size(), 25U);

  // The simulator ran the program it was handed.
  EXPECT_NE(plant[0].find("交差点信号機【初級】シミュレーション実行中"), std::string::npos) << plant[0];
  EXPECT_NE(plant[0].find("ﾌﾟﾛｸﾞﾗﾑ     ｼﾝｺﾞｳ"), std::string::npos) << plant[0];
  EXPECT_NE(plant[19].find("18:飛べ→ 1へ"), std::string::npos) << plant[19];
  EXPECT_TRUE(v.Traced("start PLANT3"));
  EXPECT_TRUE(v.Traced("out 40 21"));  // north-south green with east-west red
  EXPECT_TRUE(v.Traced("out 40 0C"));  // north-south red with east-west green
  EXPECT_TRUE(v.Traced("tone 500 1"));  // ESC
  EXPECT_TRUE(v.Traced("start RIKORO"));

  // Back on the main screen: the same listing, name, log label and key row (F2 off).
  for (int r = 0; r < 22; ++r) EXPECT_EQ(back[r], before[r]) << "row " << r + 1;
  EXPECT_EQ(back[24], before[24]);
  EXPECT_FALSE(std::filesystem::exists(v.dir / "RIKORO$$"));

  // The log goes on counting across the visit and records the launch.
  const std::string log = sjis::Utf8(ReadFile(v.dir / "ABCD0315.LOG"));
  EXPECT_NE(log.find("＠ｼﾐｭﾚ3"), std::string::npos) << log;
  const std::regex record("<([ -][0-9]+) ");
  std::vector<int> numbers;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), record); it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stoi((*it)[1].str()));
  }
  ASSERT_GE(numbers.size(), 3U) << log;
  for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_GT(numbers[i], numbers[i - 1]) << log;
}

}  // namespace
