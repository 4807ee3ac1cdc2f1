/*
 * Moves values between the Trainer and the machine's ports: eight outputs, a switch input and an
 * analog count from 0 to 255. DecideAnalogInput looks at a count already in AdRaw and picks the
 * source; after that ReadAnalogInput takes the converter's count or the one the up and down keys
 * have changed.
 */
#include "trainer/run/ports.h"


#include "platform/machine/machine.h"
#include "trainer/run/run_commands.h"

namespace {

// The converter's scale: volts per count, in single precision as the
// reading has always been computed.
constexpr float kVoltsPerCount = 0.0196f;
constexpr double kAdFull = 255;
constexpr double kAdKeyStep = 5;

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// Output i has the weight 2^(i-1), so outputs 2 and 5 give 2 + 16 = 18. The states must be 0 or 1,
// or they would spill into other bits.
void WriteOutputByte(Trainer& t, platform::Machine& m) {
  int byte = 0;
  for (int i = 1; i <= 8; ++i) byte += t.OutputState[i] * (1 << (i - 1));
  t.OutputByte = byte;
  m.Out(platform::kPortOutputs, static_cast<std::uint8_t>(byte));
}

void ReadDigitalInput(Trainer& t, platform::Machine& m) {
  if (!t.UsesDigitalInput) return;
  t.DigitalInput = m.In(platform::kPortInput) & platform::kInputSwitchBit;
}

double ConvertAnalogInput(platform::Machine& m) {
  m.Out(platform::kPort8251, platform::kUsartDtr);
  m.Out(platform::kPort8251, platform::kUsartBreak);
  double raw = 0;
  // Least significant bit first; a clear DSR bit stands for a 1 bit.
  for (int w = 1; w <= 128; w *= 2) {
    // DSR is the top bit of the 8251's status byte, so a smaller value means it is clear.
    if (m.In(platform::kPort8251) < platform::kUsartDsr) raw += w;
    m.Out(platform::kPort8251, platform::kUsartDtrBreak);
    m.Out(platform::kPort8251, platform::kUsartBreak);
  }
  return raw;
}

void ReadAnalogInput(Trainer& t, platform::Machine& m) {
  if (!t.UsesAnalogInput) return;
  if (t.AdMode == kAdByKeys) {
    // The key handlers do not check the range: a press at 255 leaves 260 until this line brings it
    // back.
    t.AdRaw = Clamp(t.AdRaw, 0, kAdFull);
  } else {
    t.AdRaw = ConvertAnalogInput(m);
  }
  t.AdVolts = Clamp(ReadingVolts(t), 0, 5);
}

// Full scale, 255, gives about 4.998 volts.
double ReadingVolts(const Trainer& t) { return kVoltsPerCount * static_cast<float>(t.AdRaw); }

void DecideAnalogInput(Trainer& t) { t.AdMode = t.AdRaw == kAdFull ? kAdByKeys : kAdPresent; }

void AdKeyUp(Trainer& t, platform::Machine& m) {
  // Held off during the change so that a second press cannot enter the handler.
  m.ArmTrap(platform::trap::kUp, false);
  if (t.AdMode == kAdByKeys) t.AdRaw += kAdKeyStep;
  m.ArmTrap(platform::trap::kUp, true);
}

void AdKeyDown(Trainer& t, platform::Machine& m) {
  m.ArmTrap(platform::trap::kDown, false);
  if (t.AdMode == kAdByKeys) t.AdRaw -= kAdKeyStep;
  m.ArmTrap(platform::trap::kDown, true);
}

// The handlers keep references, so both objects must outlive the traps.
void ArmAdKeys(Trainer& t, platform::Machine& m) {
  m.SetTrap(platform::trap::kUp, [&t, &m] { AdKeyUp(t, m); });
  m.SetTrap(platform::trap::kDown, [&t, &m] { AdKeyDown(t, m); });
  m.ArmTrap(platform::trap::kUp, true);
  m.ArmTrap(platform::trap::kDown, true);
}

void DisarmAdKeys(platform::Machine& m) {
  m.ArmTrap(platform::trap::kUp, false);
  m.ArmTrap(platform::trap::kDown, false);
}

// OutputState and OutputByte keep their values; EndRun clears the states itself.
void PortsOff(Trainer&, platform::Machine& m) {
  m.Out(platform::kPortOutputs, 0);
  m.Out(platform::kPort8251, platform::kUsartRest);
}

void SHIFT98(platform::Machine& m, int& state) { state = m.ShiftHeld() ? 1 : 0; }
