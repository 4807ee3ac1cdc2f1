// Key traps, the key buffer, SHIFT and waits that a key ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace {

using platform::Machine;

std::unique_ptr<Machine> Headless(const std::string& keys) {
  platform::testing::HeadlessOptions o;
  o.keys = keys;
  return platform::testing::MakeHeadlessMachine(o);
}

// Polls until a key comes (with a bound, so a fault fails instead of hanging).
std::string NextKey(Machine& m) {
  for (int i = 0; i < 100000; ++i)
    if (std::string k = m.InkeyIdle(); !k.empty()) return k;
  return "(none)";
}

TEST(MachineKeys, KeysWithoutArmedTrapsArriveAsBytes) {
  // The first WAIT keeps the keys back until the test has set up.
  auto m = Headless("WAIT 1\nF1\nF10\nUP\nDOWN\nLEFT\nRIGHT\nSTOP\nHELP\nESC\nRET\nTEXT aｱ");
  m->SetTrap(1, [] {});  // a handler alone does not trap: the trap is not armed
  const std::vector<std::string> want = {
      std::string("\0\x3B", 2), std::string("\0\x44", 2), std::string("\0\x48", 2), std::string("\0\x50", 2),
      std::string("\0\x4B", 2), std::string("\0\x4D", 2), std::string("\0\x60", 2), std::string("\0\x61", 2),
      "\x1B", "\r", "a", "\xB1"};
  for (const std::string& w : want) EXPECT_EQ(NextKey(*m), w);
}

TEST(MachineKeys, AnArmedTrapIsServedAtTheNextCallAndNeverReachesTheBuffer) {
  auto m = Headless("WAIT 1\nF3\nTEXT x");
  std::vector<std::string> log;
  m->SetTrap(3, [&] { log.push_back("f3"); });
  m->ArmTrap(3, true);
  m->Sleep(2);  // the keys fall due during the sleep; the handler waits for the next call
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(m->Inkey(), "x");
  EXPECT_EQ(log, std::vector<std::string>{"f3"});
  EXPECT_EQ(m->Inkey(), "");
}

TEST(MachineKeys, HandlersNestButAreNotReEntered) {
  auto m = Headless("WAIT 1\nF1\nWAIT 1\nF2\nWAIT 1\nF1\nWAIT 5\nRET");
  std::vector<std::string> log;
  m->SetTrap(1, [&] {
    log.push_back("f1 in");
    m->Sleep(10);       // F2 and the second F1 come meanwhile
    m->Color(7);        // F2 nests here; the second F1 waits for this handler to end
    log.push_back("f1 out");
  });
  m->SetTrap(2, [&] { log.push_back("f2"); });
  m->ArmTrap(1, true);
  m->ArmTrap(2, true);
  EXPECT_EQ(NextKey(*m), "\r");
  EXPECT_EQ(log, (std::vector<std::string>{"f1 in", "f2", "f1 out", "f1 in", "f1 out"}));
}

TEST(MachineKeys, AHandlerThrowingRestartAbandonsTheInterruptedCode) {
  auto m = Headless("WAIT 0.1\nSTOP");
  m->SetTrap(platform::trap::kStop, [] { throw platform::Restart{}; });
  m->ArmTrap(platform::trap::kStop, true);
  int passes = 0;
  bool restarted = false;
  try {
    for (; passes < 1000000; ++passes) m->Inkey();  // a run's step loop
  } catch (const platform::Restart&) {
    restarted = true;
  }
  EXPECT_TRUE(restarted);
  EXPECT_LT(passes, 1000000);
  EXPECT_FALSE(m->Core().keys.traps[platform::trap::kStop].running);  // ready for the next STOP
}

TEST(MachineKeys, ShiftChangeIsSeenBeforeTheKeyThatFollowsFiresItsTrap) {
  // SHIFT and F9 at the same moment: the main loop must see SHIFT first.
  auto m = Headless("WAIT 1\nSHIFT-DOWN\nF9\nWAIT 1\nSHIFT-UP\nF9\nWAIT 1\nS-F9\nWAIT 1\nRET");
  bool page_shifted = false;  // what the main loop last read
  std::vector<int> commands;
  m->SetTrap(9, [&] { commands.push_back(page_shifted ? 19 : 9); });
  m->ArmTrap(9, true);
  for (int turns = 0; turns < 100000; ++turns) {
    page_shifted = m->ShiftHeld();
    if (m->InkeyIdle() == "\r") break;
  }
  EXPECT_EQ(commands, (std::vector<int>{19, 9, 19}));
}

TEST(MachineKeys, WaitSecondsEndsOnAKeyAndLeavesItReadable) {
  auto m = Headless("WAIT 2\nTEXT k");
  m->WaitSeconds(10);
  EXPECT_NEAR(platform::NowSeconds(m->Core().clock), 2.0, 0.01);
  EXPECT_EQ(m->Inkey(), "k");

  auto quiet = Headless("WAIT 30\nTEXT k");
  quiet->WaitSeconds(3);  // no key: the whole wait
  EXPECT_NEAR(platform::NowSeconds(quiet->Core().clock), 3.0, 0.01);
  quiet->WaitSeconds(0);  // 0 waits for a key
  EXPECT_NEAR(platform::NowSeconds(quiet->Core().clock), 30.0, 0.01);
  EXPECT_EQ(quiet->Inkey(), "k");
}

TEST(MachineKeys, TheBufferHoldsSixteenKeysAndFlushEmptiesIt) {
  auto m = Headless("TEXT abcdefghijklmnopqrst");
  m->Sleep(0.5);
  m->Inkey();
  EXPECT_EQ(m->Core().keys.buffer.size(), 15u);  // 16 kept, one taken; the rest dropped
  m->FlushKeys();
  EXPECT_EQ(m->Inkey(), "");
}

TEST(MachineKeys, ClosingTheWindowIsStopOrEndsTheKitWhenTheQuestionIsOpen) {
  auto m = Headless("");
  int stops = 0;
  m->SetTrap(platform::trap::kStop, [&] { ++stops; });
  m->ArmTrap(platform::trap::kStop, true);
  platform::HostEvent close;
  close.kind = platform::HostEvent::Kind::kClose;
  m->Core().events.push_back(close);
  m->Inkey();
  EXPECT_EQ(stops, 1);

  m->Out(0x40, 0xFF);
  m->ArmTrap(platform::trap::kStop, false);  // the quit question is open
  m->Core().events.push_back(close);
  EXPECT_THROW(m->Inkey(), platform::EndProgramRequest);
  EXPECT_EQ(m->Core().board.outputs, 0);
}

}  // namespace
