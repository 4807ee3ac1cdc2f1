// After a visit to a simulator, RIKORO_CHECKLIST=on shows the checklist of
// that run on a screen of its own, and a key brings the trainer back.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
