// PLANT1 and PLANT2 run in-process on the headless machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plants/frame/plant_test_support.h"

namespace plants {

namespace {

using plant_test::Events;
using plant_test::InputIs;
using plant_test::Jump;
using plant_test::On;
using plant_test::RunProgram;
using plant_test::Text;
using plant_test::Wait;

TEST(DoorRun, ShiftIsTheMatInPlant1) {
  // Step 1 jumps to the output step while the mat is ON.
  const std::vector<std::string> program = {InputIs(true, 3), Jump(1), On(1), Jump(4)};
  struct Case {
    std::string keys;
    const char* shown;
    int mat_colour;
    bool door_opens;
  } cases[] = {
      {"SHIFT-DOWN\nWAIT 3\n", "ON ", 6, true},
      {"SHIFT-DOWN\nWAIT 2\nSHIFT-UP\nWAIT 1\n", "OFF", 1, true},
      {"WAIT 3\n", "OFF", 1, false},
  };
  for (const Case& c : cases) {
    const auto r = RunProgram(1, program, c.keys);
    ASSERT_FALSE(r.returned) << c.keys;
    EXPECT_EQ(Text(*r.m, 20, 25, 3), c.shown) << c.keys;
    EXPECT_EQ(r.m->Point(200, 300), c.mat_colour) << c.keys;
    EXPECT_EQ(r.plant.MatInput, c.mat_colour == 6 ? 1 : 0) << c.keys;
    EXPECT_EQ(Events(*r.m, "out") == std::vector<std::string>{"out 40 01"}, c.door_opens) << c.keys;
    EXPECT_EQ(r.plant.DoorPos == 48, c.door_opens) << c.keys;
  }
}

TEST(DoorRun, DoorOpensUnderOutputOneWithRisingTonesAndItsLabel) {
  const auto r = RunProgram(1, {On(1), Wait(9)}, "WAIT 1.2\n");
  ASSERT_FALSE(r.returned);
  // The output step moves the door once before the port is written, the
  // passes and wait repetitions once each.
  EXPECT_GT(r.plant.DoorPos, 1);
  EXPECT_LT(r.plant.DoorPos, 48);
  EXPECT_EQ(Text(*r.m, 15, 33, 8), "Open -> ");
  const auto tones = Events(*r.m, "tone");
  ASSERT_GE(tones.size(), 2U);
  EXPECT_EQ(tones[0], "tone 200 0.1");
  EXPECT_EQ(tones[1], "tone 400 0.1");

  const auto open = RunProgram(1, {On(1), Wait(9)}, "WAIT 4\n");
  EXPECT_EQ(open.plant.DoorPos, 48);
  EXPECT_EQ(Text(*open.m, 15, 33, 8), "        ");
  EXPECT_EQ(open.m->Point(300 - 10, static_cast<int>(0.4982 * 48 + 294)), 3);
}

TEST(DoorRun, PersonWalksIntoTheClosedDoorAtThe115thPeopleUpdate) {
  const auto r = RunProgram(2, {Jump(1)}, "WAIT 10\n");
  ASSERT_FALSE(r.returned);  // in the message box
  EXPECT_EQ(Text(*r.m, 14, 21, 40), "　　　！！　ドアに頭を強打　！！　　　  ");
  EXPECT_EQ(r.plant.PeopleTick, 116);
  EXPECT_EQ(r.plant.People[1].Fifths / 5, 27);
  EXPECT_TRUE(Events(*r.m, "out").empty());
  const auto tones = Events(*r.m, "tone");
  ASSERT_EQ(tones.size(), 25U);
  EXPECT_EQ(tones.front(), "tone 5000 1");
  EXPECT_EQ(tones.back(), "tone 200 1");
  // The figure was last drawn at column 26; the box covers rows 13 to 16.
  EXPECT_EQ(Text(*r.m, 12, 26, 6), "  ,,, ");
  EXPECT_EQ(r.m->TextAt(19, 26, 6), " \x86\xB9\x86\xB9 ");
}

TEST(DoorRun, OpenDoorLetsEveryoneThroughAndThe1000thTickRestartsTheRun) {
  const auto r = RunProgram(2, {On(1), Wait(99), Jump(2)}, "WAIT 50\n");
  ASSERT_FALSE(r.returned);
  EXPECT_EQ(Text(*r.m, 14, 21, 8), "        ");  // no accident
  // Step 1 ran at the start and again after the restart; the door, drawn
  // closed at the restart, opened again.
  EXPECT_EQ(Events(*r.m, "out"), (std::vector<std::string>{"out 40 01", "out 40 01"}));
  EXPECT_GT(r.plant.PeopleTick, 1);
  EXPECT_LT(r.plant.PeopleTick, 999);
  EXPECT_EQ(r.plant.DoorPos, 48);
}

}  // namespace

}  // namespace plants
