#pragma once
// The run of the program (F7), and its end sequence, which the quit
// question also uses to put the ports at rest.
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

void RunProgram(Trainer& t, platform::Machine& m);  // F7
void EndRun(Trainer& t, platform::Machine& m);
void PortsOff(Trainer& t, platform::Machine& m);
