#pragma once
// The interface ports: eight outputs on 40h, the digital input on 42h and
// the AD232 converter worked bit by bit through the 8251 at 32h.
#include <cstdint>
#include <string>

#include "platform/machine/io_ports.h"
#include "platform/machine/machine.h"
#include "trainer/shell/trainer.h"

// AdMode values.
inline constexpr int kAdPresent = 0;
inline constexpr int kAdByKeys = 1;
inline constexpr int kAdProbing = 2;

// OutputByte from OutputState[1..8], written to port 40h.
void WriteOutputByte(Trainer& t, platform::Machine& m);
// DigitalInput from port 42h (only when the program uses it).
void ReadDigitalInput(Trainer& t, platform::Machine& m);
// AdRaw and AdVolts (0..5) by AdMode (only when the program uses the input).
void ReadAnalogInput(Trainer& t, platform::Machine& m);
// The reading as it is shown: AdRaw in volts, before AdVolts's limits.
double ReadingVolts(const Trainer& t);
// One AD232 conversion: 18 writes and 8 reads on port 32h.
double ConvertAnalogInput(platform::Machine& m);
// The start-of-run decision between the converter and the ↑/↓ keys, from
// AdRaw read while AdMode is kAdProbing: an unplugged converter reads full.
void DecideAnalogInput(Trainer& t);
// ↑ and ↓ (traps 11 and 14) move the simulated value while AdMode is 1.
void AdKeyUp(Trainer& t, platform::Machine& m);
void AdKeyDown(Trainer& t, platform::Machine& m);
void ArmAdKeys(Trainer& t, platform::Machine& m);
void DisarmAdKeys(platform::Machine& m);
// state = 1 while a SHIFT key is held, else 0.
void SHIFT98(platform::Machine& m, int& state);
