#pragma once
// The screen every simulator shares: plant area, title bar, the program
// listing at columns 52-79 and the step mark behind it.
#include "plants/frame/plant.h"
#include "platform/machine/machine.h"

namespace plants {

// The graphics rectangle behind listing row r + 1 (step r - 1).
void MarkStepRow(platform::Machine& m, int r, int colour);
// A cleared screen with the plant area, the title bar and the title.
void DrawFrameScreen(const Plant& p, platform::Machine& m);
// The heading with the program name, and the 20 steps.
void ShowPlantListing(const Plant& p, platform::Machine& m);
// "プログラムスタート" behind step 1 for a second.
void ShowPlantStartMessage(platform::Machine& m);

}  // namespace plants
