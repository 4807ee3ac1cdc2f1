// F9: replaces the program table by a saved program picked on the grid.
#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "trainer/shell/screen_helpers.h"
#include "trainer/storage/program_list.h"
#include "trainer/storage/storage_commands.h"

void LoadCommand(Trainer& t, platform::Machine& m) {
  static const std::string kCommand = sjis::Sjis(u8"＠呼出");
  static const std::string kTitle = sjis::Sjis(u8"プログラムを呼び出します。→←↑↓で選んで下さい。");
  t.LastCommand = kCommand;
  m.Bell();
  t.NameAtFileCommand = t.ProgramName;

  PrepareProgramListScreen(t, m);

  m.FillBox(0, 0, 640, 16, 6);
  WriteLabelRow(t, m, 0, 0);
  m.PrintAt(1, 17, 0, kTitle);

  // The name changes only together with the steps: a file that cannot be
  // read leaves both as they were.
  std::string chosen;
  {
    KeepProgramName keep(t);
    if (!PickProgram(t, m)) return;
    chosen = t.ProgramName;
  }
  t.Steps = ReadProgramFile(m, ProgramFilePath(t, chosen));
  t.SavedSteps = t.Steps;
  t.ProgramName = chosen;
}
