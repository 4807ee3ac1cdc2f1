// Modify (F8), erase (F6), delete (SHIFT+F6) and insert (SHIFT+F7). The
// command frame has taken the start time, switched F1..F10 off and painted
// the key cell; afterwards it repaints the cell, lists and switches them on.
#include "trainer/edit/line_editing.h"

#include <string>

#include "platform/text/sjis.h"
#include "trainer/edit/choice_menu.h"
#include "trainer/edit/edit_commands.h"
#include "trainer/shell/listing.h"
#include "trainer/shell/screen_helpers.h"

void ModifyLine(Trainer& t, int n) { t.Steps[static_cast<std::size_t>(n)].clear(); }

void DeleteLine(Trainer& t, int n) {
  for (int i = n; i <= 20; ++i) t.Steps[static_cast<std::size_t>(i)] = t.Steps[static_cast<std::size_t>(i + 1)];
}

void InsertLine(Trainer& t, int n) {
  // The scratch copy is LoggedSteps, which holds the table as the last log
  // record saw it; the next record then lists every moved step.
  for (std::size_t i = 1; i <= 20; ++i) t.LoggedSteps[i] = t.Steps[i];
  t.Steps[static_cast<std::size_t>(n)].clear();
  for (int i = n + 1; i <= 20; ++i) t.Steps[static_cast<std::size_t>(i)] = t.LoggedSteps[static_cast<std::size_t>(i - 1)];
}

namespace {

// Cell units of row 25: F6 and SHIFT+F6 share unit 11, F7 13, F8 15.
void NumberedLineCommand(Trainer& t, platform::Machine& m, const std::string& name, int unit,
                         std::string_view tag, void (*line)(Trainer&, int)) {
  t.LastCommand = name;
  m.Bell();
  ShowEntryListing(t, m);
  PaintKeyCell(m, unit, 25, 4);
  ChoiceMenu(t, m, tag, 3, {.line = line, .after = {}});
}

}  // namespace

void ModifyCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("＠修正");
  NumberedLineCommand(t, m, name, 15, "F08", ModifyLine);
}

void DeleteLineCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("＠削除");
  NumberedLineCommand(t, m, name, 11, "F16", DeleteLine);
}

void InsertLineCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("＠挿入");
  NumberedLineCommand(t, m, name, 13, "F17", InsertLine);
}

void EraseCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("＠消去");
  static const std::string question = sjis::Sjis("  本当にこのプログラムを消去しますか ？ ");
  t.LastCommand = name;
  m.FillBox(152, 192, 488, 256, 1);
  m.TextWindow(1, 24);
  for (int row = 13; row <= 16; ++row) m.PrintAt(row, 20, 7, std::string(42, ' '));
  m.PrintAt(14, 21, 7, question);
  m.PrintAt(15, 21, 6, YesNoAnswers());
  m.Bell();
  if (AskYesNo(m) == 1) {
    for (std::size_t i = 1; i <= 20; ++i) t.Steps[i].clear();
    t.ProgramName.clear();
    m.Tone(4000, 1);
  } else {
    m.Tone(500, 1);
  }
}
