/*
 * Checks how the four cars of the crossing move and collide, on a bare Plant without a machine or
 * a screen. PlacedCars sets the two red outputs and puts the cars at their start, StepCar moves
 * one car on, and CarsCollide judges where they stand. Positions are kept in CarPos[1..4]: cars 1
 * and 3 count up, cars 2 and 4 count down.
 */
#include "plants/intersection/crossing_model.h"

#include <gtest/gtest.h>

namespace plants {

namespace {

Plant PlacedCars(int red_ns, int red_ew) {
  Plant p;
  p.Number = 4;
  p.OutputState[3] = red_ns;
  p.OutputState[6] = red_ew;
  PlaceCars(p);
  return p;
}

// Car updates until a collision; returns how many were made.
int UpdatesUntilCollision(Plant& p, int limit) {
  for (int n = 1; n <= limit; ++n) {
    // All four cars move before the collision test, so n counts whole updates.
    for (int car = 1; car <= 4; ++car) StepCar(p, car);
    if (CarsCollide(p)) return n;
  }
  // Counting starts at 1, so 0 can only mean that the limit passed without a collision.
  return 0;
}

TEST(CrossingModel, WithoutRedLampsCars1And3CollideAtThe42ndUpdate) {
  Plant p = PlacedCars(0, 0);
  EXPECT_EQ(UpdatesUntilCollision(p, 1000), 42);
  EXPECT_EQ(p.CarPos[1], 42);
  EXPECT_EQ(p.CarPos[3], 42);
  // Cars 2 and 4 count down from 90: 90 - 42 = 48.
  EXPECT_EQ(p.CarPos[2], 48);
  EXPECT_EQ(p.CarPos[4], 48);
}

TEST(CrossingModel, RedLampsHoldTheirCarsAtTheFirstPositionOfTheZone) {
  struct Case {
    int red_ns, red_ew;
    int stopped[5];  // 0 = drives on
  } cases[] = {{1, 0, {0, 22, 68, 0, 0}}, {0, 1, {0, 0, 0, 22, 68}}, {1, 1, {0, 22, 68, 22, 68}}};
  for (const Case& c : cases) {
    Plant p = PlacedCars(c.red_ns, c.red_ew);
    // 3000 updates carry a driving car round many times; car 3, with its 190 positions, makes over
    // 15 laps.
    EXPECT_EQ(UpdatesUntilCollision(p, 3000), 0) << c.red_ns << c.red_ew;
    for (int car = 1; car <= 4; ++car) {
      if (c.stopped[car] != 0) {
        EXPECT_EQ(p.CarPos[car], c.stopped[car]) << "car " << car;
      }
    }
  }
}

TEST(CrossingModel, CarsWrapAtTheirOwnPoints) {
  // The upward cars restart at 1, not 0. The last case shows that 150 is still a position car 1
  // reaches before it wraps.
  struct Case {
    int car, from, to;
  } cases[] = {{1, 150, 1}, {2, 0, 169}, {3, 190, 1}, {4, 0, 119}, {1, 149, 150}};
  for (const Case& c : cases) {
    Plant p = PlacedCars(0, 0);
    p.CarPos[c.car] = c.from;
    const CarMove move = StepCar(p, c.car);
    EXPECT_EQ(move.after, c.to) << "car " << c.car;
  }
}

TEST(CrossingModel, ARedCarInsideItsZoneStandsWhereItIsAndGoesWhenReleased) {
  Plant p = PlacedCars(1, 0);
  p.CarPos[1] = 27;
  const CarMove stand = StepCar(p, 1);
  EXPECT_EQ(stand.before, 27);
  EXPECT_EQ(stand.after, 27);
  // Car 2 obeys the same red lamp but counts down from 68, so at 61 it is no longer held.
  p.CarPos[2] = 61;  // already past its zone
  EXPECT_EQ(StepCar(p, 2).after, 60);
  p.OutputState[3] = 0;
  EXPECT_EQ(StepCar(p, 1).after, 28);
}

TEST(CrossingModel, EveryPairOfCrossingCarsCanCollide) {
  // Positions that bring one pair's centres within 20 pixels, the others far apart.
  struct Case {
    int p1, p2, p3, p4;
  } cases[] = {{42, 0, 42, 150},     // 1 and 3: (210,211) and (191,210)
               {50, 0, 150, 48},     // 1 and 4: (210,235) and (209,235)
               {150, 42, 40, 150},   // 2 and 3: (185,211) and (185,210)
               {150, 50, 150, 40}};  // 2 and 4: (185,235) and (185,235)
  for (const Case& c : cases) {
    Plant p;
    p.CarPos = {0, c.p1, c.p2, c.p3, c.p4};
    EXPECT_TRUE(CarsCollide(p)) << c.p1 << " " << c.p2 << " " << c.p3 << " " << c.p4;
  }
  Plant apart;
  apart.CarPos = {0, 0, 90, 0, 90};
  EXPECT_FALSE(CarsCollide(apart));
}

}  // namespace

}  // namespace plants
