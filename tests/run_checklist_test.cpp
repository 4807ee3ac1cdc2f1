// After a visit to a simulator, RIKORO_CHECKLIST=on shows the checklist of
// that run on a screen of its own, and a key brings the trainer back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/text/sjis.h"

#include "tests/kit_run.h"
#include "tests/lights_program.h"
#include "tools/check/run_checklist.h"

namespace {

TEST(RunChecklist, AfterAVisitTheRunsChecklistThenTheTrainer) {
  kit_test::KitRun v;
  v.after_plant = check::ShowRunChecklist;
  v.env["RIKORO_CHECKLIST"] = "on";
  WriteLightsProgram((v.dir / "ｼﾝｺﾞｳ").string());
  v.Run("WAIT 15\nF9\nWAIT 1\nRET\nWAIT 1\n"              // load the program
        "S-F9\nWAIT 1\nDOWN\nWAIT 1\nDOWN\nWAIT 1\nRET\n"  // PLANT3
        "WAIT 30\nESC\nWAIT 5\nSNAP checklist\n"
        "RET\nWAIT 5\nSNAP back\n");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.Row("checklist", 1).rfind("  動作チェック  PLANT3  ", 0), 0u) << v.Row("checklist", 1);
  // The pupil stopped the run with ESC: the heading says so, and the check it cut short fails for it.
  EXPECT_NE(v.Row("checklist", 1).find("秒でESCで停止  総合 ×不合格"), std::string::npos) << v.Row("checklist", 1);
  EXPECT_EQ(v.Row("checklist", 12).rfind("  × どちらの方向も60秒以内に青になる", 0), 0u) << v.Row("checklist", 12);
  EXPECT_NE(v.Row("checklist", 13).find("秒でESCで止めた：東西が青にならない"), std::string::npos) << v.Row("checklist", 13);
  EXPECT_EQ(v.Row("checklist", 3).rfind("  ○ 両方向が同時に青（黄）にならない", 0), 0u) << v.Row("checklist", 3);
  // The lights program's yellow lasts a second.
  EXPECT_EQ(v.Row("checklist", 6).rfind("  × 青と赤の間に黄が2秒以上", 0), 0u) << v.Row("checklist", 6);
  EXPECT_NE(v.Row("checklist", 7).find("の黄が1."), std::string::npos) << v.Row("checklist", 7);
  EXPECT_NE(v.Row("back", 1).find("ｼﾝｺﾞｳ"), std::string::npos) << v.Row("back", 1);
  EXPECT_NE(v.Row("back", 20).find("18:飛べ→ 1へ"), std::string::npos) << v.Row("back", 20);
}

TEST(RunChecklist, TheRailwaysChecklistAfterABarrierRaisedUnderTheTrain) {
  kit_test::KitRun v;
  v.after_plant = check::ShowRunChecklist;
  v.env["RIKORO_CHECKLIST"] = "on";
  // Down when the train comes, up again after 8 s: the train is still on the road.
  const char* steps[] = {"入力 OFF 飛べ→ 1へ", "出力  1　ON", "出力  3　ON", "出力  4　ON", "時間　 8秒待つ",
                         "出力　4　OFF", "出力  5　ON", "時間　 2秒待つ", "出力　5　OFF", "出力　1　OFF",
                         "出力　3　OFF", "飛べ→ 1へ"};
  std::ofstream out(v.dir / "ﾌﾐｷﾘ", std::ios::binary);
  for (int i = 0; i < 20; ++i) out << (i < 12 ? sjis::Sjis(steps[i]) : "") << "\r\n";
  out.close();
  v.Run("WAIT 15\nF9\nWAIT 1\nRET\nWAIT 1\n"  // load the program
        "S-F9\nWAIT 1\nDOWN\nWAIT 1\nDOWN\nWAIT 1\nDOWN\nWAIT 1\nDOWN\nWAIT 1\nRET\n"  // PLANT5
        "WAIT 25\nESC\nWAIT 5\nSNAP checklist\n"
        "RET\nWAIT 5\nSNAP back\n");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.Row("checklist", 1).rfind("  動作チェック  PLANT5  ", 0), 0u) << v.Row("checklist", 1);
  EXPECT_EQ(v.Row("checklist", 3).rfind("  ○ 事故を起こさない", 0), 0u) << v.Row("checklist", 3);
  EXPECT_EQ(v.Row("checklist", 9).rfind("  × 列車が踏切にいる間は遮断機を上げない", 0), 0u) << v.Row("checklist", 9);
  EXPECT_NE(v.Row("checklist", 10).find("秒 列車が踏切にいるのに遮断機を上げた"), std::string::npos) << v.Row("checklist", 10);
  EXPECT_NE(v.Row("back", 1).find("ﾌﾐｷﾘ"), std::string::npos) << v.Row("back", 1);
}

}  // namespace
