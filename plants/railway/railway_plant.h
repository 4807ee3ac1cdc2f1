#pragma once
// The railway crossing of PLANT5 and PLANT6 on the screen.
#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// The crossing's routines at the frame's hook points: PLANT5 (trains from
// the left) or PLANT6 (trains from both sides by a timetable, and a car).
PlantHooks RailwayHooks(int plant_number);

// The texts, track, road, posts and plates; the barrier up, no train yet.
void DrawRailwayPlant(Plant& p, platform::Machine& m);
// The lamps of outputs 1 and 2 on both posts, and the bell of output 3.
void DrawWarning(const Plant& p, platform::Machine& m);
// Both arms at position `now`, taking away those at `before`.
void DrawBarrier(platform::Machine& m, int now, int before);
// The train at its place, taking away the one a pixel behind.
void DrawTrain(const Plant& p, platform::Machine& m, int before);
// PLANT6's car at its top edge `now`, taking away the one at `before`.
void DrawRoadCar(platform::Machine& m, int now, int before);
// The detector plates and the input's text.
void ShowDetector(const Plant& p, platform::Machine& m);
// One update: barrier, train, car, detector; an accident ends the run.
void UpdateRailway(Plant& p, platform::Machine& m);

}  // namespace plants
