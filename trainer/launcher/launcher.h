#pragma once
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// The action of item n of "F19": hand the program to PLANTn and start it.
void LaunchSimulator(Trainer& t, platform::Machine& m, int plant);

// The simulator list (SHIFT+F9).
void SimulatorCommand(Trainer& t, platform::Machine& m);
