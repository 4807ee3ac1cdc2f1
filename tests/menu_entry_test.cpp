// The trainer as a pupil meets it: a program of every step kind entered
// through the menus only, and the menu file's failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "platform/testing.h"

namespace {

struct TrainerRun {
  std::string dir = platform::testing::MakeTempDir();
  int status = -1;

  // Runs the trainer headlessly in `dir` with the key items, each a second
  // after the one before; the first after start-up's title and pauses.
  void Trainer(const std::vector<std::string>& keys, const std::string& args = "", const std::string& env = "") {
    std::string script = "WAIT 15\n";
    for (const auto& key : keys) script += key + "\nWAIT 1\n";
    script += "SNAP screen\n";
    std::ofstream(dir + "/keys.txt") << script;
    const std::string command = "cd '" + dir + "' && env -u RIKORO_DATA -u rkdata -u RKDATA " + env +
                                " RIKORO_VIDEO=headless RIKORO_KEYS=keys.txt RIKORO_SNAP=snap RIKORO_CLOCK='2026-03-15 10:00:00' '" +
                                RIKORO_EXE + "' " + args + " >run.log 2>&1";
    status = std::system(command.c_str());
  }
  // Row r (1..25) of a text snapshot, in Shift-JIS so that bytes are columns.
  std::string Row(const std::string& snap, int r) const {
    std::ifstream in(dir + "/snap/" + snap + ".txt");
    std::string line;
    for (int i = 1; i <= r && std::getline(in, line); ++i) {
    }
    return sjis::Sjis(line);
  }
  // The text of listing row `step` from column 29 to the end of the row, blanks trimmed.
  std::string Step(const std::string& snap, int step) const {
    std::string text = Row(snap, step + 2).substr(28);
    text.erase(text.find_last_not_of(' ') + 1);
    return sjis::Utf8(text);
  }
};

TEST(MenuEntry, EveryStepKindThroughTheMenus) {
  TrainerRun run;
  // A saved program for the my-command grid.
  {
    std::ofstream saved(run.dir + "/BLINK", std::ios::binary);
    for (int i = 0; i < 20; ++i) saved << "\r\n";
  }
  run.Trainer({"F6", "RET",                                        // erase, yes
               "F1", "DOWN", "DOWN", "RET",                        // 出力  2　ON
               "F2", "DOWN", "RET",                                // 時間　 2秒待つ
               "F1", "DOWN", "DOWN", "DOWN", "RET",                // 出力　2　OFF
               "F3", "DOWN", "RET", "RET",                         // ｶｳﾝﾀ  2回 + 飛べ→ 1へ
               "F5", "DOWN", "RET", "DOWN", "DOWN", "DOWN", "DOWN", "RET",  // 入力 OFF  + 飛べ→ 5へ
               "S-F1", "RET",                                      // マイ命令  BLINK
               "F4", "UP", "RET"});                                // 飛べ→20へ
  const std::vector<std::string> expected = {"出力  2　ON",      "時間　 2秒待つ",       "出力　2　OFF",
                                             "ｶｳﾝﾀ  2回飛べ→ 1へ", "入力 OFF 飛べ→ 5へ", "マイ命令  BLINK",
                                             "飛べ→20へ"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(run.Step("screen", static_cast<int>(i) + 1), expected[i]) << "step " << i + 1;
  }
  EXPECT_EQ(run.Step("screen", 8), "");
  EXPECT_EQ(run.Row("screen", 10).substr(24, 4), " 8 :");
}

TEST(MenuEntry, AnalogueInputStepWithTheConverterOption) {
  TrainerRun run;
  run.Trainer({"F6", "RET", "F5", "DOWN", "DOWN", "DOWN", "RET", "DOWN", "RET"}, "-A");
  EXPECT_EQ(run.Step("screen", 1), "入力1.0V未満飛べ→ 2へ");
}

TEST(MenuEntry, MissingMenuFileLeavesTheMainScreen) {
  TrainerRun run;
  run.Trainer({"F1", "RET", "F8", "RET"}, "", "RIKORO_DATA=" + run.dir + "/nothing-here");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.Step("screen", 1), "出力  1　ON");  // the default program, untouched
  EXPECT_EQ(run.Step("screen", 16), "出力　8　OFF");
}

TEST(MenuEntry, MissingSectionEndsTheTrainerWithItsMessage) {
  TrainerRun run;
  std::ofstream(run.dir + "/RIKORO.DAT", std::ios::binary) << "F01\r\n" << sjis::Sjis("出力  1　ON") << "\r\n/\r\n";
  run.Trainer({"F2", "RET"});
  EXPECT_EQ(sjis::Utf8(run.Row("last", 1)).rfind(" RIKORO.DAT のなかみが途中で終わっています。", 0), 0u);
}

}  // namespace
