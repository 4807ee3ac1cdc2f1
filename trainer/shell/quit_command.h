#pragma once
// The quit question (STOP): leaves through platform::Restart or ends the trainer.
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

void QuitCommand(Trainer& t, platform::Machine& m);  // STOP
