// PLANT5 and PLANT6 run in-process on the headless machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plants/frame/plant_test_support.h"
#include "plants/railway/railway_model.h"

namespace plants {

namespace {

using plant_test::Events;
using plant_test::InputIs;
using plant_test::Jump;
using plant_test::MatchRunGolden;
using plant_test::MatchTraceGolden;
using plant_test::Off;
using plant_test::On;
using plant_test::RunProgram;
using plant_test::Text;
using plant_test::Wait;

// Lamps first, the barrier 2 s later (a car may be crossing), the lamps
// flashing while the detector is ON, then the barrier up before the lamps
// go dark: the sample of tests/scripts/plant5.program.
const std::vector<std::string> kCareful = {
    InputIs(false, 1), On(3), On(1), Wait(2), On(4), Off(1), On(2), Wait(1), Off(2), On(1),
    Wait(1), InputIs(true, 6), Off(4), On(5), Wait(2), Off(5), Off(1), Off(3), Jump(1)};

// Lowers the barrier when the train comes and raises it after a fixed 8 s:
// the train is still on the road then (its tail leaves it 10.7 s after).
const std::vector<std::string> kTimed = {InputIs(false, 1), On(1), On(3), On(4), Wait(8), Off(4),
                                         On(5), Wait(2), Off(5), Off(1), Off(3), InputIs(true, 12), Jump(1)};

const std::string kTrainText = "　！！遮断機が下りる前に列車が来た！！　";
const std::string kCarText = "　　！！　遮断機が車に当たった　！！　  ";

int Count(const std::vector<std::string>& events, const std::string& line) {
  return static_cast<int>(std::count(events.begin(), events.end(), line));
}

TEST(RailwayRun, ACarefulProgramSeesEveryTrainOverADownBarrier) {
  for (int plant : {5, 6}) {
    const auto r = RunProgram(plant, kCareful, "WAIT 120\n");
    EXPECT_FALSE(r.returned) << plant;
    EXPECT_TRUE(Events(*r.m, "accident").empty()) << plant;
    const auto trains = Events(*r.m, "train");
    EXPECT_GE(Count(trains, "train in 40"), plant == 5 ? 4 : 5) << plant;
    for (const std::string& t : trains) EXPECT_TRUE(t.rfind("train in", 0) != 0 || t == "train in 40") << t;
    if (plant == 6) {
      EXPECT_GE(Count(trains, "train from right"), 3);
      EXPECT_GE(Count(Events(*r.m, "car"), "car stop"), 3);
    }
  }
}

TEST(RailwayRun, WrongProgramsEndInTheirAccident) {
  struct Case {
    const char* what;
    int plant;
    std::vector<std::string> program;
    std::string event_start;
    std::string text;
  } cases[] = {
      {"lamps only", 5, {InputIs(false, 1), On(1), On(3), Wait(20)}, "accident train 0", kTrainText},
      // 5 s of warning before the barrier starts: it is half down when the train comes.
      {"barrier late", 5, {InputIs(false, 1), On(1), On(3), Wait(5), On(4), Wait(20)}, "accident train ", kTrainText},
      // The barrier straight down at 3.0 s, when the car is under the arms.
      {"barrier on the car", 6, {Wait(2), On(4), Wait(20)}, "accident car ", kCarText},
  };
  for (const Case& c : cases) {
    const auto r = RunProgram(c.plant, c.program, "WAIT 15\n");
    ASSERT_FALSE(r.returned) << c.what;
    const auto accidents = Events(*r.m, "accident");
    ASSERT_EQ(accidents.size(), 1U) << c.what;
    EXPECT_EQ(accidents[0].rfind(c.event_start, 0), 0U) << c.what << ": " << accidents[0];
    EXPECT_NE(accidents[0], c.event_start + "40") << c.what;
    EXPECT_EQ(Text(*r.m, 14, 21, 40).rfind(c.text, 0), 0U) << c.what << ": " << Text(*r.m, 14, 21, 40);
    EXPECT_EQ(Events(*r.m, "tone").size(), 25U) << c.what;
  }
}

TEST(RailwayRun, RefusesWhatTheCrossingHasNot) {
  struct Case {
    std::vector<std::string> program;
    std::string event;
    std::string text;
  } cases[] = {
      {{On(5), On(6)}, "refused output 6", " 踏切では、出力６～８は使用しません。"},
      {{"入力2.5V以上飛べ→ 1へ"}, "refused ad", "　A/Dｺﾝﾊﾞｰﾀ入力命令は、使用できません。"},
      {{"マイ命令  ﾌﾞｻﾞｰ"}, "refused my", " 踏切では、マイ命令は使用できません。"},
  };
  for (const Case& c : cases) {
    const auto r = RunProgram(6, c.program, "WAIT 3\n");
    EXPECT_EQ(Events(*r.m, "refused"), std::vector<std::string>{c.event});
    EXPECT_EQ(Text(*r.m, 14, 21, 40).rfind(c.text, 0), 0U) << Text(*r.m, 14, 21, 40);
  }
  // Output 5 alone was written before output 6 was refused.
  const auto r = RunProgram(6, {On(5), On(6)}, "WAIT 3\n");
  EXPECT_EQ(Events(*r.m, "out").back(), "out 40 10");
}

TEST(RailwayRun, TheInputStepReadsTheDetector) {
  // Output 1 lights only once the first train is over the detector, on the next pass.
  const auto r = RunProgram(5, {InputIs(true, 3), Jump(1), On(1), Wait(20)}, "WAIT 6\n");
  const auto& trace = r.m->Core().trace;
  auto at = [&](const std::string& event) {
    for (const std::string& line : trace) {
      if (line.ends_with(" " + event)) return std::stod(line);
    }
    return -1.0;
  };
  const double detected = at("detector 1"), lit = at("warning 1 0 0");
  ASSERT_GT(detected, 3);
  EXPECT_GT(lit, detected);
  EXPECT_LT(lit, detected + 0.2);
}

TEST(RailwayRun, GoldenPicturesAtTheStartAndOnTheCrossing) {
  const std::string dir = "plants/railway/golden";
  EXPECT_EQ(MatchRunGolden(5, kCareful, "WAIT 0.5\n", dir, "plant5_start"), "");
  EXPECT_EQ(MatchRunGolden(6, kCareful, "WAIT 0.5\n", dir, "plant6_start"), "");
  // PLANT5: the first train on the road; PLANT6: the second, from the right, the car waiting.
  EXPECT_EQ(MatchRunGolden(5, kCareful, "WAIT 11\n", dir, "plant5_run"), "");
  EXPECT_EQ(MatchRunGolden(6, kCareful, "WAIT 36\n", dir, "plant6_run"), "");
}

TEST(RailwayRun, TheEventsOfACarefulAndATimedProgram) {
  // Each barrier movement is told position by position; the goldens keep the rest.
  const auto careful = RunProgram(6, kCareful, "WAIT 40\n");
  EXPECT_EQ(MatchTraceGolden(*careful.m, "plants/railway/golden", "careful_events", {"barrier"}), "");
  const auto timed = RunProgram(5, kTimed, "WAIT 25\n");
  EXPECT_EQ(MatchTraceGolden(*timed.m, "plants/railway/golden", "timed_events", {"barrier"}), "");
  // The timed program raises the barrier while the train is still on the road.
  const auto trains = Events(*timed.m, "train");
  EXPECT_NE(std::find(trains.begin(), trains.end(), "train out 0"), trains.end());
}

}  // namespace

}  // namespace plants
