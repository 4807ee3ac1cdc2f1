#pragma once
// The trainer's one error trap and the restart loop around the main screen.
#include <functional>

#include "platform/machine.h"
#include "trainer/shell/trainer.h"

// Runs `pass` (one ScreenRestart: the main screen and its loop) again and
// again: platform::Restart starts it over, a platform::DosError goes to
// HandleTrappedError first. Never returns; the trainer ends by an exception
// of the program host.
[[noreturn]] void RestartLoop(Trainer& t, platform::Machine& m, const std::function<void()>& pass);

// The handling of one trapped error code: 62 shows its message and ends the
// trainer, 71 shows the disk box and waits for a key, others do nothing.
void HandleTrappedError(Trainer& t, platform::Machine& m, int code);

// The code-62 message screen, then the end of the trainer.
[[noreturn]] void EndAtFileEnd(Trainer& t, platform::Machine& m);
