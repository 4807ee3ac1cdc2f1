#pragma once
// The step interpreter of the simulators: one step per pass.
#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// From CurrentStep 0 / NextStep 1 until the run ends (never returns).
[[noreturn]] void RunPasses(Plant& p, platform::Machine& m);

}  // namespace plants
