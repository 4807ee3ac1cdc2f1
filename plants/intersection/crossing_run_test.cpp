// PLANT3 and PLANT4 run in-process on the headless machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plants/frame/plant_test_support.h"

namespace plants {

namespace {

using plant_test::Events;
using plant_test::Jump;
using plant_test::Off;
using plant_test::On;
using plant_test::RunProgram;
using plant_test::Text;
using plant_test::Wait;

// Pixels of colour 1 (the cars' colour) on the two roads.
int CarPixels(const platform::Machine& m) {
  int n = 0;
  for (int y = 70; y <= 370; ++y) {
    for (int x = 50; x <= 350; ++x) {
      const bool on_road = (x > 160 && x < 240) || (y > 180 && y < 260);
      if (on_road && m.Point(x, y) == 1) ++n;
    }
  }
  return n;
}

TEST(CrossingRun, WithoutRedLampsTheCarsCollideAtThe42ndCarUpdate) {
  const auto r = RunProgram(4, {On(1), On(4), Jump(1)}, "WAIT 6\n");
  ASSERT_FALSE(r.returned);  // in the message box
  EXPECT_EQ(Text(*r.m, 14, 21, 40), "　　  　　！！　事故発生　！！　        ");
  EXPECT_EQ(r.plant.CarPos, (std::array<int, 5>{0, 42, 48, 42, 48}));
  EXPECT_EQ(Events(*r.m, "tone").size(), 25U);
  // The port keeps the last byte written.
  const auto outs = Events(*r.m, "out");
  ASSERT_FALSE(outs.empty());
  EXPECT_EQ(outs.back(), "out 40 09");
}

TEST(CrossingRun, RedLampsStopTheirCarsBeforeTheCrossing) {
  struct Case {
    std::vector<std::string> program;
    std::array<int, 5> stopped;  // 0 = drives on
  } cases[] = {
      {{On(3), Wait(20)}, {0, 22, 68, 0, 0}},
      {{On(3), On(6), Wait(20)}, {0, 22, 68, 22, 68}},
  };
  for (const Case& c : cases) {
    const auto r = RunProgram(4, c.program, "WAIT 12\n");
    ASSERT_FALSE(r.returned);
    EXPECT_EQ(Text(*r.m, 14, 21, 8), "        ");  // no accident
    for (int car = 1; car <= 4; ++car) {
      if (c.stopped[car] != 0) {
        EXPECT_EQ(r.plant.CarPos[car], c.stopped[car]) << "car " << car;
      }
    }
    // Car 1 stands drawn above the crossing, its front edge at y = 166.
    EXPECT_EQ(r.m->Point(210, 166), 1);
    EXPECT_EQ(r.m->Point(210, 167), 7);
    // The red lamps of the north-south heads are lit.
    EXPECT_EQ(r.m->Point(165, 285), 4);
    EXPECT_EQ(r.m->Point(255, 155), 4);
  }
}

TEST(CrossingRun, Plant3ShowsTheLampsAndNeverACar) {
  const auto r = RunProgram(3, {On(1), On(5), Wait(3), Off(1), On(3), Wait(20)}, "WAIT 9\n");
  ASSERT_FALSE(r.returned);
  EXPECT_EQ(CarPixels(*r.m), 0);
  EXPECT_EQ(r.plant.CarPos, (std::array<int, 5>{}));
  EXPECT_EQ(Text(*r.m, 14, 21, 8), "        ");
  // Output 3 is lit, output 1 is dark again; output 5 lights the yellow of both east-west heads.
  EXPECT_EQ(r.m->Point(165, 285), 4);
  EXPECT_EQ(r.m->Point(145, 285), 7);
  EXPECT_EQ(r.m->Point(135, 175), 6);
  EXPECT_EQ(r.m->Point(265, 265), 6);
}

}  // namespace

}  // namespace plants
