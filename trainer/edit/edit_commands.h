#pragma once
// The step-entry and line-editing commands of the main screen's function keys.
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

void OutputStepCommand(Trainer& t, platform::Machine& m);   // F1
void TimeStepCommand(Trainer& t, platform::Machine& m);     // F2
void CounterStepCommand(Trainer& t, platform::Machine& m);  // F3
void JumpStepCommand(Trainer& t, platform::Machine& m);     // F4
void InputStepCommand(Trainer& t, platform::Machine& m);    // F5
void EraseCommand(Trainer& t, platform::Machine& m);        // F6
void ModifyCommand(Trainer& t, platform::Machine& m);       // F8
void DeleteLineCommand(Trainer& t, platform::Machine& m);   // SHIFT+F6
void InsertLineCommand(Trainer& t, platform::Machine& m);   // SHIFT+F7
