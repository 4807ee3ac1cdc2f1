// F7: run the program table against the ports.
#include "trainer/run/ports.h"
#include "trainer/run/run_commands.h"
#include "trainer/run/run_engine.h"

namespace {

// A run abandoned by STOP, HELP, the error trap or the end of the kit
// leaves the run state as EndRun leaves it: the top program in Steps.
void ClearAbandonedRun(Trainer& t) {
  if (t.CalledActive) {
    for (int i = 1; i <= 20; ++i) t.Steps[i] = t.CallerSteps[i];
  }
  t.CalledActive = false;
  t.OutputStepsRun = 0;
  t.KeepOutputPanel = false;
}

}  // namespace

void RunProgram(Trainer& t, platform::Machine& m) {
  if (t.FunctionDisabled[7] == 1) return;
  try {
    RunStart(t, m);
    StepLoop(t, m);
  } catch (const RunEnded&) {
    return;
  } catch (...) {
    ClearAbandonedRun(t);
    DisarmAdKeys(m);
    throw;
  }
}
