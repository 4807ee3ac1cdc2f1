// The main screen's program listing and its editing look.
#include "trainer/shell/listing.h"

#include <string>

#include "platform/text/number_text.h"
#include "platform/text/sjis.h"
#include "trainer/run/execution_log.h"
#include "trainer/shell/screen_helpers.h"

namespace {

constexpr int kTitleBarColour = 1;
constexpr int kPanelColour = 7;
constexpr int kBarColour = 3;
constexpr int kBarUnit = 7;

void WriteTitle(Trainer& t, platform::Machine& m, int colour) {
  static const std::string kHead = sjis::Sjis(u8"      ﾌﾟﾛｸﾞﾗﾑ    ");
  // The trailing blanks erase what a longer name left before.
  static const std::string kTail(13, ' ');
  m.PrintAt(1, 20, colour, kHead + "    " + t.ProgramName + kTail);
  m.PrintLine();
}

// The first empty step; entry 21 is always empty, so one is always found.
int FirstEmptyStep(const Trainer& t) {
  for (int i = 1; i <= 21; ++i) {
    if (t.Steps[static_cast<std::size_t>(i)].empty()) return i;
  }
  return 21;
}

void WriteSteps(Trainer& t, platform::Machine& m, int colour) {
  for (int i = 1; i <= 20; ++i) {
    m.PrintAt(i + 2, 25, colour, NumberText(i));
    m.PrintAt(i + 2, 28, colour, ":");
    m.PrintAt(i + 2, 29, colour, t.Steps[static_cast<std::size_t>(i)]);
  }
}

void ClearListingArea(platform::Machine& m, int background) {
  m.TextWindow(1, 24);
  m.FillBox(0, 0, 640, 384, background);
  m.ClearText();
}

}  // namespace

void ShowListing(Trainer& t, platform::Machine& m, int background) {
  ClearListingArea(m, background);
  m.FillBox(160, 0, 481, 16, kTitleBarColour);
  WriteTitle(t, m, 7);
  m.PrintAt(1, 77, 3, t.LogLabel);
  t.CurrentLine = FirstEmptyStep(t);
  m.PrintAt(1, 56, 6, NumberText(t.CurrentLine));
  m.FillBox(159, 15, 480, 368, kPanelColour);
  WriteSteps(t, m, 0);
  PaintBar24(m, kBarUnit, t.CurrentLine + 1, kBarColour);
  // The record empties LastCommand; HELP on the main screen still shows the
  // page of the command recorded last.
  if (!t.LastCommand.empty()) t.HelpCommand = t.LastCommand;
  WriteLogRecord(t, m);
  m.TextWindow(24, 24);
  m.ShowCursor(false);
}

void ShowEntryListing(Trainer& t, platform::Machine& m, int background) {
  ClearListingArea(m, background);
  WriteTitle(t, m, 3);
  m.PrintAt(1, 77, 3, t.LogLabel);
  t.CurrentLine = FirstEmptyStep(t);
  m.PrintAt(1, 56, 3, NumberText(t.CurrentLine));
  WriteSteps(t, m, 3);
  PaintBar24(m, kBarUnit, t.CurrentLine + 1, kBarColour);
  m.TextWindow(24, 24);
}
