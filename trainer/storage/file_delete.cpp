// SHIFT+F10: removes a saved program picked on the grid, after a yes.
#include "platform/text/sjis.h"
#include "trainer/shell/screen_helpers.h"
#include "trainer/storage/program_list.h"
#include "trainer/storage/storage_commands.h"

namespace {

// The question starts at column 21 of a row blanked over columns 20 to 61, so 40 bytes end at
// column 60 and leave one blank column on each side.
constexpr std::size_t kQuestionBytes = 40;

// The first 40 bytes, never half of a double-byte character.
std::string CutQuestion(const std::string& text) { return std::string(sjis::CutAt(text, kQuestionBytes)); }

}  // namespace

void FileDeleteCommand(Trainer& t, platform::Machine& m) {
  static const std::string kCommand = sjis::Sjis(u8"＠ﾌｧｲﾙ削除");
  static const std::string kTitle = sjis::Sjis(u8"どのプログラムを削除しますか？　→←↑↓で選んで下さい。");
  static const std::string kAsk = sjis::Sjis(u8" 本当に ");
  static const std::string kAskEnd = sjis::Sjis(u8" を削除していいですか？                   ");
  t.LastCommand = kCommand;
  m.Bell();

  PrepareProgramListScreen(t, m);

  m.FillBox(0, 0, 640, 16, 3);
  WriteLabelRow(t, m, 10, 1);
  m.PrintAt(1, 17, 0, kTitle);

  // PickProgram hands its choice over in ProgramName, so the guard must exist before the call; it
  // puts the pupil's own program name back on return or throw.
  KeepProgramName keep(t);
  if (!PickProgram(t, m) || t.ProgramName.empty()) return;
  const std::string chosen = t.ProgramName;
  // Built before the question is drawn: a name that is not a plain file name throws here, and
  // nothing is asked or deleted.
  const std::string path = ProgramFilePath(t, chosen);

  m.FillBox(152, 192, 488, 256, 1);
  m.TextWindow(1, 24);
  for (int row = 13; row <= 16; ++row) m.PrintAt(row, 20, 7, std::string(42, ' '));
  m.PrintAt(14, 21, 7, CutQuestion(kAsk + chosen + kAskEnd));
  m.PrintAt(15, 21, 6, YesNoAnswers());

  if (AskYesNo(m) == 1) {
    // The high tone comes after Kill, so a deletion that throws never sounds like a success.
    m.Kill(path);
    m.Tone(4000, 1);
  } else {
    m.Tone(500, 1);
  }
}
