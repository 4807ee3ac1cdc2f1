#pragma once
#include "platform/machine/machine.h"

// The trainer RIKORO from start-up to its end; leaves by
// platform::StartProgramRequest or platform::EndProgramRequest.
void TrainerMain(platform::Machine& m);
