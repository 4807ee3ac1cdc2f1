#pragma once
// The main screen's program listing, and its editing look.
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

void ShowListing(Trainer& t, platform::Machine& m, int background = 0);
void ShowEntryListing(Trainer& t, platform::Machine& m, int background = 0);
