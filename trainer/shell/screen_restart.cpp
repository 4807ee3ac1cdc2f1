// The restart point: a fresh main screen, its traps, and the main loop.
#include "trainer/shell/screen_restart.h"

#include <cstdint>

#include "platform/machine/io_ports.h"

#include "trainer/help/help_viewer.h"
#include "trainer/shell/command_frame.h"
#include "trainer/shell/error_trap.h"
#include "trainer/shell/function_keys.h"
#include "trainer/shell/listing.h"
#include "trainer/shell/quit_command.h"
#include "trainer/shell/screen_helpers.h"

namespace {

// Follows SHIFT to switch the label row between its two pages. The row is
// written when the page it shows changes (or something wrote over it); the
// idle poll lets the host sleep until the next key or frame.
[[noreturn]] void MainLoop(Trainer& t, platform::Machine& m) {
  for (;;) {
    const bool shift = m.ShiftHeld();
    t.KeyPage = shift ? 10 : 0;
    t.LabelColour = shift ? 1 : 0;
    if (t.LabelRowPage != t.KeyPage) {
      WriteLabelRow(t, m, t.KeyPage, t.LabelColour);
      t.LabelRowPage = t.KeyPage;
    }
    m.NoteUnsavedWork(t.Steps != t.SavedSteps);
    m.InkeyIdle();  // keys that are not bound do nothing here
  }
}

[[noreturn]] void RestartPass(Trainer& t, platform::Machine& m) {
  m.Out(platform::kPort8251, platform::kUsartRest);
  // A DOS error in this pass comes back through the restart loop around it,
  // which is the error trap.
  // Only STOP and HELP are bound now. Traps an abandoned dialog left armed
  // (the cursor keys of a menu or grid) would call into code that is gone.
  KeyTrapsOff(m, 1, platform::trap::kLast);
  m.SetTrap(platform::trap::kStop, [&t, &m] { QuitCommand(t, m); });
  m.SetTrap(platform::trap::kHelp, [&t, &m] { HelpViewer(t, m); });
  m.ArmTrap(platform::trap::kStop, true);
  m.ArmTrap(platform::trap::kHelp, true);
  m.ClearScreen();
  for (std::size_t n = 1; n <= 8; ++n) t.OutputState[n] = 0;
  m.Out(platform::kPortOutputs, 0);
  m.ClearGraphics(0);
  m.Color(7);
  m.TextWindow(24, 24);  // the message row: nothing scrolls the listing
  t.CurrentLine = 1;
  for (std::size_t i = 1; i <= 20; ++i) t.StepCount[i] = 0;
  t.QuietEnd = false;
  ShowListing(t, m, 0);
  PaintLabelCells(m);
  SetFunctionLabels(t);
  t.LabelRowPage = -1;
  BindFunctionKeys(t, m);
  KeyTrapsOn(m, platform::trap::kF1, platform::trap::kF1 + 9);
  MainLoop(t, m);
}

}  // namespace

void ScreenRestart(Trainer& t, platform::Machine& m) {
  RestartLoop(t, m, [&t, &m] { RestartPass(t, m); });
}
