// SHIFT+F9: the plant list "F19"; choosing plant n is LaunchSimulator.
#include <string>

#include "common/sjis.h"
#include "trainer/edit/choice_menu.h"
#include "trainer/shell/commands.h"
#include "trainer/shell/listing.h"
#include "trainer/shell/screen_helpers.h"

namespace {
constexpr int kCancelled = 100;
constexpr int kKeyCellUnit = 17;  // columns 69-72 of row 25
}  // namespace

void SimulatorCommand(Trainer& t, platform::Machine& m) {
  static const std::string kLabel = sjis::Sjis(u8"＠ｼﾐｭﾚ");
  t.LastCommand = kLabel;
  m.Bell();
  ShowEntryListing(t, m);
  PaintKeyCell(m, kKeyCellUnit, 25, 4);
  if (ChoiceMenu(t, m, "F19", 3) == kCancelled) t.LastCommand += "ESC";
}
