// SHIFT+F1: puts a my-command step naming a saved program at CurrentLine.
#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "trainer/shell/screen_helpers.h"
#include "trainer/storage/program_list.h"
#include "trainer/storage/storage_commands.h"

void MyCommandEntry(Trainer& t, platform::Machine& m) {
  static const std::string kCommand = sjis::Sjis(u8"マイ命令選択");
  static const std::string kTitle =
      sjis::Sjis(u8"どのプログラムをマイ命令で使いますか？　→←↑↓で選んで下さい。");
  static const std::string kStep = sjis::Sjis(u8"マイ命令  ");
  t.LastCommand = kCommand;
  m.Bell();

  PrepareProgramListScreen(t, m);

  m.Box(0, 0, 639, 16, 5);
  WriteLabelRow(t, m, 10, 1);
  m.PrintAt(1, 5, 6, kTitle);

  KeepProgramName keep(t);
  t.ProgramName.clear();
  if (!PickProgram(t, m) || t.ProgramName.empty()) return;
  // The step is run by name later: a name that could never be opened is refused now.
  if (!IsPlainProgramName(t.ProgramName)) throw platform::DosError{platform::dos_error::kBadFileName};
  if (t.CurrentLine >= 1 && t.CurrentLine <= 20) t.Steps[static_cast<std::size_t>(t.CurrentLine)] = kStep + t.ProgramName;
}
