// STOP: the quit question, from anywhere.
#include "platform/text/sjis.h"
#include "trainer/run/execution_log.h"
#include "trainer/run/run_commands.h"
#include "trainer/shell/quit_command.h"
#include "trainer/shell/screen_helpers.h"
#include "trainer/shell/titles.h"

namespace {

constexpr int kKeysDiscardedAtEnd = 20;

// The box and the text cover the same area: at 8 by 16 dots a cell, columns 20 to 61 of rows 13 to
// 16 are dots 152 to 488 by 192 to 256.
void QuitBox(platform::Machine& m) {
  static const std::string kBlank(42, ' ');
  static const std::string kQuestion = sjis::Sjis(u8"  本当にﾘｺﾛ君を終了していいのですか ？ ");
  m.FillBox(152, 192, 488, 256, 4);
  m.TextWindow(1, 24);
  for (int row = 13; row <= 16; ++row) m.PrintAt(row, 20, 7, kBlank);
  m.PrintAt(14, 21, 7, kQuestion);
  m.PrintAt(15, 21, 6, YesNoAnswers());
}

}  // namespace

void QuitCommand(Trainer& t, platform::Machine& m) {
  static const std::string kQuitLabel = sjis::Sjis(u8"ﾘｺﾛ君終了");
  // Nothing may start while the question is open, not even STOP or HELP.
  KeyTrapsOff(m, 1, 25);
  KeyTrapsOff(m, platform::trap::kStop, platform::trap::kHelp);
  PortsOff(t, m);
  m.Bell();
  // Taken before the question, so the log record starts when STOP was pressed, not when the answer
  // came.
  const std::string quit_time = m.TimeOfDay();
  QuitBox(m);

  if (AskYesNo(m) == 0) {
    m.Tone(500, 1);
    // QuietEnd is up just while EndRun works. It is lowered before the throw, since Restart leaves
    // the function there.
    t.QuietEnd = true;
    if (t.CalledActive) EndRun(t, m);
    t.QuietEnd = false;
    throw platform::Restart{};
  }

  m.Tone(4000, 1);
  t.CommandStartTime = quit_time;
  t.LastCommand = kQuitLabel;
  WriteLogRecord(t, m);
  ShowEndTitle(t, m);
  m.TextWindow(1, 25);
  // The count ends the drain even if keys keep arriving.
  for (int i = 0; i < kKeysDiscardedAtEnd; ++i) {
    if (m.Inkey().empty()) break;
  }
  m.ClearScreen();
  m.EndProgram(0);
}
