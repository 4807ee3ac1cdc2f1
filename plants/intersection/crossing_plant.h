#pragma once
// The intersection of PLANT3 and PLANT4 on the screen.
#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// The crossing's routines at the frame's hook points: PLANT3 (the lights)
// or PLANT4 (the lights and the cars).
PlantHooks CrossingHooks(int plant_number);

// The texts, the road edges, the four signal heads; PLANT4 places its cars.
void DrawCrossingPlant(Plant& p, platform::Machine& m);
// The four signal heads with the lamps of outputs 1..6.
void DrawSignalHeads(const Plant& p, platform::Machine& m);
// Car `car` at position `now`, taking away the one at `before`.
void DrawCar(platform::Machine& m, int car, int now, int before);
// PLANT4: the four cars one update on, then the collision test (the accident).
void UpdateCars(Plant& p, platform::Machine& m);

}  // namespace plants
