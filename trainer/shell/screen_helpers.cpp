#include "trainer/shell/screen_helpers.h"

void KeyTrapsOff(platform::Machine& m, int first, int last) {
  for (int n = first; n <= last; ++n) m.ArmTrap(n, false);
}

void KeyTrapsOn(platform::Machine& m, int first, int last) {
  for (int n = first; n <= last; ++n) m.ArmTrap(n, true);
}

void PaintKeyCell(platform::Machine& m, int unit, int row, int colour) {
  m.FillBox(32 * unit, 16 * row - 16, 32 * unit + 32, 16 * row, colour);
}

void PaintBar24(platform::Machine& m, int unit, int row, int colour) {
  m.FillBox(32 * unit, 16 * row, 32 * unit + 192, 16 * row + 16, colour);
}

void PaintBar16(platform::Machine& m, int unit, int row, int colour) {
  m.FillBox(32 * unit, 16 * row, 32 * unit + 128, 16 * row + 16, colour);
}
