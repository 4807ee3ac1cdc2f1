// Placeholder until this screen is built: the command frame runs with an empty middle.
#include "trainer/shell/commands.h"

void SimulatorCommand(Trainer&, platform::Machine&) {}
