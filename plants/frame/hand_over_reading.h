#pragma once
// The first thing a simulator does: take over the trainer's program.
#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// Fills Steps 1..20, ProgramName and LoopSpeed from "RIKORO$$". A missing
// or short file is said so in the message box, and the trainer is started.
void ReadPlantHandOver(Plant& p, platform::Machine& m);

}  // namespace plants
