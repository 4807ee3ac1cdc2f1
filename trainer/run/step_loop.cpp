// One pass per step: the ESC poll, the pacing pause, the marks, the input
// samples and the step itself, found by its keyword.
#include <cmath>

#include "platform/text/sjis.h"
#include "common/step_text.h"
#include "trainer/run/ports.h"
#include "trainer/run/run_commands.h"
#include "trainer/run/run_engine.h"
#include "trainer/run/run_screen.h"
#include "trainer/run/timers.h"

namespace {

constexpr int kRunning = 4;
constexpr int kNormal = 7;
// The input wires flash in yellow.
constexpr int kFlash = 6;
// The blue in which DrawRunPanel draws the wires, so a flash ends with the panel as it was.
constexpr int kRest = 1;

void OutputStep(Trainer& t, platform::Machine& m, const Step& step) {
  t.OutputStepsRun += 1;
  const int n = step.output;
  if (n >= 1 && n <= 8 && step.on) {
    t.OutputState[n] = *step.on ? 1 : 0;
    if (*step.on) {
      DrawOutputLamp(t, m, n, 6, 6);
    } else {
      DrawOutputLamp(t, m, n, 1, 0);
    }
  }
  WriteOutputByte(t, m);  // also when nothing changed
  t.NextStep = t.CurrentStep + 1;
}

void DigitalInputStep(Trainer& t, platform::Machine& m, const Step& step) {
  const bool want_off = step.wants_off;
  const int target = StepNumber(step.target);
  FlashDigitalWire(m, kFlash);
  platform::WaitRetraces(m, 3);
  FlashDigitalWire(m, kRest);
  const bool jump = want_off ? t.DigitalInput == 0 : t.DigitalInput != 0;
  t.NextStep = jump ? target : t.CurrentStep + 1;
}

void AnalogInputStep(Trainer& t, platform::Machine& m, const Step& step) {
  ReadAnalogInput(t, m);
  ShowAnalogInput(t, m);
  FlashAnalogWire(t, m, kFlash);
  platform::WaitRetraces(m, 3);
  FlashAnalogWire(t, m, kRest);
  const int target = StepNumber(step.target);
  t.NextStep = AdStepJumps(step, t.AdVolts) ? target : t.CurrentStep + 1;
}

}  // namespace

int StepNumber(double value) {
  // Written as a negation so that a NaN also gives -1. The cap at 1000 keeps the rounded value
  // within int and is still past step 20, so it ends the run.
  if (!(value >= 0)) return -1;
  if (value > 1000) return 1000;
  return static_cast<int>(std::lround(value));
}

void ExecuteStep(Trainer& t, platform::Machine& m) {
  const Step step = ReadStep(t.Steps[t.CurrentStep]);
  switch (step.kind) {
    case StepKind::kOutput:
      OutputStep(t, m, step);
      break;
    case StepKind::kCounter:
      CounterStep(t, m, step);
      break;
    case StepKind::kTime:
      TimeStep(t, m, step);
      break;
    case StepKind::kDigitalInput:
      DigitalInputStep(t, m, step);
      break;
    case StepKind::kAnalogInput:
      AnalogInputStep(t, m, step);
      break;
    case StepKind::kJump:
      t.NextStep = StepNumber(step.target);
      break;
    case StepKind::kMyCommand:
      CallProgram(t, m);
      break;
    case StepKind::kEmpty:
    case StepKind::kUnrecognised:
      LeaveRun(t, m);
  }
}

// Drawing reads no port, so both inputs are read first: the ports see what
// they always saw, and the screen is drawn in one go.
void SampleInputs(Trainer& t, platform::Machine& m) {
  ReadAnalogInput(t, m);
  ReadDigitalInput(t, m);
  ShowAnalogInput(t, m);
  ShowDigitalInput(t, m);
}

void LeaveRun(Trainer& t, platform::Machine& m) {
  // Must come before the throw: RunProgram's handler for RunEnded only returns and puts nothing at
  // rest.
  EndRun(t, m);
  throw RunEnded{};
}

void StepLoop(Trainer& t, platform::Machine& m) {
  for (;;) {
    const std::string key = m.Inkey();  // other keys are taken and ignored
    if (!key.empty() && key[0] == platform::key::kEsc) {
      m.Tone(500, 1);
      LeaveRun(t, m);
    }
    StepPacing(t, m);
    MarkStep(m, t.CurrentStep, kNormal);
    t.CurrentStep = t.NextStep;
    // Past step 20, or a target that is no step number at all.
    if (t.CurrentStep > 20 || t.CurrentStep < 0) LeaveRun(t, m);
    SampleInputs(t, m);
    MarkStep(m, t.CurrentStep, kRunning);
    if (t.Steps[t.CurrentStep].empty()) {
      m.Tone(4000, 1);
      MarkStep(m, t.CurrentStep, kNormal);
      if (t.CalledActive) {
        ReturnFromCall(t, m);
        continue;
      }
      LeaveRun(t, m);
    }
    ExecuteStep(t, m);
  }
}
