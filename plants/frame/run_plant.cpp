#include "plants/frame/run_plant.h"

#include "plants/frame/hand_over_reading.h"
#include "plants/frame/pass_loop.h"
#include "plants/frame/plant_hooks.h"
#include "plants/frame/plant_screen.h"
#include "plants/frame/run_end.h"

namespace plants {

namespace {

// Every run starts on a screen drawn afresh (the door plant's restart too),
// with the start message.
void StartRun(Plant& p, platform::Machine& m) {
  DrawFrameScreen(p, m);
  DrawPlant(p, m);
  ShowPlantListing(p, m);
  ShowPlantStartMessage(m);
}

}  // namespace

void RunPlant(Plant& p, platform::Machine& m) {
  // Nothing of the trainer's key bindings belongs to a simulator.
  for (int n = 1; n <= platform::trap::kLast; ++n) m.ArmTrap(n, false);
  m.ShowCursor(false);
  ReadPlantHandOver(p, m);
  for (;;) {
    try {
      StartRun(p, m);
      RunPasses(p, m);
    } catch (const RestartRun&) {
      // The door plant starts its run again from the drawing.
    }
  }
}

}  // namespace plants
