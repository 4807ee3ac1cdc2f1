// The start sequence of a run, also entered for every called program.
#include "platform/text/sjis.h"
#include "trainer/run/ports.h"
#include "trainer/run/run_engine.h"
#include "trainer/run/run_screen.h"
#include "trainer/shell/screen_helpers.h"

void ScanStepKinds(Trainer& t) {
  static const std::string kOutput = sjis::Sjis(u8"出力");
  static const std::string kDigital = sjis::Sjis(u8"入力 O");
  static const std::string kInput = sjis::Sjis(u8"入力");
  t.UsesOutputs = false;
  t.UsesDigitalInput = false;
  t.UsesAnalogInput = false;
  for (int i = 1; i <= 20; ++i) {
    const std::string& s = t.Steps[i];
    if (s.find(kOutput) != std::string::npos) t.UsesOutputs = true;
    if (s.find(kDigital) != std::string::npos) {
      t.UsesDigitalInput = true;
    } else if (s.find(kInput) != std::string::npos) {
      t.UsesAnalogInput = true;
    }
  }
}

void RunStart(Trainer& t, platform::Machine& m) {
  static const std::string kRunLabel = sjis::Sjis(u8"＠実行");
  t.CommandStartTime = m.TimeOfDay();
  t.LastCommand = kRunLabel;
  KeyTrapsOff(m, 1, 10);
  PaintKeyCell(m, 13, 25, 4);
  m.Bell();
  ArmAdKeys(t, m);
  m.TextWindow(1, 24);
  ScanStepKinds(t);
  ReadDigitalInput(t, m);
  DrawRunPanel(t, m);
  PaintBar24(m, 7, t.CurrentLine + 1, 7);
  ShowStartMessage(m);
  // The converter is read twice, half a second apart, before the run decides
  // between it and the cursor keys.
  t.AdMode = kAdProbing;
  ReadAnalogInput(t, m);
  ShowAnalogInput(t, m);
  platform::WaitRetraces(m, 30);
  ReadAnalogInput(t, m);
  ShowAnalogInput(t, m);
  DecideAnalogInput(t);
  m.WaitSeconds(1);  // a key ends it early and stays waiting
  ClearStartMessage(m);
  t.NextStep = 1;
  t.CurrentStep = 0;
}
