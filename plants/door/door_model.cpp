/*
 * Moves the door, the mat and the people as integer arithmetic on the Plant and leaves drawing to
 * the callers. StepPeople reads the DoorPos that the door updates left, and MatFromPeople reads
 * the positions StepPeople left.
 */
#include "plants/door/door_model.h"

namespace plants {

namespace {

constexpr int kFifths = 5;           // position units per column
constexpr int kStartFifths = 4 * kFifths;
constexpr int kMatFirst = 18 * kFifths;
constexpr int kMatLast = 29 * kFifths;
constexpr int kDoorwayFirst = 27;
constexpr int kDoorwayLast = 28;
constexpr int kHeadClearance = 40;   // the door must be open further than this
constexpr int kPassedColumn = 44;

}  // namespace

// A position already past an end stays where it is instead of being pulled back.
int NextDoorPos(int door_pos, int output1) {
  if (output1 == 0) return door_pos <= 0 ? door_pos : door_pos - 1;
  return door_pos >= kDoorOpen ? door_pos : door_pos + 1;
}

int MatFromPeople(const Plant& p) {
  for (int k = 1; k <= 4; ++k) {
    const Person& person = p.People[k];
    // The range is 90 to 145 fifths, so column 29 counts only at its first fifth.
    if (person.Active != 0 && person.Fifths >= kMatFirst && person.Fifths <= kMatLast) return 1;
  }
  return 0;
}

void ResetPeople(Plant& p) {
  p.PeopleTick = 1;
  for (Person& person : p.People) person = Person{};
}

PeopleStep StepPeople(Plant& p) {
  PeopleStep step;
  if (p.PeopleTick >= kPeopleRestartTick) {
    step.event = PeopleEvent::kRestart;
    return step;
  }
  p.PeopleTick += 1;
  p.People[1].Active = 1;
  if (p.PeopleTick >= 240) p.People[2].Active = 1;
  if (p.PeopleTick >= 500) p.People[3].Active = 1;
  if (p.PeopleTick >= 750) p.People[4].Active = 1;
  for (int k = 1; k <= 4; ++k) {
    Person& person = p.People[k];
    if (person.Active == 0) continue;
    person.Fifths += 1;
    const int c = person.Fifths / kFifths;
    PersonDraw draw;
    draw.person = k;
    if (c >= kDoorwayFirst && c <= kDoorwayLast) {
      if (p.DoorPos <= kHeadClearance) {
        step.event = PeopleEvent::kHeadStrike;
        step.struck = k;
        // The striking person has already advanced but gets no draw, so the screen keeps the
        // previous figure.
        return step;
      }
    } else if (c >= kPassedColumn) {
      draw.erase_column = c;
      person.Fifths = kStartFifths;
    }
    draw.column = person.Fifths / kFifths;
    // One column behind, also when the column has not changed: 21 fifths give column 4 and old
    // column 3.
    draw.old_column = (person.Fifths - kFifths) / kFifths;
    step.draws.push_back(draw);
  }
  return step;
}

}  // namespace plants
