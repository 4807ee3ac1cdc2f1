#include "plants/railway/railway_plant.h"

namespace plants {

PlantHooks RailwayHooks(int /*plant_number*/) {
  // Both levels update alike; the timetable and the car follow the number.
  PlantHooks h;
  h.DrawPlant = DrawRailwayPlant;
  h.AfterPause = UpdateRailway;
  h.BeforePortWrite = [](Plant& p, platform::Machine& m) { DrawWarning(p, m); };
  h.WaitAfterKeyPoll = UpdateRailway;
  return h;
}

}  // namespace plants
