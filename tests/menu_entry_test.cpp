// The trainer as a pupil meets it: a program of every step kind entered
// through the menus only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "tests/kit_run.h"

namespace {

struct TrainerRun : kit_test::KitRun {
  // Runs the trainer with the key items, each a second after the one
  // before; the first after start-up's title and pauses. Snapshot "screen" last.
  void Trainer(const std::vector<std::string>& keys) {
    std::string script = "WAIT 15\n";
    for (const auto& key : keys) script += key + "\nWAIT 1\n";
    script += "SNAP screen\n";
    Run(script);
  }
  // Row r (1..25) of a text snapshot, in Shift-JIS so that bytes are columns.
  std::string SjisRow(const std::string& snap, int r) const { return sjis::Sjis(Row(snap, r)); }
  // The text of listing row `step` from column 29 to the end of the row, blanks trimmed.
  std::string Step(const std::string& snap, int step) const {
    std::string text = SjisRow(snap, step + 2).substr(28);
    text.erase(text.find_last_not_of(' ') + 1);
    return sjis::Utf8(text);
  }
};

TEST(MenuEntry, EveryStepKindThroughTheMenus) {
  TrainerRun run;
  // A saved program for the my-command grid.
  std::string blank;
  for (int i = 0; i < 20; ++i) blank += "\r\n";
  platform::testing::WriteFile(run.dir / "BLINK", blank);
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
  EXPECT_EQ(run.SjisRow("screen", 10).substr(24, 4), " 8 :");
}

}  // namespace
