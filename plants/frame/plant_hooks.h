#pragma once
// The hook points where a plant's updates run inside the frame's pass loop.
// Each plant fills a table with its own routines (see plants/plant_table.h);
// the frame calls through it and knows no plant. An empty hook does nothing.
#include "platform/machine/machine.h"

namespace plants {

struct Plant;

struct PlantHooks {
  using Hook = void (*)(Plant&, platform::Machine&);
  Hook DrawPlant = nullptr;         // the plant's picture at the start of a run
  Hook AfterPause = nullptr;        // after each pass's pause
  Hook AfterUnmark = nullptr;       // after the old step's mark is taken away
  Hook BeforeMark = nullptr;        // before the new step is marked
  Hook AfterOutputFlag = nullptr;   // after an output step changed a flag
  Hook BeforePortWrite = nullptr;   // before an output step writes port 40h
  Hook WaitAfterDisplay = nullptr;  // in a time step's wait, after the time shown
  Hook WaitAfterKeyPoll = nullptr;  // in a time step's wait, after its key poll
};

void DrawPlant(Plant& p, platform::Machine& m);
void AfterPause(Plant& p, platform::Machine& m);
void AfterUnmark(Plant& p, platform::Machine& m);
void BeforeMark(Plant& p, platform::Machine& m);
void AfterOutputFlag(Plant& p, platform::Machine& m);
void BeforePortWrite(Plant& p, platform::Machine& m);
void WaitAfterDisplay(Plant& p, platform::Machine& m);
void WaitAfterKeyPoll(Plant& p, platform::Machine& m);

}  // namespace plants
