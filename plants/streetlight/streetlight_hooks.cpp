#include "plants/streetlight/streetlight_plant.h"

namespace plants {

PlantHooks StreetLightHooks(int /*plant_number*/) {
  // Both levels update alike; the clouds and the second lamp follow the number.
  PlantHooks h;
  h.DrawPlant = DrawStreetLightPlant;
  h.AfterPause = UpdateLight;
  h.BeforeMark = SampleLight;
  h.BeforePortWrite = DrawStreetLamps;
  h.WaitAfterKeyPoll = UpdateLight;
  return h;
}

}  // namespace plants
