/*
 * Fills the crossing's hook table; plant 4 also moves its cars, after each pass's pause and during
 * time waits.
 */
#include "plants/intersection/crossing_plant.h"

namespace plants {

PlantHooks CrossingHooks(int plant_number) {
  PlantHooks h;
  h.DrawPlant = DrawCrossingPlant;
  h.BeforePortWrite = [](Plant& p, platform::Machine& m) { DrawSignalHeads(p, m); };
  if (plant_number == 4) {
    h.AfterPause = UpdateCars;
    h.WaitAfterKeyPoll = UpdateCars;
  }
  return h;
}

}  // namespace plants
