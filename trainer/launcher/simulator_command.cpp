// SHIFT+F9: the plant list "F19"; choosing plant n is LaunchSimulator.
#include <string>

#include "platform/text/sjis.h"
#include "trainer/edit/choice_menu.h"
#include "trainer/launcher/launcher.h"
#include "trainer/shell/listing.h"
#include "trainer/shell/screen_helpers.h"

namespace {
constexpr int kKeyCellUnit = 17;  // columns 69-72 of row 25
}  // namespace

void SimulatorCommand(Trainer& t, platform::Machine& m) {
  static const std::string kLabel = sjis::Sjis(u8"＠ｼﾐｭﾚ");
  t.LastCommand = kLabel;
  m.Bell();
  ShowEntryListing(t, m);
  PaintKeyCell(m, kKeyCellUnit, 25, 4);
  const ChoiceAction launch{.line = {}, .after = LaunchSimulator};
  if (ChoiceMenu(t, m, "F19", 3, launch) == kCancelled) t.LastCommand += "ESC";
}
