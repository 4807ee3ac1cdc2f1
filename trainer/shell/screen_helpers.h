#pragma once
// Small routines almost every command uses.
#include <string>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

void KeyTrapsOff(platform::Machine& m, int first, int last);
void KeyTrapsOn(platform::Machine& m, int first, int last);
// The cell behind text row r, columns 4u+1..4u+4.
void PaintKeyCell(platform::Machine& m, int unit, int row, int colour);
// Bars behind text row r+1 (mind the row argument), 24 and 16 columns wide.
void PaintBar24(platform::Machine& m, int unit, int row, int colour);
void PaintBar16(platform::Machine& m, int unit, int row, int colour);
// The answers line under a question, 40 columns (Shift-JIS).
const std::string& YesNoAnswers();
// Waits for a yes (1) or no (0) key; keys typed ahead are dropped.
int AskYesNo(platform::Machine& m);
// Adds the busy-loop passes of one full clock second to counter.
void CalibrateLoop(platform::Machine& m, double& counter);
// Row 25: the labels of page 0 (SHIFT up) or 10 (SHIFT held) in the given
// text colour, as the main loop shows them.
void WriteLabelRow(Trainer& t, platform::Machine& m, int page, int colour);
