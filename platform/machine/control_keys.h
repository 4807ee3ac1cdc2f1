#pragma once
// Keys pressed with Ctrl. The window, the terminal and the key script all
// ask here, so a new Ctrl key is added in one place.
#include <optional>

#include "platform/machine/backend.h"

namespace platform {

// Ctrl held with the key that types `key` (a letter in either case): the
// event it gives, or nothing when that Ctrl key means nothing here.
// Ctrl+A..Ctrl+Z type the control codes 1..26, as on the old keyboard
// (CTRL+Y = 25 answers yes, CTRL+N = 14 no). Ctrl+Space pauses or resumes
// the machine clock, Ctrl+- makes it slower and Ctrl+= (Ctrl++, Ctrl+^)
// faster: they never reach the program.
std::optional<HostEvent> ControlKey(char key);
// The clock's Ctrl key of `key`, if it is one.
std::optional<ClockControl> ClockKey(char key);

// The key whose Ctrl form a terminal sends as `byte`: 'a'..'z' for 1..26,
// ' ', '-' and '^' for 0, 1Fh and 1Eh, 0 for a byte that is no Ctrl key.
char ControlKeyOfByte(unsigned char byte);

}  // namespace platform
