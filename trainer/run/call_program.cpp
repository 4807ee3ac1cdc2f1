// My-command steps: one called program runs in place of its caller.
//
// Steps holds the called program only while CalledActive is set, and the two
// change together with no machine call between them, so that every way out
// of a run (EndRun, the STOP dialog, HELP, the error trap) finds the
// caller's steps in CallerSteps exactly when it has to put them back.
#include <string>
#include <string_view>

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "common/step_text.h"
#include "platform/machine/control.h"
#include "trainer/run/run_commands.h"
#include "trainer/run/run_engine.h"
#include "trainer/run/run_screen.h"
#include "trainer/shell/screen_helpers.h"

namespace {

// A call that cannot be made ends the run with the reason shown. The
// outputs go off first: nothing a program drives runs while a pupil reads.
[[noreturn]] void RefuseCall(Trainer& t, platform::Machine& m, std::u8string_view reason) {
  PortsOff(t, m);
  ShowRefusal(m, sjis::Sjis(reason));
  LeaveRun(t, m);
}

std::string CalledName(const Trainer& t, int step) { return MyCommandName(t.Steps[step]); }

}  // namespace

void CallProgram(Trainer& t, platform::Machine& m) {
  if (t.CalledActive) RefuseCall(t, m, u8"  マイ命令の中でマイ命令は使えません！");
  const std::string name = CalledName(t, t.CurrentStep);
  // An empty name reads no file: the steps of the previous call stay.
  if (!name.empty()) {
    if (!IsPlainProgramName(name)) RefuseCall(t, m, u8"  マイ命令の名前が正しくありません！");
    StepTexts read{};
    try {
      read = ReadProgramFile(m, t.DataDir + name);
    } catch (const platform::DosError& e) {
      // A missing disk keeps the trainer's own disk box (the error trap).
      if (e.code == platform::dos_error::kDiskNotReady) {
        PortsOff(t, m);
        throw;
      }
      if (e.code == platform::dos_error::kFileNotFound) {
        RefuseCall(t, m, u8"  マイ命令のプログラムがありません！");
      }
      RefuseCall(t, m, u8"  マイ命令のプログラムが読めません！");
    }
    for (int i = 1; i <= 20; ++i) t.CalledSteps[i] = read[i];
  }
  if (t.OutputStepsRun > 0) t.KeepOutputPanel = true;
  t.ReturnStep = t.CurrentStep;
  t.CalledActive = true;
  for (int i = 1; i <= 20; ++i) {
    t.CallerSteps[i] = t.Steps[i];
    t.Steps[i] = t.CalledSteps[i];
  }
  CalledHeading(t, m, name);
  RedrawStepRows(t, m);
  PaintBar24(m, 7, t.CurrentStep + 1, 7);
  RunStart(t, m);
}

void ReturnFromCall(Trainer& t, platform::Machine& m) {
  for (int i = 1; i <= 20; ++i) t.Steps[i] = t.CallerSteps[i];
  t.CalledActive = false;
  ReturnHeading(t, m, CalledName(t, t.ReturnStep));
  RedrawStepRows(t, m);
  ScanStepKinds(t);
  DrawRunPanel(t, m);
  t.CurrentStep = t.ReturnStep;
  t.NextStep = t.ReturnStep + 1;
  PaintBar24(m, 7, t.CurrentStep + 1, 7);
}
