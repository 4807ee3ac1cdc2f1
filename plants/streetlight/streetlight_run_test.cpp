// PLANT7 and PLANT8 run in-process on the headless machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plants/frame/plant_test_support.h"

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

// On below 2.0 V, off above 2.5 V: the samples of tests/scripts/plant7.program and plant8.program.
const std::vector<std::string> kTwoLevels = {"入力2.0V未満飛べ→ 3へ", Jump(1), On(1), "入力2.5V以上飛べ→ 6へ",
                                             Jump(4), Off(1), Jump(1)};
const std::vector<std::string> kTwoLevelsTwoLamps = {"入力2.0V未満飛べ→ 3へ", Jump(1), On(1), On(2),
                                                     "入力2.5V以上飛べ→ 7へ", Jump(5), Off(1), Off(2), Jump(1)};
// One threshold: the lamp follows every ripple across it.
const std::vector<std::string> kOneLevel = {"入力2.0V以上飛べ→ 4へ", On(1), Jump(1), Off(1), Jump(1)};

int Count(const std::vector<std::string>& events, const std::string& line) {
  return static_cast<int>(std::count(events.begin(), events.end(), line));
}

TEST(StreetLightRun, TwoThresholdsSwitchOnceAtDuskAndOnceAtDawn) {
  const auto one = RunProgram(7, kTwoLevels, "WAIT 125\n");
  EXPECT_FALSE(one.returned);
  EXPECT_EQ(Events(*one.m, "lamp"), (std::vector<std::string>{"lamp 1 0", "lamp 1 1", "lamp 1 0"}));
  // The clouds of PLANT8 come and go without the lamps.
  const auto two = RunProgram(8, kTwoLevelsTwoLamps, "WAIT 125\n");
  EXPECT_EQ(Events(*two.m, "lamp"), (std::vector<std::string>{"lamp 1 0", "lamp 2 0", "lamp 1 1", "lamp 2 1",
                                                               "lamp 1 0", "lamp 2 0"}));
  // The reading is told tenth by tenth: 4.4 V and more by day, 0.3 V or less by night.
  const auto light = Events(*two.m, "light");
  ASSERT_FALSE(light.empty());
  EXPECT_EQ(light.front().substr(0, 8), "light 4.");
  EXPECT_NE(std::find(light.begin(), light.end(), "light 0.2"), light.end());
  EXPECT_NE(std::find(light.begin(), light.end(), "light 3.0"), light.end());  // under a cloud
}

TEST(StreetLightRun, OneThresholdFlickersWhileTheDuskCrossesIt) {
  const auto r = RunProgram(7, kOneLevel, "WAIT 70\n");
  const auto lamps = Events(*r.m, "lamp");
  EXPECT_GE(Count(lamps, "lamp 1 1"), 3);
  EXPECT_GE(Count(lamps, "lamp 1 0"), 3);
}

TEST(StreetLightRun, TheLampAndTheSkyOnTheScreen) {
  const auto r = RunProgram(7, kTwoLevels, "WAIT 50\n");
  EXPECT_EQ(r.m->Point(122, 198), 6);  // the lit head
  EXPECT_EQ(r.m->Point(120, 310), 6);  // its light on the street
  EXPECT_EQ(r.m->Point(300, 130), 5);  // dusk
  EXPECT_EQ(Text(*r.m, 23, 4, 7), "明るさ ");
  const auto day = RunProgram(7, kTwoLevels, "WAIT 3\n");
  EXPECT_EQ(day.m->Point(122, 198), 7);
  EXPECT_EQ(day.m->Point(300, 130), 3);
}

TEST(StreetLightRun, RefusesWhatTheStreetHasNot) {
  struct Case {
    int plant;
    std::vector<std::string> program;
    std::string event;
    std::string text;
  } cases[] = {
      {7, {On(2)}, "refused output 2", " 街灯では、出力２～８は使用しません。"},
      {8, {On(2), On(3)}, "refused output 3", " 街灯では、出力３～８は使用しません。"},
      {8, {InputIs(true, 1)}, "refused input", " 街灯では、入力命令は使用できません。"},
      {7, {"マイ命令  ﾌﾞｻﾞｰ"}, "refused my", " 街灯では、マイ命令は使用できません。"},
  };
  for (const Case& c : cases) {
    const auto r = RunProgram(c.plant, c.program, "WAIT 3\n");
    EXPECT_EQ(Events(*r.m, "refused"), std::vector<std::string>{c.event});
    EXPECT_EQ(Text(*r.m, 14, 21, 40).rfind(c.text, 0), 0U) << Text(*r.m, 14, 21, 40);
  }
}

TEST(StreetLightRun, GoldenPicturesAtTheStartAndAtDusk) {
  const std::string dir = "plants/streetlight/golden";
  EXPECT_EQ(MatchRunGolden(7, kTwoLevels, "WAIT 0.5\n", dir, "plant7_start"), "");
  EXPECT_EQ(MatchRunGolden(8, kTwoLevelsTwoLamps, "WAIT 0.5\n", dir, "plant8_start"), "");
  // PLANT7: the lamp lit at dusk; PLANT8: a cloud over the afternoon.
  EXPECT_EQ(MatchRunGolden(7, kTwoLevels, "WAIT 45\n", dir, "plant7_run"), "");
  EXPECT_EQ(MatchRunGolden(8, kTwoLevelsTwoLamps, "WAIT 7\n", dir, "plant8_run"), "");
}

TEST(StreetLightRun, TheEventsOfTwoThresholdsAndOfOne) {
  // The reading's lines are many; the goldens keep the lamps and the rest.
  const auto two = RunProgram(8, kTwoLevelsTwoLamps, "WAIT 125\n");
  EXPECT_EQ(MatchTraceGolden(*two.m, "plants/streetlight/golden", "two_levels_events", {"light"}), "");
  const auto one = RunProgram(7, kOneLevel, "WAIT 70\n");
  EXPECT_EQ(MatchTraceGolden(*one.m, "plants/streetlight/golden", "one_level_events", {"light"}), "");
}

}  // namespace

}  // namespace plants
