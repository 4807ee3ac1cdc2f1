// A terminal's Shift+key: SHIFT is down from just before the key until the
// key has been consumed, whether a trap serves it or a poll reads it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/machine/machine.h"

namespace {

using platform::HostEvent;
using platform::HostKey;

// Hands over its events at the first poll, all at once, as one read from a
// terminal would.
struct BurstBackend final : platform::Backend {
  std::vector<HostEvent> burst;
  bool RealTime() const override { return false; }
  void Present(const platform::Frame&, const platform::BoardState&) override {}
  std::vector<HostEvent> PollEvents(double) override { return std::move(burst); }
  void Tone(double, double) override {}
  void Bell() override {}
};

std::unique_ptr<platform::Machine> ShiftedKey(HostKey key) {
  auto backend = std::make_unique<BurstBackend>();
  HostEvent down, k, up;
  down.kind = up.kind = HostEvent::Kind::kShift;
  down.on = true;
  up.after_key = true;
  k.key = key;
  backend->burst = {down, k, up};
  return std::make_unique<platform::Machine>(std::move(backend));
}

TEST(TerminalShift, ShiftStaysDownWhileTheTrapOfTheKeyRuns) {
  auto m = ShiftedKey(HostKey::kF9);
  std::vector<bool> seen;
  m->SetTrap(9, [&] {
    seen.push_back(m->ShiftHeld());
    m->Sleep(1);  // the handler works on; SHIFT stays down
    seen.push_back(m->ShiftHeld());
  });
  m->ArmTrap(9, true);
  EXPECT_TRUE(m->ShiftHeld());  // seen before the key fires
  m->Sleep(0.1);
  m->Color(7);  // the trap is served here
  ASSERT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_FALSE(m->ShiftHeld());  // and up once it has been served
}

TEST(TerminalShift, ShiftStaysDownUntilTheKeyIsRead) {
  auto m = ShiftedKey(HostKey::kF5);  // no trap: the key waits in the buffer
  EXPECT_TRUE(m->ShiftHeld());
  m->Sleep(1);
  EXPECT_TRUE(m->ShiftHeld());
  EXPECT_EQ(m->Inkey(), std::string("\0\x3F", 2));
  EXPECT_FALSE(m->ShiftHeld());
}

}  // namespace
