// The street light's day without the screen.
#include "plants/streetlight/streetlight_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plants {

namespace {

Plant Fresh(int number) {
  Plant p;
  p.Number = number;
  return p;
}

TEST(StreetLightModel, TheDayFallsAndRisesBetweenItsLevels) {
  struct Case {
    int tick;
    double sky;
  } cases[] = {{0, 4.6}, {559, 4.6}, {1120, 2.5}, {1680, 0.4}, {2239, 0.4}, {2800, 2.5}, {3360, 4.6}, {3360 + 1120, 2.5}};
  for (const Case& c : cases) EXPECT_NEAR(SkyLevel(c.tick), c.sky, 1e-9) << c.tick;
}

TEST(StreetLightModel, TheRippleCrossesAThresholdManyTimesAtDusk) {
  // Going down through 2.0 V, a single threshold is crossed again and again;
  // one 0.5 V apart from it (on below 2.0, off above 2.5) switches once.
  const Plant p = Fresh(7);
  int crossings = 0, switches = 0;
  bool below = false, on = false;
  for (int tick = 560; tick < 1680; ++tick) {
    const float v = CountVolts(LightCounts(LightLevel(p, tick)));
    const bool now = v <= 2.0f;
    if (now != below && tick > 560) ++crossings;
    below = now;
    const bool next = on ? !(v > 2.5f) : v <= 2.0f;
    if (next != on) ++switches;
    on = next;
  }
  EXPECT_GE(crossings, 5);
  EXPECT_EQ(switches, 1);
}

TEST(StreetLightModel, CloudsDimTheProfessionalsDaylightOnly) {
  const Plant beginner = Fresh(7), pro = Fresh(8);
  double lowest = 5;
  bool clouded = false;
  for (int tick = 0; tick < 560; ++tick) {
    EXPECT_GE(LightLevel(beginner, tick), 4.44);
    lowest = std::min(lowest, LightLevel(pro, tick));
    clouded = clouded || CloudLeft(pro, tick) != kNoCloud;
    EXPECT_EQ(CloudLeft(beginner, tick), kNoCloud);
  }
  EXPECT_TRUE(clouded);
  // Down to about 3.05 V with the ripple: still daylight, not dark.
  EXPECT_NEAR(lowest, 3.05, 0.01);
  for (int tick = 600; tick < 2900; ++tick) EXPECT_EQ(CloudLeft(pro, tick), kNoCloud) << tick;
}

TEST(StreetLightModel, TheConverterCountsAndReadsLikeTheTrainersOne) {
  EXPECT_EQ(LightCounts(0), 0);
  EXPECT_EQ(LightCounts(5.0), 255);
  EXPECT_EQ(LightCounts(9.0), 255);
  EXPECT_EQ(LightCounts(2.0), 102);
  EXPECT_FLOAT_EQ(CountVolts(102), 0.0196f * 102);
}

}  // namespace

}  // namespace plants
