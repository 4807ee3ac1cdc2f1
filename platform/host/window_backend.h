#pragma once
// The SDL2 window: the screen scaled by whole factors, the interface board
// beside it, the keyboard, the mouse on the board, and tones.
#include <memory>

#include "platform/machine/backend.h"

namespace platform {

// Throws std::runtime_error when no window can be opened (no display).
// Sound is off when SDL audio cannot open or RIKORO_SOUND=off.
std::unique_ptr<Backend> MakeWindowBackend();

}  // namespace platform
