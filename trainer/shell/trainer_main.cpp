// The trainer's start-up: a first start, or a return from a simulator.
#include "trainer/shell/trainer_main.h"

#include <string>

#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "common/step_text.h"
#include "trainer/run/execution_log.h"
#include "trainer/shell/error_trap.h"
#include "trainer/shell/hand_over_fields.h"
#include "trainer/shell/screen_helpers.h"
#include "trainer/shell/screen_restart.h"
#include "trainer/shell/start_options.h"
#include "trainer/shell/titles.h"
#include "trainer/shell/trainer.h"

namespace {

// Where data will be written; with a data directory, wait until the disk is in.
void ShowDataPrompt(Trainer& t, platform::Machine& m) {
  if (t.DataDir.empty()) {
    m.Color(7);
    m.Print(sjis::Sjis(u8"システムディスクにデータを書き込みます。"));
    return;
  }
  m.Color(7);
  m.Print(sjis::Sjis(u8"データディスクとして、"));
  m.Color(6);
  m.Print(t.DataDir);
  m.Color(7);
  m.PrintLine(sjis::Sjis(u8" ドライブを使用します。"));
  m.Color(3);
  m.PrintLine(" " + t.DataDir + sjis::Sjis(u8" ドライブにデータディスクをセットして、何かキーを押してください。"));
  m.WaitKey();
}

void FirstStart(Trainer& t, platform::Machine& m) {
  t.CommandLine = m.CommandTail();
  ShowDataPrompt(t, m);
  m.ShowCursor(false);
  t.LoopSpeed = 0;
  CalibrateLoop(m, t.LoopSpeed);
  ShowStartTitle(t, m);
  t.CommandStartTime = m.TimeOfDay();
  t.LogSequence = 0;
  t.CurrentLine = 1;
  t.LastCommand = sjis::Sjis(u8"ﾘｺﾛ君ｽﾀｰﾄ");
  t.StepCount.fill(0);
  t.Steps = DefaultProgram();
  t.SavedSteps = t.Steps;
}

// Back from a simulator, the steps count as saved when they are the saved
// program of their name (or, without a name, the default program).
void RecallSavedSteps(Trainer& t, platform::Machine& m) {
  if (t.ProgramName.empty()) {
    t.SavedSteps = DefaultProgram();
    return;
  }
  t.SavedSteps = {};  // no saved program to compare with: the steps are unsaved work
  if (!IsPlainProgramName(t.ProgramName)) return;
  try {
    t.SavedSteps = ReadProgramFile(m, t.DataDir + t.ProgramName);
  } catch (const platform::DosError&) {
  }
}

// Takes the program and the status fields back from the hand-over file and
// deletes it. A file that cannot be read whole is no hand-over: it is
// deleted, the pupil is told in one line, and the start is a first start.
bool TakeHandOver(Trainer& t, platform::Machine& m) {
  HandOver h;
  try {
    h = ReadHandOver(m, kHandOverFile);
  } catch (const platform::DosError&) {
    try {
      m.Kill(kHandOverFile);
    } catch (const platform::DosError&) {
      // Left in place, it is reported again at the next start.
    }
    m.Color(7);
    m.PrintLine(sjis::Sjis(u8"引き継ぎファイル RIKORO$$ がこわれていたので、はじめから起動します。"));
    return false;
  }
  RestoreFromHandOver(t, h);
  m.Kill(kHandOverFile);
  return true;
}

}  // namespace

void TrainerMain(platform::Machine& m) {
  Trainer t;
  // The port numbers are named where they are used; the machine has the one
  // 640 x 400 graphics screen.
  t.DataDir = DataDirFrom(m.Environ("rkdata"), m.Environ("RKDATA"));
  t.InputDevice = InputUnit::kDigital;
  t.ProgramName.clear();
  t.LogSwitch = "LOG=OFF";
  t.FunctionDisabled.fill(0);

  const bool returning = m.Exists(kHandOverFile) && TakeHandOver(t, m);
  if (returning) RecallSavedSteps(t, m);
  else FirstStart(t, m);

  if (!t.CommandLine.empty() && ApplyOptions(t, t.CommandLine)) {
    ShowOptionHelp(t, m);
    m.EndProgram(0);
  }

  // The error trap is not armed yet; a label file without its label still
  // gets its own message and a clean end.
  try {
    StartLog(t, m);
  } catch (const platform::DosError& e) {
    if (e.code != platform::dos_error::kInputPastEnd) throw;
    EndAtFileEnd(t, m);
  }
  ScreenRestart(t, m);
}
