// The end sequence of a run. Also used by QuitCommand (STOP answered no)
// with QuietEnd set, where it only puts the caller's steps back and rests
// the ports; it returns to whoever called it.
#include "trainer/run/ports.h"
#include "trainer/run/run_commands.h"
#include "trainer/run/run_engine.h"
#include "trainer/run/run_screen.h"
#include "trainer/shell/listing.h"
#include "trainer/shell/screen_helpers.h"

namespace {

// The listing's last row is that of step 21; a run that left for a step
// number further out ends there.
int ShownStep(int step) { return step < 0 || step > 21 ? 21 : step; }

}  // namespace

void EndRun(Trainer& t, platform::Machine& m) {
  const bool quiet = t.QuietEnd;
  if (!quiet) {
    ShowEndMessage(m, ShownStep(t.CurrentStep));
    platform::WaitRetraces(m, 30);
  }
  if (t.CalledActive) {
    for (int i = 1; i <= 20; ++i) t.Steps[i] = t.CallerSteps[i];
    RedrawStepRows(t, m);
  }
  PortsOff(t, m);
  for (int i = 1; i <= 8; ++i) t.OutputState[i] = 0;
  // Counters of steps 16 to 20 keep their counts until the next restart.
  for (int i = 1; i <= 15; ++i) t.StepCount[i] = 0;
  if (!quiet) {
    NormalHeading(t, m);
    ShowListing(t, m, 0);
    PaintKeyCell(m, 13, 25, 6);
    KeyTrapsOn(m, 1, 10);
  }
  t.CalledActive = false;
  t.OutputStepsRun = 0;
  t.KeepOutputPanel = false;
  m.Color(0);
  m.WaitSeconds(1);
  DisarmAdKeys(m);
}
