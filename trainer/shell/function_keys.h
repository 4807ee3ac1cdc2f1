#pragma once
// The function-key table: one row per function number drives the trap
// binding, the label on row 25 and the label cell behind it. Function n
// (1..10) is Fn, function 10+n is SHIFT+Fn.
#include <string>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

using CommandFunction = void (*)(Trainer&, platform::Machine&);

struct FunctionKey {
  std::string label;        // FunctionLabel, four columns, Shift-JIS
  CommandFunction command;  // nullptr: the key does nothing (functions 12..15)
  int unit;                 // the label cell's unit on row 25
  // The run keeps a frame of its own: it takes its start time, marks its
  // cell and ends with the listing (and so the log record) itself.
  bool own_frame = false;
  // Printing leaves its message on row 23: no listing after it.
  bool keeps_screen = false;
};

inline constexpr int kFunctionCount = 20;

// n = 1..20.
const FunctionKey& FunctionKeyOf(int n);
// The colour of a label cell at rest: 3 for the F1..F5 cells, 6 for F6..F10.
int LabelCellColour(int n);
// FunctionLabel 1..20 from the table; a function disabled by -K shows four blanks.
void SetFunctionLabels(Trainer& t);
// The label cells of row 25 at rest.
void PaintLabelCells(platform::Machine& m);
