#pragma once
#include "platform/machine.h"

// The simulator PLANTn (1..4) from start-up to the start of the trainer.
void PlantMain(platform::Machine& m, int plant_number);
