#pragma once
// The print command: the listing or the worksheet on the printer.
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

void PrintCommand(Trainer& t, platform::Machine& m);  // SHIFT+F8
