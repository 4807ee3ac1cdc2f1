/*
 * Counts time in display retraces, both for the pause before a step and for the seconds of a time
 * step. The step functions start from CurrentStep and hand control on through NextStep; StepCount
 * carries a counter's passes from one visit to the next.
 */
#include "trainer/run/timers.h"

#include "platform/text/number_text.h"
#include "platform/text/sjis.h"
#include "common/step_text.h"
#include "trainer/run/ports.h"
#include "trainer/run/run_engine.h"
#include "trainer/run/run_screen.h"

namespace {

constexpr int kTimeColour = 5;
constexpr int kCountColour = 2;

}  // namespace

int PacingRetraces(double loop_speed) {
  // The classes of the calibration figure (CalibrateLoop gives a fast machine about 650).
  if (loop_speed < 400) return 0;
  if (loop_speed < 500) return 1;
  if (loop_speed < 600) return 2;
  return 3;
}

void StepPacing(Trainer& t, platform::Machine& m) {
  const int n = PacingRetraces(t.LoopSpeed);
  if (n > 0) platform::WaitRetraces(m, n);
}

void TimeStep(Trainer& t, platform::Machine& m, const Step& step) {
  static const std::string kSeconds = sjis::Sjis(u8"秒");
  const int k = t.CurrentStep;
  const double seconds = step.seconds;
  // A step of 2 seconds shows 2, then 1; one of 0 seconds skips the loop and goes straight on.
  for (double s = 1; s <= seconds; s += 1) {
    ShowProgress(m, k, kTimeColour, NumberText(seconds - s + 1) + kSeconds);
    SampleInputs(t, m);
    if (platform::EscWaiting(m)) {
      m.Tone(500, 1);
      LeaveRun(t, m);
    }
    platform::WaitRetraces(m, kRetracesPerSecond);
  }
  t.NextStep = k + 1;
  ClearProgress(m, k);
}

void CounterStep(Trainer& t, platform::Machine& m, const Step& step) {
  static const std::string kTimes = sjis::Sjis(u8"回");
  const int k = t.CurrentStep;
  const double count = step.count;
  const int target = StepNumber(step.target);
  t.StepCount[k] += 1;
  ShowProgress(m, k, kCountColour, NumberText(t.StepCount[k]) + kTimes);
  // With a count of 2, passes 1 and 2 jump to the target. The third makes StepCount 3, goes on,
  // and sets it to 0 so that a later visit counts afresh.
  if (t.StepCount[k] != count + 1) {
    t.NextStep = target;
  } else {
    ClearProgress(m, k);
    t.NextStep = k + 1;
    t.StepCount[k] = 0;
  }
}
