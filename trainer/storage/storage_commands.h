#pragma once
// The commands of the data directory's programs.
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

void LoadCommand(Trainer& t, platform::Machine& m);        // F9
void SaveCommand(Trainer& t, platform::Machine& m);        // F10
void MyCommandEntry(Trainer& t, platform::Machine& m);     // SHIFT+F1
void FileDeleteCommand(Trainer& t, platform::Machine& m);  // SHIFT+F10
