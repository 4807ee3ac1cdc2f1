#pragma once
// The trainer's one error trap and the restart loop around the main screen.
#include <functional>

#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// Runs `pass` (one ScreenRestart: the main screen and its loop) again and
// again: platform::Restart starts it over, a platform::DosError goes to
// HandleTrappedError first. Never returns; the trainer ends by an exception
// of the program host.
[[noreturn]] void RestartLoop(Trainer& t, platform::Machine& m, const std::function<void()>& pass);

// The handling of one trapped error: 62 shows its message and ends the
// trainer, 71 shows the disk box and waits for a key, others do nothing.
void HandleTrappedError(Trainer& t, platform::Machine& m, const platform::DosError& e);

// The code-62 message screen, then the end of the trainer. It names the
// label file unless another file (RIKORO.DAT) is named as the one that
// ended early.
[[noreturn]] void EndAtFileEnd(Trainer& t, platform::Machine& m, const std::string& file = {});

// A box in the look of the disk-missing box: red, the problem on row 14 in
// white and what to do on row 15 in yellow (each at most 40 columns); then
// a key.
void ShowDiskBox(platform::Machine& m, const std::string& problem, const std::string& what_to_do);
