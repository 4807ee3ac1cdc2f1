/*
 * Wraps a function-key command in the work common to most of them: traps off, cell marked,
 * command, cell and listing restored, traps on. Commands with their own frame skip all of this
 * except the reset of LabelRowPage.
 */
#include "trainer/shell/command_frame.h"

#include "trainer/shell/function_keys.h"
#include "trainer/shell/listing.h"
#include "trainer/shell/screen_helpers.h"

namespace {
constexpr int kRunningCellColour = 4;
}  // namespace

void RunFunction(Trainer& t, platform::Machine& m, int n) {
  if (n < 1 || n > kFunctionCount) return;
  const FunctionKey& key = FunctionKeyOf(n);
  if (t.FunctionDisabled[static_cast<std::size_t>(n)] == 1 || key.command == nullptr) return;
  if (key.own_frame) {
    key.command(t, m);
    t.LabelRowPage = -1;
    return;
  }
  t.CommandStartTime = m.TimeOfDay();
  // The command sets LastCommand itself, as its first act.
  KeyTrapsOff(m, platform::trap::kF1, platform::trap::kF1 + 9);
  PaintKeyCell(m, key.unit, 25, kRunningCellColour);
  key.command(t, m);
  PaintKeyCell(m, key.unit, 25, LabelCellColour(n));
  // ShowListing also calls WriteLogRecord, so it must come after the command has set LastCommand.
  if (!key.keeps_screen) ShowListing(t, m, 0);
  t.LabelRowPage = -1;  // the command may have written over row 25
  KeyTrapsOn(m, platform::trap::kF1, platform::trap::kF1 + 9);
}

void BindFunctionKeys(Trainer& t, platform::Machine& m) {
  for (int n = 1; n <= 10; ++n) {
    m.SetTrap(platform::trap::kF1 + n - 1, [&t, &m, n] { RunFunction(t, m, t.KeyPage + n); });
  }
}
