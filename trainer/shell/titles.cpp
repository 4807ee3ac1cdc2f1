// Placeholder until this screen is built: the command frame runs with an empty middle.
#include "trainer/shell/commands.h"

void ShowStartTitle(Trainer&, platform::Machine&) {}
void ShowEndTitle(Trainer&, platform::Machine&) {}
void ShowOptionHelp(Trainer&, platform::Machine&) {}
