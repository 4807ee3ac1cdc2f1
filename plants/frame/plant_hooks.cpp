/*
 * Runs a plant's own routine at each point where the frame asks for one. Every wrapper passes its
 * entry of p.Hooks to Call, so the frame needs no null checks and a plant fills only the entries
 * it uses.
 */
#include "plants/frame/plant_hooks.h"

#include "plants/frame/plant.h"

namespace plants {

namespace {

void Call(PlantHooks::Hook hook, Plant& p, platform::Machine& m) {
  // Entries left out of a table stay null.
  if (hook != nullptr) hook(p, m);
}

}  // namespace

void DrawPlant(Plant& p, platform::Machine& m) { Call(p.Hooks.DrawPlant, p, m); }
void AfterPause(Plant& p, platform::Machine& m) { Call(p.Hooks.AfterPause, p, m); }
void AfterUnmark(Plant& p, platform::Machine& m) { Call(p.Hooks.AfterUnmark, p, m); }
void BeforeMark(Plant& p, platform::Machine& m) { Call(p.Hooks.BeforeMark, p, m); }
void AfterOutputFlag(Plant& p, platform::Machine& m) { Call(p.Hooks.AfterOutputFlag, p, m); }
void BeforePortWrite(Plant& p, platform::Machine& m) { Call(p.Hooks.BeforePortWrite, p, m); }
void WaitAfterDisplay(Plant& p, platform::Machine& m) { Call(p.Hooks.WaitAfterDisplay, p, m); }
void WaitAfterKeyPoll(Plant& p, platform::Machine& m) { Call(p.Hooks.WaitAfterKeyPoll, p, m); }

}  // namespace plants
