// The step keys F1..F5: the chosen text goes to CurrentLine, the first empty
// line. The command frame has taken the start time and switched F1..F10
// off; afterwards it repaints the key cell, lists and switches them on.
#include <string>
#include <string_view>

#include "platform/text/sjis.h"
#include "trainer/edit/choice_menu.h"
#include "trainer/edit/edit_commands.h"
#include "trainer/shell/listing.h"
#include "trainer/shell/screen_helpers.h"

namespace {

void StepKeyCommand(Trainer& t, platform::Machine& m, const std::string& name, int unit, std::string_view tag) {
  t.LastCommand = name;
  m.Bell();
  ShowEntryListing(t, m);
  // The listing's fill reaches the top line of the key row, so the cell is painted after it.
  PaintKeyCell(m, unit, 25, 4);
  ChoiceMenu(t, m, tag, 7);
}

}  // namespace

void OutputStepCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("出力選択");
  StepKeyCommand(t, m, name, 0, "F01");
}

void TimeStepCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("時間選択");
  StepKeyCommand(t, m, name, 2, "F02");
}

void CounterStepCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("ｶｳﾝﾀ選択");
  StepKeyCommand(t, m, name, 4, "F03");
}

void JumpStepCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("飛べ選択");
  StepKeyCommand(t, m, name, 6, "F04");
}

void InputStepCommand(Trainer& t, platform::Machine& m) {
  static const std::string name = sjis::Sjis("入力選択");
  StepKeyCommand(t, m, name, 8, t.InputDevice == InputUnit::kDigital ? "F05B" : "F05A");
}
