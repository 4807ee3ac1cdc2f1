// The railway's trains, barrier and car without the screen.
#include "plants/railway/railway_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace plants {

namespace {

Plant Fresh(int number) {
  Plant p;
  p.Number = number;
  PlaceRailway(p);
  return p;
}

TEST(RailwayModel, ATrainFromTheLeftPassesTheDetectorAndTheRoadOnTime) {
  Plant p = Fresh(5);
  int came = 0, on = 0, entered = 0, cleared = 0, off = 0, gone = 0, next = 0;
  int input = 0;
  for (int update = 1; update <= 800 && next == 0; ++update) {
    const TrainMove move = StepTrain(p);
    if (move.came) (came == 0 ? came : next) = update;
    if (move.entered) entered = update;
    if (move.cleared) cleared = update;
    if (move.gone) gone = update;
    const int now = DetectorInput(p);
    if (now != input) (now == 1 ? on : off) = update;
    input = now;
    if (move.entered) {
      EXPECT_TRUE(TrainOnCrossing(p));
      EXPECT_EQ(p.TrainX + kTrainLength - 1, kRoadLeft);  // the front just on the road
    }
  }
  EXPECT_EQ(came, 84);
  EXPECT_EQ(on, 101);       // the front past the plate before the crossing
  EXPECT_EQ(entered, 257);  // 156 updates (5.5 s) later
  EXPECT_EQ(cleared, 392);
  EXPECT_EQ(off, 548);      // the tail past the plate after it
  EXPECT_EQ(gone, 573);
  EXPECT_EQ(next, 743);     // 170 updates after the track is free
}

TEST(RailwayModel, TheProfessionalTimetableComesFromBothSidesAndRepeats) {
  Plant p = Fresh(6);
  std::vector<int> dirs;
  std::vector<int> free_before;  // updates the track was free before each train
  int free = 0;
  for (int update = 0; update < 20000 && dirs.size() < 7; ++update) {
    const bool was_free = p.TrainDir == 0;
    const TrainMove move = StepTrain(p);
    if (was_free) ++free;
    if (move.came) {
      dirs.push_back(p.TrainDir);
      free_before.push_back(free);
      free = 0;
    }
  }
  EXPECT_EQ(dirs, (std::vector<int>{1, -1, -1, 1, -1, 1, 1}));
  EXPECT_EQ(free_before, (std::vector<int>{84, 200, 56, 140, 110, 28, 84}));
}

TEST(RailwayModel, TheBarrierFollowsOutputsFourAndFiveAlone) {
  struct Case {
    int down, up, from, to;
  } cases[] = {
      {1, 0, 0, 1}, {1, 0, 40, 40}, {0, 1, 40, 39}, {0, 1, 0, 0}, {1, 1, 20, 20}, {0, 0, 20, 20},
  };
  for (const Case& c : cases) {
    Plant p = Fresh(5);
    p.OutputState[4] = c.down;
    p.OutputState[5] = c.up;
    p.BarrierPos = c.from;
    StepBarrier(p);
    EXPECT_EQ(p.BarrierPos, c.to) << c.down << c.up << " from " << c.from;
  }
}

TEST(RailwayModel, TheCarWaitsAtItsLineWhileWarnedAndOnlyThere) {
  // Warned from the start: it stands with its front at the line.
  Plant warned = Fresh(6);
  warned.OutputState[3] = 1;  // the bell alone is warning enough
  for (int i = 0; i < 200; ++i) StepRoadCar(warned);
  EXPECT_EQ(warned.RoadCarTop, kRoadCarStopTop);
  EXPECT_FALSE(RoadCarUnderBarrier(warned));

  // The barrier not yet fully up holds it too; up and dark, it drives on.
  Plant raised = Fresh(6);
  raised.RoadCarTop = kRoadCarStopTop;
  raised.BarrierPos = 1;
  EXPECT_TRUE(StepRoadCar(raised));
  raised.BarrierPos = 0;
  EXPECT_FALSE(StepRoadCar(raised));
  EXPECT_EQ(raised.RoadCarTop, kRoadCarStopTop + kRoadCarStep);

  // Past the line when the lamps come on, it drives on through where the arms swing.
  Plant past = Fresh(6);
  past.RoadCarTop = kRoadCarStopTop + kRoadCarStep;
  past.OutputState[1] = 1;
  int under = 0;
  for (int i = 0; i < 80; ++i) {
    EXPECT_FALSE(StepRoadCar(past));
    under += RoadCarUnderBarrier(past) ? 1 : 0;
  }
  EXPECT_EQ(under, 49);  // 1.7 s under the arms
}

}  // namespace

}  // namespace plants
