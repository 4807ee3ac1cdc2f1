#include "plants/frame/plant_hooks.h"

#include "plants/door/door_plant.h"
#include "plants/intersection/crossing_plant.h"

namespace plants {

// What each program runs at each hook point:
//
//   hook              PLANT1             PLANT2                     PLANT3  PLANT4
//   AfterPause        door               door                       -       cars + collision
//   AfterUnmark       -                  people                     -       -
//   BeforeMark        input (SHIFT)      input (mat)                -       -
//   AfterOutputFlag   door               door                       -       -
//   BeforePortWrite   -                  -                          heads   heads
//   WaitAfterDisplay  input, door        input, door, people        -       -
//   WaitAfterKeyPoll  -                  -                          -       cars + collision

void DrawPlant(Plant& p, platform::Machine& m) {
  if (IsDoorPlant(p)) {
    DrawDoorPlant(p, m);
  } else {
    DrawCrossingPlant(p, m);
  }
}

void AfterPause(Plant& p, platform::Machine& m) {
  if (IsDoorPlant(p)) UpdateDoor(p, m);
  if (p.Number == 4) UpdateCars(p, m);
}

void AfterUnmark(Plant& p, platform::Machine& m) {
  if (p.Number == 2) UpdatePeopleOnScreen(p, m);
}

void BeforeMark(Plant& p, platform::Machine& m) {
  if (IsDoorPlant(p)) SampleMat(p, m);
}

void AfterOutputFlag(Plant& p, platform::Machine& m) {
  if (IsDoorPlant(p)) UpdateDoor(p, m);
}

void BeforePortWrite(Plant& p, platform::Machine& m) {
  if (!IsDoorPlant(p)) DrawSignalHeads(p, m);
}

void WaitAfterDisplay(Plant& p, platform::Machine& m) {
  if (!IsDoorPlant(p)) return;
  SampleMat(p, m);
  UpdateDoor(p, m);
  if (p.Number == 2) UpdatePeopleOnScreen(p, m);
}

void WaitAfterKeyPoll(Plant& p, platform::Machine& m) {
  if (p.Number == 4) UpdateCars(p, m);
}

}  // namespace plants
