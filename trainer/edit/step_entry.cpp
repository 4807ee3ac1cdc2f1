// Placeholder until this screen is built: the command frame runs with an empty middle.
#include "trainer/shell/commands.h"

void OutputStepCommand(Trainer&, platform::Machine&) {}
void TimeStepCommand(Trainer&, platform::Machine&) {}
void CounterStepCommand(Trainer&, platform::Machine&) {}
void JumpStepCommand(Trainer&, platform::Machine&) {}
void InputStepCommand(Trainer&, platform::Machine&) {}
