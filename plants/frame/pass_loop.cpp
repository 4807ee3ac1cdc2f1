/*
 * Runs the trainer's program, one step a pass. RunPasses takes NextStep as the current step, marks
 * its row, reads its text and hands it to the function for its kind, which must leave the
 * following step in NextStep. The hooks called in between let the plant move and sample its input,
 * so their order decides which reading a step sees. The loop has no exit of its own: ESC, an empty
 * step or a number out of range goes to EndSimulatorRun.
 */
#include "plants/frame/pass_loop.h"

#include <cmath>
#include <string>

#include "platform/text/number_text.h"
#include "platform/text/sjis.h"
#include "common/step_text.h"
#include "platform/machine/io_ports.h"
#include "plants/frame/pacing.h"
#include "plants/frame/plant_hooks.h"
#include "plants/frame/plant_profile.h"
#include "plants/frame/plant_screen.h"
#include "plants/frame/run_end.h"

namespace plants {

namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;

[[noreturn]] void StopOnEsc(Plant& p, platform::Machine& m) {
  m.PlantEvent("esc");
  m.Tone(500, 1);
  EndSimulatorRun(p, m);
}

void OutputStep(Plant& p, platform::Machine& m, const Step& step) {
  const int n = step.output;
  // An output number outside 1..8 names no output: no flag changes.
  if (n >= 1 && n <= 8 && step.on) {
    p.OutputState[n] = *step.on ? 1 : 0;
    AfterOutputFlag(p, m);
  }
  const PlantProfile& profile = ProfileOf(p.Number);
  // Checks the flags of all outputs beyond those the plant has, not just this step's, and does so
  // before the port is written.
  for (int i = profile.outputs_used + 1; i <= 8; ++i) {
    if (p.OutputState[i] == 1) Refuse(m, "output " + std::to_string(i), profile.output_refusal);
  }
  p.OutputByte = 0;
  // Output 1 is bit 0: with outputs 1 and 3 ON the byte is 1 + 4 = 5.
  for (int i = 1; i <= 8; ++i) p.OutputByte += p.OutputState[i] << (i - 1);
  // The plant's hook runs while the port still holds the old byte, although OutputState and
  // OutputByte are already new.
  BeforePortWrite(p, m);
  m.Out(platform::kPortOutputs, static_cast<std::uint8_t>(p.OutputByte));
  p.NextStep = p.CurrentStep + 1;
}

void CounterStep(Plant& p, platform::Machine& m, const Step& step) {
  const int row = p.CurrentStep + 2;
  double& count = p.StepCount[p.CurrentStep];
  count += 1;
  m.PrintAt(row, 77, 2, NumberText(count));
  const double n = step.count;
  // With n = 2 the first and second visits jump to the target; the third makes count 3 = n + 1,
  // clears the display and goes on. Resetting count lets the step count afresh when the program
  // comes back to it.
  if (count != n + 1) {
    p.NextStep = static_cast<int>(step.target);
  } else {
    m.PrintAt(row, 77, 2, "    ");
    p.NextStep = p.CurrentStep + 1;
    count = 0;
  }
}

// The remaining time, at most 7 columns so that it ends at column 80:
// tenths below 10 seconds, whole seconds above, never shown as 0 while
// the wait lasts.
std::string RemainingText(double seconds) {
  static const std::string kSeconds = sjis::Sjis(u8"秒");
  // Rounds up: 12.3 shows as 13 and 0.04 as 0.1. The small subtraction keeps a floating-point
  // excess over an exact value from adding a whole unit.
  const double shown = seconds < 10 ? std::ceil(seconds * 10 - 1e-6) / 10 : std::ceil(seconds - 1e-6);
  std::string text = NumberText(shown) + kSeconds;
  // Padding to a fixed width lets a shorter text overwrite what is left of a longer one.
  text.resize(7, ' ');
  return text;
}

void TimeStep(Plant& p, platform::Machine& m, const Step& step) {
  const int row = p.CurrentStep + 2;
  const double t = step.seconds;
  const double start = m.SecondsSinceMidnight();
  // Seconds since the start, across midnight.
  auto elapsed = [&] {
    double e = m.SecondsSinceMidnight() - start;
    // A wait begun at 86399 and read at second 1 after midnight gives -86398, which becomes 2.
    if (e < 0) e += kSecondsPerDay;
    return e;
  };
  // A time of 0 or less skips the loop. Elapsed time is read from the clock on each round, so slow
  // drawing does not lengthen the wait by adding up.
  for (double e = elapsed(); e < t; e = elapsed()) {
    m.Locate(row, 74);
    m.Color(6);
    m.PrintLine(RemainingText(t - e));
    WaitAfterDisplay(p, m);
    // ESC is polled here too, as RunPasses does not get to its own poll until the wait is over.
    if (platform::EscWaiting(m)) StopOnEsc(p, m);
    WaitAfterKeyPoll(p, m);
    platform::WaitRetraces(m, kWaitRepeatRetraces);
  }
  p.NextStep = p.CurrentStep + 1;
  // Seven blanks clear the display up to column 80 without wrapping.
  m.PrintAt(row, 74, 6, std::string(7, ' '));
}

void InputStep(Plant& p, platform::Machine& m, const Step& step) {
  const PlantProfile& profile = ProfileOf(p.Number);
  if (!profile.input_refusal.empty()) Refuse(m, "input", profile.input_refusal);
  const int wanted = step.wants_off ? 0 : 1;
  const int target = static_cast<int>(step.target);
  p.NextStep = p.MatInput == wanted ? target : p.CurrentStep + 1;
}

// The plant's reading (sampled before the step) against the threshold, as
// the trainer compares it: "以上" jumps above it, "未満" at or below it.
void AnalogInputStep(Plant& p, platform::Machine& m, const Step& step) {
  const PlantProfile& profile = ProfileOf(p.Number);
  if (!profile.ad_input_refusal.empty()) Refuse(m, "ad", profile.ad_input_refusal);
  p.NextStep = AdStepJumps(step, p.AdVolts) ? static_cast<int>(step.target) : p.CurrentStep + 1;
}

}  // namespace

void RunPasses(Plant& p, platform::Machine& m) {
  p.CurrentStep = 0;
  p.NextStep = 1;
  for (;;) {
    if (platform::EscWaiting(m)) StopOnEsc(p, m);
    platform::WaitRetraces(m, kPassPauseRetraces);
    AfterPause(p, m);
    // Must come before CurrentStep changes, since it takes the mark off the row of the step just
    // finished.
    MarkStepRow(m, p.CurrentStep + 1, 7);
    AfterUnmark(p, m);
    p.CurrentStep = p.NextStep;
    // Step numbers outside 0..20 have no text: the run ends before reading one.
    if (p.CurrentStep > 20 || p.CurrentStep < 0) EndSimulatorRun(p, m);
    m.PlantEvent("step " + std::to_string(p.CurrentStep));
    BeforeMark(p, m);
    MarkStepRow(m, p.CurrentStep + 1, 4);
    const std::string& text = p.Steps[p.CurrentStep];
    if (text.empty()) {
      m.Tone(4000, 1);
      MarkStepRow(m, p.CurrentStep + 1, 7);
      EndSimulatorRun(p, m);
    }
    const PlantProfile& profile = ProfileOf(p.Number);
    const Step step = ReadStep(text);
    switch (step.kind) {
      case StepKind::kMyCommand: Refuse(m, "my", profile.my_command_refusal);
      case StepKind::kOutput: OutputStep(p, m, step); break;
      case StepKind::kCounter: CounterStep(p, m, step); break;
      case StepKind::kTime: TimeStep(p, m, step); break;
      case StepKind::kDigitalInput: InputStep(p, m, step); break;
      case StepKind::kAnalogInput: AnalogInputStep(p, m, step); break;
      case StepKind::kJump: p.NextStep = static_cast<int>(step.target); break;
      case StepKind::kEmpty:
      case StepKind::kUnrecognised: EndSimulatorRun(p, m);
    }
  }
}

}  // namespace plants
