// F10: writes the program table to a new program file, its name spelled on
// the name keyboard. Saving never overwrites a saved program.
#include "common/program_files.h"
#include "platform/text/sjis.h"
#include "trainer/shell/error_trap.h"
#include "trainer/storage/name_keyboard.h"
#include "trainer/storage/program_list.h"
#include "trainer/storage/storage_commands.h"

namespace {

// Filling entry 100 blocks further saves: with 99 names one more can be saved, with 100 none.
constexpr int kMaxSavedNames = 100;

// Rows 14 to 22 lie below the keyboard's rows 1 to 13, so the names stay readable while the pupil
// spells a new one. The list is filled from entry 1, so the first empty entry ends it.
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

// Must run before NameKeyboard, which repaints only keys the highlight touches. Key 1 is drawn in
// colour 13 because the selection starts there; the frame at y 96 to 144 surrounds row 8, where
// the name appears.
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

// A save that failed for want of room or of write access: the pupil must
// not believe the program saved.
[[noreturn]] void RefuseUnwritableDisk(platform::Machine& m, int code) {
  static const std::string kFull = sjis::Sjis(u8"  ディスクがいっぱいです！");
  static const std::string kProtected = sjis::Sjis(u8"  ディスクに書き込めません！");
  static const std::string kNotSaved = sjis::Sjis(u8"  保存できませんでした。何かキーを押す。");
  ShowDiskBox(m, code == platform::dos_error::kDiskFull ? kFull : kProtected, kNotSaved);
  throw platform::Restart{};
}

// Only these two codes get the disk message; SaveCommand passes other disk errors on, apart from a
// name already taken.
bool IsUnwritableDisk(int code) {
  return code == platform::dos_error::kDiskFull || code == platform::dos_error::kPermissionDenied;
}

}  // namespace

// The list is read first, so an unwritable disk or a full list ends the command before the pupil
// spells anything. ProgramName changes only after the file has been written.
void SaveCommand(Trainer& t, platform::Machine& m) {
  static const std::string kCommand = sjis::Sjis(u8"＠保存");
  t.LastCommand = kCommand;
  m.Bell();
  t.NameAtFileCommand = t.ProgramName;

  try {
    PrepareProgramListScreen(t, m, 383);
  } catch (const platform::DosError& e) {
    if (IsUnwritableDisk(e.code)) RefuseUnwritableDisk(m, e.code);
    throw;
  }

  ShowSavedNames(t, m);
  // The size test comes first so that entry 100 is indexed only when it exists.
  if (t.ProgramList.size() > kMaxSavedNames && !t.ProgramList[kMaxSavedNames].empty()) RefuseFullDirectory(m);

  const NameKeyTable keys = BuildNameKeys();
  DrawNameKeyboard(m, keys);

  // Runs inside NameKeyboard: false sends the pupil back to spell another name, while a throw
  // leaves the keyboard altogether.
  const std::optional<std::string> name = NameKeyboard(t, m, keys, [&](const std::string& chosen) {
    try {
      WriteProgramFile(m, ProgramFilePath(t, chosen), t.Steps);
      // Set only once the write has returned, so after a failed save the steps still differ from
      // the saved ones and count as unsaved work.
      t.SavedSteps = t.Steps;
      return true;
    } catch (const platform::DosError& e) {
      if (e.code == platform::dos_error::kFileExists) return false;
      if (IsUnwritableDisk(e.code)) RefuseUnwritableDisk(m, e.code);
      throw;
    }
  });
  if (name) {
    t.ProgramName = *name;
  } else {
    // Escape: ProgramName and SavedSteps stay as they were.
    m.Tone(500, 1);
  }

  // The keyboard left the text window at rows 1 to 13; it is widened first so that the saved names
  // below are cleared too.
  m.TextWindow(1, 24);
  m.ClearText();
  m.FillBox(0, 0, 640, 383, 0);
}
