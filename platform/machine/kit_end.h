#pragma once
// Ending the kit at once, the one way: every output off on every device,
// then the program host ends the process. The window's second close, the
// signals SIGTERM, SIGHUP and SIGINT, and any device that must stop the kit
// come here; the terminal and the window are given back as the host unwinds.
#include <functional>

#include "platform/machine/machine_core.h"

namespace platform {

// Outputs and converter lines at rest on the bus (0 to 40h and 32h), then
// each device's own all-off (MachineCore::all_off), in the order they were
// added. Takes no action boundary.
void AllOutputsOff(MachineCore& c);

// AllOutputsOff, then EndProgramRequest{status} for the program host.
[[noreturn]] void EndKitNow(MachineCore& c, int status);

// Installs the handlers of SIGTERM, SIGHUP and SIGINT for this process. A
// handler only notes the signal and wakes a backend that waits (EndWakeFd);
// the machine ends the kit at its next action boundary with status 128 +
// the signal's number.
void InstallEndSignals();
// The signal that asked for the end, 0 while none did.
int PendingEndSignal();
// Readable once an end signal came; a backend that blocks on descriptors
// waits on it too. -1 before InstallEndSignals.
int EndWakeFd();

}  // namespace platform
