#pragma once
// The hook points where a plant's updates run inside the frame's pass loop.
#include "plants/frame/plant.h"
#include "platform/machine.h"

namespace plants {

void DrawPlant(Plant& p, platform::Machine& m);
void AfterPause(Plant& p, platform::Machine& m);
void AfterUnmark(Plant& p, platform::Machine& m);
void BeforeMark(Plant& p, platform::Machine& m);
void AfterOutputFlag(Plant& p, platform::Machine& m);
void BeforePortWrite(Plant& p, platform::Machine& m);
void WaitAfterDisplay(Plant& p, platform::Machine& m);
void WaitAfterKeyPoll(Plant& p, platform::Machine& m);

}  // namespace plants
