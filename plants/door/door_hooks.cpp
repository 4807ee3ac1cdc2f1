/*
 * Builds the hook table that ties the door routines to the pass loop; plant 2 also moves its
 * people, after the mat and door are updated in each wait repetition.
 */
#include "plants/door/door_plant.h"

namespace plants {

PlantHooks DoorHooks(int plant_number) {
  PlantHooks h;
  h.DrawPlant = DrawDoorPlant;
  h.AfterPause = UpdateDoor;
  h.BeforeMark = SampleMat;
  h.AfterOutputFlag = UpdateDoor;
  if (plant_number == 2) {
    h.AfterUnmark = UpdatePeopleOnScreen;
    h.WaitAfterDisplay = [](Plant& p, platform::Machine& m) {
      SampleMat(p, m);
      UpdateDoor(p, m);
      UpdatePeopleOnScreen(p, m);
    };
  } else {
    h.WaitAfterDisplay = [](Plant& p, platform::Machine& m) {
      SampleMat(p, m);
      UpdateDoor(p, m);
    };
  }
  return h;
}

}  // namespace plants
