// Key polls, waits for keys, key traps and the SHIFT state.
#include <algorithm>

#include "platform/machine/machine.h"
#include "platform/machine/machine_internal.h"

namespace platform {

using namespace internal;

namespace {

std::string TakeKey(MachineCore& c) {
  if (c.keys.buffer.empty()) return {};
  std::string k = std::move(c.keys.buffer.front());
  c.keys.buffer.pop_front();
  KeysTaken(c.keys, 1);
  return k;
}

// Until something the program can see changes (virtual: the next script
// item's time, or a frame later when there is none).
void IdleSleep(MachineCore& c) {
  const std::int64_t now = NowNs(c.clock);
  if (c.clock.real) {
    IdleWaitReal(c);
    return;
  }
  // Worked out on the script's clock, then as the machine time it comes at.
  const std::int64_t host = HostNs(c.clock);
  std::int64_t target = HostNsAt(c.clock, now + kFrameNs);
  if (auto next = c.backend->NextEventTime()) target = std::max(host, SecondsToNs(*next) + 1);
  if (c.script_end_ns) target = std::min(target, std::max(host, *c.script_end_ns));
  if (c.keys.shift_unseen && now < c.keys.shift_hold_until_ns)
    target = std::min(target, HostNsAt(c.clock, c.keys.shift_hold_until_ns));
  const std::int64_t span = std::int64_t{1} << c.clock.rate_shift;
  const std::int64_t machine_target = c.clock.since_ns + (target - c.clock.since_host_ns + span - 1) / span;
  PassTime(c, std::max(machine_target, now + 1'000), true);
}

}  // namespace

std::string Machine::Inkey() {
  Boundary(*core_);
  return TakeKey(*core_);
}

std::string Machine::InkeyIdle() {
  Boundary(*core_);
  if (core_->keys.buffer.empty()) IdleSleep(*core_);
  return TakeKey(*core_);
}

std::string Machine::WaitKey() {
  for (;;) {
    std::string k = InkeyIdle();
    if (!k.empty()) return k;
  }
}

void Machine::WaitSeconds(double seconds) {
  Boundary(*core_);
  if (!core_->keys.buffer.empty()) return;
  if (seconds > 0) {
    PassTime(*core_, NowNs(core_->clock) + SecondsToNs(seconds), true);
    return;
  }
  while (core_->keys.buffer.empty()) IdleSleep(*core_);
}

void Machine::FlushKeys() {
  Boundary(*core_);
  KeysTaken(core_->keys, core_->keys.buffer.size());
  core_->keys.buffer.clear();
}

void Machine::SetTrap(int number, std::function<void()> handler) {
  Boundary(*core_);
  if (number < 1 || number > trap::kLast) return;
  core_->keys.traps[static_cast<std::size_t>(number)].handler = std::move(handler);
}

void Machine::ArmTrap(int number, bool armed) {
  Boundary(*core_);
  if (number < 1 || number > trap::kLast) return;
  core_->keys.traps[static_cast<std::size_t>(number)].armed = armed;
}

bool Machine::TrapArmed(int number) const {
  if (number < 1 || number > trap::kLast) return false;
  return core_->keys.traps[static_cast<std::size_t>(number)].armed;
}

bool Machine::ShiftHeld() {
  Boundary(*core_);
  core_->keys.shift_unseen = false;  // keys held back for this reading may go on now
  return core_->keys.shift;
}

}  // namespace platform
