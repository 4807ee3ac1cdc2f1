/*
 * Gives each cursor-key trap a handler that passes its own trap number to one shared function,
 * relying on the four numbers being consecutive.
 */
#include "trainer/storage/cursor_traps.h"

#include "trainer/shell/screen_helpers.h"

CursorTraps::CursorTraps(platform::Machine& m, std::function<void(int)> move) : machine(m) {
  for (int n = platform::trap::kUp; n <= platform::trap::kDown; ++n) {
    // Each handler copies `move` but only refers to the machine, which must outlive it.
    m.SetTrap(n, [&m, move, n] {
      KeyTrapsOff(m, platform::trap::kUp, platform::trap::kDown);
      move(n);
      KeyTrapsOn(m, platform::trap::kUp, platform::trap::kDown);
    });
  }
  KeyTrapsOn(m, platform::trap::kUp, platform::trap::kDown);
}

CursorTraps::~CursorTraps() {
  // Also runs while STOP, HELP or the error trap unwinds: nothing may escape.
  try {
    KeyTrapsOff(machine, platform::trap::kUp, platform::trap::kDown);
    // Empty handlers replace those that hold `move`.
    for (int n = platform::trap::kUp; n <= platform::trap::kDown; ++n) machine.SetTrap(n, [] {});
  } catch (...) {
  }
}
