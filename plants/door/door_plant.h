#pragma once
// The sensor door of PLANT1 and PLANT2 on the screen.
#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// The door's routines at the frame's hook points: PLANT1 (the mat is SHIFT)
// or PLANT2 (people walk onto the mat).
PlantHooks DoorHooks(int plant_number);

// The static picture, the mat, PLANT2's first person and the closed door.
void DrawDoorPlant(Plant& p, platform::Machine& m);
// The door panel at position `now`, taking away the one at `before`.
void DrawDoor(platform::Machine& m, int now, int before);
// One door movement with its drawing (and PLANT1's direction label).
void UpdateDoor(Plant& p, platform::Machine& m);
// MatInput from the SHIFT key (PLANT1) or the people (PLANT2), shown.
void SampleMat(Plant& p, platform::Machine& m);
// The figure of person k at column c over the one at column o.
void DrawPerson(platform::Machine& m, int k, int c, int o);
// One people update on the screen; a head strike is the accident, and the
// 1000th tick restarts the run (RestartRun).
void UpdatePeopleOnScreen(Plant& p, platform::Machine& m);

}  // namespace plants
