// The frame's step interpreter, run in-process on the headless machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plants/frame/plant_test_support.h"

namespace plants {

namespace {

using plant_test::Counter;
using plant_test::Events;
using plant_test::InputIs;
using plant_test::Jump;
using plant_test::Off;
using plant_test::On;
using plant_test::RunProgram;
using plant_test::SnapRow;
using plant_test::Text;
using plant_test::Wait;

bool Has(const std::vector<std::string>& events, const std::string& e) {
  return std::find(events.begin(), events.end(), e) != events.end();
}

int Count(const std::vector<std::string>& events, const std::string& e) {
  return static_cast<int>(std::count(events.begin(), events.end(), e));
}

// No step is given, so the run ends with CurrentStep 1 and its text stands on row 1 + 2 = 3. The
// single port write is the one EndSimulatorRun makes.
TEST(PassLoop, EmptyFirstStepEndsWithTheHighToneAndReturnsToTheTrainer) {
  const auto r = RunProgram(3, {}, "WAIT 1.5\nSNAP end\n");
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.started, "rikoro");
  EXPECT_TRUE(Has(Events(*r.m, "tone"), "tone 4000 1"));
  EXPECT_NE(SnapRow(r, "end", 3).find(" 1 :プログラム終了"), std::string::npos) << SnapRow(r, "end", 3);
  EXPECT_EQ(Events(*r.m, "out"), std::vector<std::string>{"out 40 00"});
  EXPECT_EQ(Text(*r.m, 14, 21, 42), "初期画面に戻ります。しばらくお待ち下さい。");
}

// After step 20 CurrentStep is 21, so the end text goes to row 23, below step 20 on row 22. The
// ten odd steps write 01.
TEST(PassLoop, TwentyStepsFallThroughToTheEndWithoutATone) {
  std::vector<std::string> steps;
  for (int i = 1; i <= 20; ++i) steps.push_back(i % 2 == 1 ? On(1) : Off(1));
  const auto r = RunProgram(3, steps, "WAIT 2.3\nSNAP end\n");
  ASSERT_TRUE(r.returned);
  EXPECT_TRUE(Events(*r.m, "tone").empty());
  EXPECT_NE(SnapRow(r, "end", 23).find("プログラム終了"), std::string::npos) << SnapRow(r, "end", 23);
  EXPECT_NE(SnapRow(r, "end", 22).find("20:出力　1　OFF"), std::string::npos) << SnapRow(r, "end", 22);
  EXPECT_EQ(Count(Events(*r.m, "out"), "out 40 01"), 10);
  EXPECT_EQ(r.plant.CurrentStep, 21);
}

// The last two writes of 00 come from step 3 and EndSimulatorRun. StepCount is indexed by step
// number, so entry 2 is the counter's.
TEST(PassLoop, CounterOfThreeJumpsThreeTimesThenResetsAndGoesOn) {
  const auto r = RunProgram(3, {On(1), Counter(3, 1), Off(1)}, "WAIT 3\n");
  ASSERT_TRUE(r.returned);
  const auto outs = Events(*r.m, "out");
  // Step 1 runs once and again after each of the three jumps; then step 3.
  const std::vector<std::string> expected = {"out 40 01", "out 40 01", "out 40 01", "out 40 01", "out 40 00", "out 40 00"};
  EXPECT_EQ(outs, expected);
  EXPECT_EQ(r.plant.StepCount[2], 0);
}

// The counter jumps to the very next step, so each round runs through the two-second wait. After
// the one-second start message the snapshots at 2, 4.2, 6.3 and 8.4 seconds fall in rounds one to
// four; in the fourth the count is blanked.
TEST(PassLoop, CounterShowsItsCountBesideItsStepWhileOtherStepsRun) {
  const auto r = RunProgram(3, {Counter(3, 2), Wait(2), Jump(1)},
                            "WAIT 2\nSNAP c1\nWAIT 2.2\nSNAP c2\nWAIT 2.1\nSNAP c3\nWAIT 2.1\nSNAP c4\n");
  // Columns 77 to 80 of the counter's row.
  const char* expected[] = {" 1  ", " 2  ", " 3  ", "    "};
  for (int i = 0; i < 4; ++i) {
    const std::string row = SnapRow(r, "c" + std::to_string(i + 1), 3);
    // On a shorter row size() - 4 would wrap round and substr would throw.
    ASSERT_GE(row.size(), 4U);
    EXPECT_EQ(row.substr(row.size() - 4), expected[i]) << i + 1 << ": " << row;
  }
}

// The script has no key for the box, so the trainer is not started. The flag of output 7 is
// already 1 at the refusal, while the port still holds 01 from step 1.
TEST(PassLoop, OutputSevenIsRefusedAtTheCrossingAndThePortKeepsItsByte) {
  const auto r = RunProgram(3, {On(1), On(7)}, "WAIT 3\n");
  EXPECT_FALSE(r.returned);  // waiting in the message box
  EXPECT_EQ(Text(*r.m, 14, 21, 40), "  交差点では、出力７、８は使用しません。");
  EXPECT_EQ(Text(*r.m, 15, 21, 40), "        何かキーを押してください。      ");
  EXPECT_EQ(Events(*r.m, "out"), std::vector<std::string>{"out 40 01"});
  EXPECT_EQ(r.plant.OutputState[7], 1);

  // Switching output 7 off is accepted; the second write is EndSimulatorRun's.
  const auto off = RunProgram(3, {Off(7)}, "WAIT 3\n");
  ASSERT_TRUE(off.returned);
  EXPECT_EQ(Events(*off.m, "out"), (std::vector<std::string>{"out 40 00", "out 40 00"}));
}

// RET closes the box and brings the trainer back. The first case shows that マイ is refused even
// behind an output the door plant takes.
TEST(PassLoop, RefusedStepsShowTheTextOfTheirPlant) {
  struct Case {
    int plant;
    std::string step;
    std::string message;
  } cases[] = {
      {1, "出力  1　ONマイ", "自動ドアでは、マイ命令は使用できません。"},
      {3, "マイ命令  ｱｲｳ", " 交差点では、マイ命令は使用できません。"},
      {4, "マイ入力 ON", " 交差点では、マイ命令は使用できません。"},
      {2, On(2), "自動ドアでは、出力２〜８は使用しません。"},
      {4, On(8), "  交差点では、出力７、８は使用しません。"},
      {3, InputIs(true, 1), "　    入力命令は、使用できません。"},
      {4, InputIs(false, 1), "       入力命令は、使用できません。     "},
      {1, "入力2.5 以上" + Jump(1), "　A/Dｺﾝﾊﾞｰﾀ入力命令は、使用できません。"},
      {3, "入力2.5 未満" + Jump(1), "　    入力命令は、使用できません。"},
  };
  for (const Case& c : cases) {
    const auto r = RunProgram(c.plant, {c.step}, "WAIT 2\nSNAP box\nRET\n");
    EXPECT_TRUE(r.returned) << c.step;
    // Compared in Shift-JIS: the wave dash of "２〜８" reads back as U+FF5E.
    const std::string row = sjis::Sjis(SnapRow(r, "box", 14));
    EXPECT_NE(row.find(sjis::Sjis(c.message)), std::string::npos) << c.step << ": " << SnapRow(r, "box", 14);
    EXPECT_TRUE(Events(*r.m, "out").empty()) << c.step;
  }
}

// The start message takes the first second, so the snapshot falls about half a second into the
// wait.
TEST(PassLoop, EscDuringATimeWaitStopsTheRunWithTheLowTone) {
  const auto r = RunProgram(3, {Wait(10)}, "WAIT 1.5\nSNAP wait\nWAIT 0.5\nESC\nWAIT 2\nSNAP after\n");
  ASSERT_TRUE(r.returned);
  EXPECT_TRUE(Has(Events(*r.m, "tone"), "tone 500 1"));
  EXPECT_EQ(Events(*r.m, "out"), std::vector<std::string>{"out 40 00"});
  const std::string row = SnapRow(r, "wait", 3);
  EXPECT_NE(row.find(" 9.6 秒"), std::string::npos) << row;
}

TEST(PassLoop, ATimeWaitAcrossMidnightEndsAfterItsSeconds) {
  // The wait starts at about 23:59:51 and ends 10 seconds later, after midnight.
  const auto r = RunProgram(3, {Wait(10)}, "WAIT 10.5\nSNAP wait\nWAIT 3\n", "2026-03-15 23:59:50");
  const std::string row = SnapRow(r, "wait", 3);
  const std::size_t step = row.find("時間  10秒");
  ASSERT_NE(step, std::string::npos) << row;
  const std::string left = row.substr(step + std::string("時間  10秒").size());  // column 74 on
  EXPECT_NE(left.find("秒"), std::string::npos) << row;
  // At 10.5 seconds about 9.5 of the wait are gone, as the start message took one. A wait upset by
  // the clock's return to zero would show far more.
  EXPECT_LT(std::stod(left), 2) << row;
  EXPECT_TRUE(r.returned);
}

// EndSimulatorRun shows the end on row CurrentStep + 2 and takes targets below 0 or above 21 as
// 21, so 0 gives row 2 and 99 or -9 give row 23.
TEST(PassLoop, JumpsOutsideTheProgramEndTheRun) {
  struct Case {
    int target;
    bool tone;
    int end_row;  // where "プログラム終了" stands
  } cases[] = {{0, true, 2}, {21, false, 23}, {99, false, 23}, {-1, false, 23}, {-9, false, 23}};
  for (const Case& c : cases) {
    const auto r = RunProgram(3, {Jump(c.target)}, "WAIT 1.5\nSNAP end\nWAIT 1.5\n");
    ASSERT_TRUE(r.returned) << c.target;
    EXPECT_EQ(Has(Events(*r.m, "tone"), "tone 4000 1"), c.tone) << c.target;
    EXPECT_NE(SnapRow(r, "end", c.end_row).find("プログラム終了"), std::string::npos)
        << c.target << ": " << SnapRow(r, "end", c.end_row);
  }
}

// An empty hand_over makes RunPlantWith write no file. The short one has 21 lines, enough for
// steps and name, against the 27 of HandOverBytes.
TEST(PassLoop, MissingOrShortHandOverFileSaysSoAndReturns) {
  std::string short_file;
  for (int i = 0; i < 21; ++i) short_file += "\r\n";
  for (const std::string& hand_over : {std::string(), short_file}) {
    const auto r = plant_test::RunPlantWith(3, hand_over, "WAIT 1\nSNAP box\nRET\n");
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.started, "rikoro");
    EXPECT_NE(SnapRow(r, "box", 14).find("RIKORO$$ からプログラムを読めません。"), std::string::npos);
  }
}

}  // namespace

}  // namespace plants

namespace plants {
namespace {

// Step 1 jumps to itself, so the listing is still on screen when the script runs out. The heading
// takes 12 of its 28 columns, leaving 16 for the name; a step keeps 24 bytes, up to column 79.
// Rows 2 and 23 show that nothing wrapped or scrolled.
TEST(PassLoop, OverlongTextsOfTheHandOverFileStayOnTheirRows) {
  std::vector<std::string> steps(20);
  steps[0] = plant_test::Jump(1);
  steps[19] = std::string(100, 'A');
  const auto r = plant_test::RunPlantWith(3, plant_test::HandOverBytes(steps, std::string(30, 'N')), "WAIT 2\n");
  ASSERT_FALSE(r.returned);
  EXPECT_EQ(plant_test::Text(*r.m, 1, 53, 28), "ﾌﾟﾛｸﾞﾗﾑ     " + std::string(16, 'N'));
  EXPECT_EQ(plant_test::Text(*r.m, 2, 1, 1), " ");
  EXPECT_EQ(plant_test::Text(*r.m, 22, 52, 29), " 20:" + std::string(24, 'A') + " ");
  EXPECT_EQ(plant_test::Text(*r.m, 23, 1, 18), " 　   　赤→出力６");
}

}  // namespace
}  // namespace plants
