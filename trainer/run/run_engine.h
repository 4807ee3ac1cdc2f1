#pragma once
// The run engine's own routines. Its entry points for the rest of the
// trainer (RunProgram, EndRun, PortsOff) are declared in trainer/run/run_commands.h.
#include <string_view>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// Leaves the run for the caller of RunProgram; caught by RunProgram only.
struct RunEnded {};

// The start sequence of a run and of every called program (RunProgram has
// already checked that the command is enabled).
void RunStart(Trainer& t, platform::Machine& m);
// UsesOutputs, UsesDigitalInput and UsesAnalogInput from Steps[1..20].
void ScanStepKinds(Trainer& t);
// One pass after another until the run ends (by RunEnded).
[[noreturn]] void StepLoop(Trainer& t, platform::Machine& m);
// Executes Steps[CurrentStep] (not empty) and sets NextStep.
void ExecuteStep(Trainer& t, platform::Machine& m);
void CallProgram(Trainer& t, platform::Machine& m);
void ReturnFromCall(Trainer& t, platform::Machine& m);
// EndRun, then back to the caller of RunProgram.
[[noreturn]] void LeaveRun(Trainer& t, platform::Machine& m);
// The inputs read, then shown: at every pass and every second of a time step.
void SampleInputs(Trainer& t, platform::Machine& m);
// A step number read from a number field; anything below 0 is -1.
int StepNumber(double value);
