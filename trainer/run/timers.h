#pragma once
// Run timing by display retraces, the pacing pause, time and counter steps.
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// A second of a time step.
inline constexpr int kRetracesPerSecond = 57;

// Retraces paused before each step for a LoopSpeed figure (0 to 3).
int PacingRetraces(double loop_speed);
void StepPacing(Trainer& t, platform::Machine& m);
// The step kinds; each sets NextStep. ESC during a time step ends the run.
void TimeStep(Trainer& t, platform::Machine& m, const Step& step);
void CounterStep(Trainer& t, platform::Machine& m, const Step& step);
