#pragma once
// The checklist of the simulator run that just ended, on the machine's own
// screen between the simulator and the trainer, when RIKORO_CHECKLIST=on.
#include <cstddef>

#include "platform/machine/machine.h"

namespace check {

// PLANTn ran from trace line `trace_from` on and is starting the trainer.
// Shows the verdicts of its checklist and waits for a key; does nothing
// without the setting.
void ShowRunChecklist(platform::Machine& m, int plant, std::size_t trace_from);

}  // namespace check
