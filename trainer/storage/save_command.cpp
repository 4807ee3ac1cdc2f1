// F10: writes the program table to a new program file, its name spelled on
// the name keyboard. Saving never overwrites a saved program.
#include "common/program_files.h"
#include "common/sjis.h"
#include "trainer/shell/commands.h"
#include "trainer/storage/name_keyboard.h"
#include "trainer/storage/program_list.h"

namespace {

constexpr int kMaxSavedNames = 100;

void ShowSavedNames(const Trainer& t, platform::Machine& m) {
  static const std::string kIndent(5, ' ');
  m.TextWindow(14, 22);
  m.Locate(14, 1);
  m.Color(7);
  for (std::size_t k = 1; k < t.ProgramList.size() && !t.ProgramList[k].empty(); ++k) {
    m.Print(kIndent + t.ProgramList[k]);
    m.PrintZone();
  }
}

// Back to the main screen without saving when the directory is full.
[[noreturn]] void RefuseFullDirectory(platform::Machine& m) {
  static const std::string kFull = sjis::Sjis(u8"              これ以上、プログラムを保存できません！");
  m.TextWindow(23, 23);
  m.ClearText();
  m.Color(3);
  m.Print(kFull);
  m.WaitSeconds(5);
  throw platform::Restart{};
}

void DrawNameKeyboard(platform::Machine& m, const NameKeyTable& keys) {
  static const std::string kPrompt = sjis::Sjis(u8"プログラムの名前を８文字以内で");
  m.FillBox(0, 0, 640, 208, 1);
  m.FillBox(8, 16, 632, 192, 7);
  m.TextWindow(1, 13);
  for (int j = kNameKeys; j >= 1; --j) m.PrintAt(NameKeyRow(j), NameKeyColumn(j), 0, keys[static_cast<std::size_t>(j)]);
  m.PrintAt(NameKeyRow(1), NameKeyColumn(1), 13, keys[1]);
  m.PrintAt(6, 47, 0, kPrompt);
  m.Box(376, 96, 608, 144, 0);
}

}  // namespace

void SaveCommand(Trainer& t, platform::Machine& m) {
  static const std::string kCommand = sjis::Sjis(u8"＠保存");
  t.LastCommand = kCommand;
  m.Bell();
  t.NameAtFileCommand = t.ProgramName;

  PrepareProgramListScreen(t, m, 383);

  ShowSavedNames(t, m);
  if (t.ProgramList.size() > kMaxSavedNames && !t.ProgramList[kMaxSavedNames].empty()) RefuseFullDirectory(m);

  const NameKeyTable keys = BuildNameKeys();
  DrawNameKeyboard(m, keys);

  const std::optional<std::string> name = NameKeyboard(t, m, keys);
  if (name) {
    WriteProgramFile(m, ProgramFilePath(t, *name), t.Steps);
    t.ProgramName = *name;
  } else {
    m.Tone(500, 1);
  }

  m.TextWindow(1, 24);
  m.ClearText();
  m.FillBox(0, 0, 640, 383, 0);
}
