#pragma once
// The frame every function-key command runs in.
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// Runs function n (1..20): nothing when it is disabled or has no command;
// otherwise the start time, F1..F10 off, its cell in colour 4, the command,
// the cell back, the listing, F1..F10 on.
void RunFunction(Trainer& t, platform::Machine& m, int n);
// Binds the traps of F1..F10 to the function of the key page at the moment
// the key fires (KeyPage + n).
void BindFunctionKeys(Trainer& t, platform::Machine& m);
