#pragma once
#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// A simulator run with the caller's state (p.Number and p.Hooks set): reads the
// hand-over file into it, draws, runs the program; leaves by
// platform::StartProgramRequest ("rikoro"). PlantMain is this with a fresh state.
[[noreturn]] void RunPlant(Plant& p, platform::Machine& m);

}  // namespace plants
