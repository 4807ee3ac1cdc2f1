#pragma once
// The sensor door's update rules, free of the screen.
#include <vector>

#include "plants/frame/plant.h"

namespace plants {

inline constexpr int kDoorOpen = 48;        // DoorPos of the fully open door
inline constexpr int kPeopleRestartTick = 1000;

// One movement of the door: towards kDoorOpen while output 1 is ON, towards 0 otherwise.
int NextDoorPos(int door_pos, int output1);

// PLANT2's mat: 1 while an active person stands between columns 18 and 29.
int MatFromPeople(const Plant& p);

// PeopleTick 1, every person inactive at column 4.
void ResetPeople(Plant& p);

// What one people update asks of the screen, person by person.
struct PersonDraw {
  int person = 0;
  int erase_column = 0;  // the column a person who got through leaves; 0 = none
  int column = 0;
  int old_column = 0;
};
enum class PeopleEvent { kWalked, kHeadStrike, kRestart };
struct PeopleStep {
  PeopleEvent event = PeopleEvent::kWalked;
  int struck = 0;  // the person of a head strike
  std::vector<PersonDraw> draws;  // the people drawn before the event
};
// One people update (PLANT2): ticks, activation, each active person 0.2
// columns on; stops at a head strike (doorway 27-28, door at 40 or less)
// and asks for the restart once PeopleTick has reached 1000.
PeopleStep StepPeople(Plant& p);

}  // namespace plants
