/*
 * Gives a plant its number and the matching hooks, then hands it to the shared frame, which runs
 * it on the machine.
 */
#include "plants/plant_table.h"

#include "plants/door/door_plant.h"
#include "plants/frame/plant.h"
#include "plants/frame/run_plant.h"
#include "plants/intersection/crossing_plant.h"
#include "plants/railway/railway_plant.h"
#include "plants/streetlight/streetlight_plant.h"

namespace plants {

PlantHooks HooksOf(int plant_number) {
  // The bounds rise, so 3 and 4 reach the crossing, 7 and above the street light.
  if (plant_number <= 2) return DoorHooks(plant_number);
  if (plant_number <= 4) return CrossingHooks(plant_number);
  if (plant_number <= 6) return RailwayHooks(plant_number);
  return StreetLightHooks(plant_number);
}

}  // namespace plants

void PlantMain(platform::Machine& m, int plant_number) {
  plants::Plant p;
  p.Number = plant_number;
  p.Hooks = plants::HooksOf(plant_number);
  plants::RunPlant(p, m);
}
