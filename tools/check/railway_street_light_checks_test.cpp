// Programs of the railway crossing and the street light, right and wrong,
// and the verdicts their runs must get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/testkit/files.h"
#include "plants/frame/plant_test_support.h"
#include "tools/check/checklist.h"
#include "tools/check/run_record.h"

namespace check {

namespace {

using plants::plant_test::InputIs;
using plants::plant_test::Jump;
using plants::plant_test::Off;
using plants::plant_test::On;
using plants::plant_test::Wait;

RunRecord RunIn(int plant, const std::vector<std::string>& program, double minutes) {
  StepTexts steps{};
  for (std::size_t i = 0; i < program.size() && i < 20; ++i) steps[i + 1] = sjis::Sjis(program[i]);
  return RunSavedProgram(plant, steps, "TEST", minutes, {}, platform::testing::MakeTempDir());
}

std::string Letters(const std::vector<Verdict>& verdicts) {
  std::string s;
  for (const Verdict& v : verdicts) s += v.outcome == Outcome::kPass ? 'P' : v.outcome == Outcome::kFail ? 'F' : '-';
  return s;
}

// Lamps and bell first, the barrier 2 s later, the lamps flashing while the
// detector is ON, the barrier up, then the lamps and bell off.
const std::vector<std::string> kCareful = {
    InputIs(false, 1), On(3), On(1), Wait(2), On(4), Off(1), On(2), Wait(1), Off(2), On(1),
    Wait(1), InputIs(true, 6), Off(4), On(5), Wait(2), Off(5), Off(1), Off(3), Jump(1)};
// Down when the train comes, up again after a fixed 8 s: the train is still on the road.
const std::vector<std::string> kRisesUnderTheTrain = {InputIs(false, 1), On(1), On(3), On(4), Wait(8), Off(4),
                                                      On(5), Wait(2), Off(5), Off(1), Off(3), InputIs(true, 12),
                                                      Jump(1)};
const std::vector<std::string> kLampsOnly = {InputIs(false, 1), On(1), On(3), Wait(20), Jump(1)};
const std::vector<std::string> kLateBarrier = {InputIs(false, 1), On(1), On(3), Wait(5), On(4), Wait(20)};
const std::vector<std::string> kNeverRaises = {InputIs(false, 1), On(3), On(1), Wait(2), On(4),
                                               Off(1), On(2), Wait(1), Off(2), On(1), Wait(1), Jump(6)};
const std::vector<std::string> kBarrierAtOnce = {Wait(2), On(4), Wait(30)};

// On below 2.0 V, off above 2.5 V.
const std::vector<std::string> kTwoLevels = {"入力2.0V未満飛べ→ 3へ", Jump(1), On(1), "入力2.5V以上飛べ→ 6へ",
                                             Jump(4), Off(1), Jump(1)};
const std::vector<std::string> kTwoLevelsTwoLamps = {"入力2.0V未満飛べ→ 3へ", Jump(1), On(1), On(2),
                                                     "入力2.5V以上飛べ→ 7へ", Jump(5), Off(1), Off(2), Jump(1)};
// One threshold: the lamp follows every ripple of the light across it.
const std::vector<std::string> kOneLevel = {"入力2.0V以上飛べ→ 4へ", On(1), Jump(1), Off(1), Jump(1)};
// On below 3.5 V, off above 4.0 V: the clouds of the afternoon switch the lamps on.
const std::vector<std::string> kHighLevels = {"入力3.5V未満飛べ→ 3へ", Jump(1), On(1), On(2),
                                              "入力4.0V以上飛べ→ 7へ", Jump(5), Off(1), Off(2), Jump(1)};

TEST(RailwayAndStreetLightChecks, EachProgramGetsItsVerdicts) {
  struct Case {
    const char* what;
    int plant;
    std::vector<std::string> program;
    const char* verdicts;
    const char* limit = "";
  } cases[] = {
      // railway: accident, down before the train, stays down, warns, opens after, outputs 6-8
      {"careful", 5, kCareful, "PPPPPP"},
      {"careful", 6, kCareful, "PPPPPP"},
      {"rises under the train", 5, kRisesUnderTheTrain, "PPFFPP"},
      {"lamps only", 5, kLampsOnly, "FFFFFP"},
      {"barrier 5 s late", 5, kLateBarrier, "FFFFFP"},
      {"never raises", 5, kNeverRaises, "PPPPFP"},
      {"barrier on the car", 6, kBarrierAtOnce, "FFFFFP"},
      {"output 6", 5, {On(6)}, "FFFFFF"},
      {"empty program", 6, {}, "FFFFFP"},
      {"careful, lamps changing every 0.5 s asked", 5, kCareful, "PPPFPP", "flash_max=0.5"},
      {"careful, up within 1 s asked", 5, kCareful, "PPPPFP", "up_within=1"},
      // street light: on in the dark, off by day, no flicker, outputs
      {"two thresholds", 7, kTwoLevels, "PPPP"},
      {"two thresholds, two lamps", 8, kTwoLevelsTwoLamps, "PPPP"},
      {"one threshold", 7, kOneLevel, "PPFP"},
      {"one lamp of two", 8, kTwoLevels, "FPPP"},
      {"thresholds too high", 8, kHighLevels, "PFFP"},
      {"never on", 7, {Jump(1)}, "FPFP"},
      {"output 2", 7, {On(2)}, "FFFF"},
      {"two thresholds, a minute between switches asked", 7, kTwoLevels, "PPFP", "flicker_min=60"},
      {"two thresholds, daylight from 2 V", 7, kTwoLevels, "PFPP", "day_above=2"},
  };
  for (const Case& c : cases) {
    Limits limits = DefaultLimits();
    if (*c.limit != 0) SetLimit(limits, c.limit);
    const RunRecord run = RunIn(c.plant, c.program, 5);
    const std::vector<Verdict> verdicts = Judge(run, limits);
    EXPECT_EQ(verdicts.size(), ChecklistOf(c.plant, limits).size()) << c.what;
    EXPECT_EQ(Letters(verdicts), c.verdicts) << c.what << " in PLANT" << c.plant << " " << c.limit;
    for (const Verdict& v : verdicts) EXPECT_TRUE(v.outcome != Outcome::kFail || !v.what.empty()) << c.what;
  }
}

TEST(RailwayAndStreetLightChecks, FailuresTellWhenAndWhat) {
  struct Case {
    int plant;
    std::vector<std::string> program;
    std::size_t check;
    const char* said;
  } cases[] = {
      {5, kRisesUnderTheTrain, 2, "列車が踏切にいるのに遮断機を上げた"},
      {5, kRisesUnderTheTrain, 3, "警報灯が2秒以上点滅しない"},
      {5, kLampsOnly, 0, "遮断機が下りきる前に列車が来た"},
      {5, kLampsOnly, 4, "秒で遮断機が下りる前に列車が来た："},
      {6, kBarrierAtOnce, 0, "遮断機を車の上に下ろした"},
      // The next train comes before the 10 s are over: the barrier never had to rise for it.
      {5, kNeverRaises, 4, "分間動かしても列車が通ったあと遮断機を上げない"},
      {7, kOneLevel, 2, "街灯1が"},
      {8, kHighLevels, 1, "明るい（3V以上）のに街灯がついている"},
      {7, {Jump(1)}, 0, "暗い（1V未満）のに街灯がついていない"},
  };
  for (const Case& c : cases) {
    const std::string said = Judge(RunIn(c.plant, c.program, 5), DefaultLimits()).at(c.check).what;
    EXPECT_NE(said.find(c.said), std::string::npos) << "PLANT" << c.plant << " check " << c.check << ": " << said;
  }
  // The rise under the train is found when it starts: 8 s after the barrier came down, while
  // the train is on the road (its front there 5.5 s after the detector, its tail gone 10.3 s after).
  const RunRecord run = RunIn(5, kRisesUnderTheTrain, 1);
  const Verdict rise = Judge(run, DefaultLimits()).at(2);
  double in = -1, out = -1;
  for (const Event& e : run.events) {
    if (e.kind != "train" || e.args.size() != 2 || (e.args[0] != "in" && e.args[0] != "out")) continue;
    double& when = e.args[0] == "in" ? in : out;
    if (when < 0) when = e.t;
  }
  EXPECT_GT(rise.time, in);
  EXPECT_LT(rise.time, out);
}

}  // namespace

}  // namespace check
