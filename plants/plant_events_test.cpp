// What the plants tell the trace of a run, for tools that judge it.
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
using plant_test::On;
using plant_test::RunProgram;
using plant_test::Wait;

std::vector<std::string> First(std::vector<std::string> events, std::size_t n) {
  if (events.size() > n) events.resize(n);
  return events;
}

TEST(PlantEvents, DoorMatPeopleAndTheirEnd) {
  // PLANT2, door never opened: person 1 walks into it.
  const auto strike = RunProgram(2, {Jump(1)}, "WAIT 10\n");
  EXPECT_EQ(Events(*strike.m, "strike"), std::vector<std::string>{"strike 1 0"});
  EXPECT_EQ(Events(*strike.m, "mat"), std::vector<std::string>{"mat 1"});
  EXPECT_TRUE(Events(*strike.m, "door").empty());
  EXPECT_EQ(First(Events(*strike.m, "step"), 2), (std::vector<std::string>{"step 1", "step 1"}));

  // PLANT2, door open: people get through; after 999 updates the restart draws the door closed.
  const auto open = RunProgram(2, {On(1), Wait(99), Jump(2)}, "WAIT 50\n");
  EXPECT_EQ(First(Events(*open.m, "door"), 3), (std::vector<std::string>{"door 1", "door 2", "door 3"}));
  EXPECT_EQ(First(Events(*open.m, "pass"), 1), std::vector<std::string>{"pass 1"});
  const auto& trace = open.m->Core().trace;
  EXPECT_EQ(std::count_if(trace.begin(), trace.end(), [](const std::string& l) { return l.ends_with(" restart"); }), 1);
  const auto doors = Events(*open.m, "door");
  EXPECT_NE(std::find(doors.begin(), doors.end(), "door 0"), doors.end());

  // PLANT1: SHIFT is the mat; a refused output names itself.
  const auto mat = RunProgram(1, {InputIs(true, 3), Jump(1), On(2)}, "WAIT 2\nSHIFT-DOWN\nWAIT 2\n");
  EXPECT_EQ(Events(*mat.m, "mat"), std::vector<std::string>{"mat 1"});
  EXPECT_EQ(Events(*mat.m, "refused"), std::vector<std::string>{"refused output 2"});
}

TEST(PlantEvents, SignalsCarsAndCollision) {
  // Both reds: every car stops at the first place of its zone, once.
  const auto red = RunProgram(4, {On(3), On(6), Wait(20)}, "WAIT 15\n");
  // The heads are told as drawn: dark with the picture, then at each output step.
  EXPECT_EQ(First(Events(*red.m, "signals"), 3),
            (std::vector<std::string>{"signals 000 000", "signals 001 000", "signals 001 001"}));
  EXPECT_EQ(Events(*red.m, "car"),
            (std::vector<std::string>{"car 1 22 stop", "car 2 68 stop", "car 3 22 stop", "car 4 68 stop"}));
  EXPECT_TRUE(Events(*red.m, "collision").empty());

  // No red: cars 1 and 3 meet at 42, cars 2 and 4 are at 48 then.
  const auto crash = RunProgram(4, {Jump(1)}, "WAIT 15\n");
  EXPECT_EQ(Events(*crash.m, "collision"), std::vector<std::string>{"collision 42 48 42 48"});
  const auto cars = Events(*crash.m, "car");
  EXPECT_NE(std::find(cars.begin(), cars.end(), "car 1 29 pass"), cars.end());
}

}  // namespace

}  // namespace plants
