#pragma once
// The kit in a UTF-8 text terminal of at least 80 x 25 (RIKORO_VIDEO=terminal):
// real clock, the screen as text cells and half blocks, the keys of the
// common terminals, the terminal bell; tones are silent.
#include <memory>

#include "platform/machine/backend.h"

namespace platform {

// Throws std::runtime_error when there is no terminal, or when the pupil
// quits while the terminal is still too small.
std::unique_ptr<Backend> MakeTerminalBackend();

}  // namespace platform
