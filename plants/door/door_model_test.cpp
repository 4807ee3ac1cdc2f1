/*
 * Checks the door, mat and people rules on a bare Plant, without a machine or screen. The people
 * tests first call ResetPeople, set DoorPos by hand and then count updates, since nothing here
 * moves the door while people walk. The expected numbers follow from a start at 20 fifths, tick 1
 * and one fifth per update.
 */
#include "plants/door/door_model.h"

#include <gtest/gtest.h>

namespace plants {

namespace {

// Updates the people `n` times and returns the last event.
PeopleEvent StepPeopleTimes(Plant& p, int n) {
  PeopleEvent last = PeopleEvent::kWalked;
  for (int i = 0; i < n; ++i) {
    last = StepPeople(p).event;
    // Stops at the first strike or restart, so a test that expects kWalked also proves that none
    // came earlier.
    if (last != PeopleEvent::kWalked) break;
  }
  return last;
}

TEST(DoorModel, DoorMovesOneUnitTowardsItsOutputAndStopsAtTheEnds) {
  struct Case {
    // The cases include both ends with the output pushing further, where the position must hold.
    int pos, output1, next;
  } cases[] = {{0, 1, 1}, {47, 1, 48}, {48, 1, 48}, {48, 0, 47}, {1, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(NextDoorPos(c.pos, c.output1), c.next) << c.pos << "/" << c.output1;

  int pos = 0;
  for (int i = 0; i < 48; ++i) pos = NextDoorPos(pos, 1);
  EXPECT_EQ(pos, kDoorOpen);
}

TEST(DoorModel, PersonWalkingIntoTheClosedDoorStrikesAtThe115thUpdate) {
  Plant p;
  p.Number = 2;
  ResetPeople(p);
  // 20 + 114 = 134 fifths is still column 26; one more makes 135, the first fifth of column 27.
  EXPECT_EQ(StepPeopleTimes(p, 114), PeopleEvent::kWalked);
  EXPECT_EQ(p.People[1].Fifths / 5, 26);
  EXPECT_EQ(StepPeople(p).event, PeopleEvent::kHeadStrike);
  EXPECT_EQ(p.People[1].Fifths / 5, 27);
  EXPECT_EQ(p.PeopleTick, 116);
}

TEST(DoorModel, TheDoorMustBeOpenFurtherThan40AsPersonOneReachesTheDoorway) {
  struct Case {
    int door;
    // 40 and 41 are the pair that matters: the comparison with the clearance is strict.
    PeopleEvent at_doorway;
  } cases[] = {{0, PeopleEvent::kHeadStrike}, {39, PeopleEvent::kHeadStrike}, {40, PeopleEvent::kHeadStrike},
               {41, PeopleEvent::kWalked},    {kDoorOpen, PeopleEvent::kWalked}};
  for (const Case& c : cases) {
    Plant p;
    p.Number = 2;
    ResetPeople(p);
    p.DoorPos = c.door;
    EXPECT_EQ(StepPeopleTimes(p, 114), PeopleEvent::kWalked) << "door " << c.door;
    EXPECT_EQ(StepPeople(p).event, c.at_doorway) << "door " << c.door;
    EXPECT_EQ(p.People[1].Fifths / 5, 27);
  }
}

TEST(DoorModel, DoorOpenFurtherThan40LetsPeopleThroughAndTheRunRestartsAfter999Updates) {
  Plant p;
  p.Number = 2;
  ResetPeople(p);
  p.DoorPos = 41;
  // The tick starts at 1, so 999 updates bring it to 1000; the next call asks for the restart
  // without counting further.
  EXPECT_EQ(StepPeopleTimes(p, 999), PeopleEvent::kWalked);
  EXPECT_EQ(p.PeopleTick, 1000);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(p.People[k].Active, 1) << k;
  EXPECT_EQ(StepPeople(p).event, PeopleEvent::kRestart);
  EXPECT_EQ(p.PeopleTick, 1000);
}

TEST(DoorModel, PeopleJoinAtTheirTicksAndWrapBackToColumn4) {
  Plant p;
  p.Number = 2;
  ResetPeople(p);
  p.DoorPos = kDoorOpen;
  StepPeopleTimes(p, 238);  // PeopleTick 239
  EXPECT_EQ(p.People[2].Active, 0);
  // Person 1 got through at column 44 (200 updates) and walks again from 4.
  EXPECT_EQ(p.People[1].Fifths, 20 + 38);
  const PeopleStep step = StepPeople(p);  // PeopleTick 240
  EXPECT_EQ(p.People[2].Active, 1);
  ASSERT_EQ(step.draws.size(), 2U);
  // Person 2 walks in the same update that activates it: 21 fifths, drawn at column 4 over column
  // 3.
  EXPECT_EQ(step.draws[1].person, 2);
  EXPECT_EQ(step.draws[1].column, 4);
  EXPECT_EQ(step.draws[1].old_column, 3);
}

TEST(DoorModel, PersonReachingColumn44IsErasedThereAndRedrawnAt4) {
  Plant p;
  p.Number = 2;
  ResetPeople(p);
  p.DoorPos = kDoorOpen;
  // After 199 updates person 1 is at 219 fifths, column 43; the 200th reaches 220, which is column
  // 44.
  StepPeopleTimes(p, 199);
  const PeopleStep step = StepPeople(p);
  ASSERT_EQ(step.draws.size(), 1U);
  EXPECT_EQ(step.draws[0].erase_column, 44);
  EXPECT_EQ(step.draws[0].column, 4);
}

TEST(DoorModel, MatSeesActivePeopleFromColumn18To29) {
  struct Case {
    // 89 and 146 lie one fifth outside the mat; the last case stands on it but is inactive.
    int fifths, active, mat;
  } cases[] = {{89, 1, 0}, {90, 1, 1}, {145, 1, 1}, {146, 1, 0}, {100, 0, 0}};
  for (const Case& c : cases) {
    Plant p;
    p.People[3].Fifths = c.fifths;
    p.People[3].Active = c.active;
    EXPECT_EQ(MatFromPeople(p), c.mat) << c.fifths << "/" << c.active;
  }
}

}  // namespace

}  // namespace plants
