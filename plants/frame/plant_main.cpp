// Placeholder until the simulators are built: goes straight back to the trainer.
#include "plants/frame/plant_main.h"

void PlantMain(platform::Machine& m, int) { m.StartProgram("rikoro"); }
