// Placeholder until this screen is built: the command frame runs with an empty middle.
#include "trainer/shell/commands.h"

void EraseCommand(Trainer&, platform::Machine&) {}
void ModifyCommand(Trainer&, platform::Machine&) {}
void DeleteLineCommand(Trainer&, platform::Machine&) {}
void InsertLineCommand(Trainer&, platform::Machine&) {}
