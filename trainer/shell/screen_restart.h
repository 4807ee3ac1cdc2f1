#pragma once
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// The restart point: ports at rest, counters cleared, the main screen drawn,
// traps armed, then the main loop (which never returns).
[[noreturn]] void ScreenRestart(Trainer& t, platform::Machine& m);
