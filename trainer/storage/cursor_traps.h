#pragma once
// The four cursor-key traps of a grid or the name keyboard, armed for the
// life of the screen and disarmed on every way out, so no handler outlives
// the screen whose state it moves.
#include <functional>

#include "platform/machine/machine.h"

struct CursorTraps {
  // move(trap number) runs with the cursor traps disarmed.
  CursorTraps(platform::Machine& m, std::function<void(int)> move);
  ~CursorTraps();
  CursorTraps(const CursorTraps&) = delete;
  CursorTraps& operator=(const CursorTraps&) = delete;

  platform::Machine& machine;
};
