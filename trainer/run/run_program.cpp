// Placeholder until this screen is built: the command frame runs with an empty middle.
#include "trainer/shell/commands.h"

void RunProgram(Trainer&, platform::Machine&) {}
void EndRun(Trainer&, platform::Machine&) {}
void PortsOff(Trainer&, platform::Machine&) {}
