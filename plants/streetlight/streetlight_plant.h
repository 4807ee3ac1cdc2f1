#pragma once
// The street light of PLANT7 and PLANT8 on the screen.
#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// The street light's routines at the frame's hook points: PLANT7 (one
// lamp) or PLANT8 (two lamps, clouds).
PlantHooks StreetLightHooks(int plant_number);

// The texts, the street, the sky of the day's start, the lamps dark.
void DrawStreetLightPlant(Plant& p, platform::Machine& m);
// The lamps of outputs 1 (and 2), with their light on the street.
void DrawStreetLamps(Plant& p, platform::Machine& m);
// One update of the day: the reading, the sky, the cloud.
void UpdateLight(Plant& p, platform::Machine& m);
// The reading the next A/D step compares.
void SampleLight(Plant& p, platform::Machine& m);

}  // namespace plants
