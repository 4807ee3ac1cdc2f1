/*
 * Tests the helpers one by one on headless machines, without the main screen around them. The
 * AskYesNo tests feed keys by script, and the CalibrateLoop tests set the machine's clock and
 * measure the time by it. The trap and paint tests call a helper and read back the trap switches
 * or single pixels, also just outside the range or box, to show that nothing more was touched.
 */
#include "trainer/shell/screen_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "trainer/shell/shell_test_support.h"

namespace {

TEST(AskYesNoTest, AnswersByTheFirstByteOfTheKey) {
  const struct {
    const char* key;
    int answer;
  } cases[] = {
      {"TEXT y", 1}, {"TEXT Y", 1}, {"TEXT ﾝ", 1}, {"RET", 1},
      {"TEXT n", 0}, {"TEXT N", 0}, {"TEXT ﾐ", 0}, {"ESC", 0},
  };
  for (const auto& c : cases) {
    // Ignored first: a letter, the cursor keys, a function key whose trap is off.
    auto m = shell_test::Headless(std::string("WAIT 0.1\nTEXT x\nWAIT 0.1\nUP\nWAIT 0.1\nLEFT\nWAIT 0.1\nF3\nWAIT 0.1\n") +
                                  c.key + "\nWAIT 5\n");
    // Coming back with the right answer also shows that the keys before it were passed over, since
    // the loop ends only on a yes or no key.
    EXPECT_EQ(AskYesNo(*m), c.answer) << c.key;
  }
}

TEST(AskYesNoTest, KeysTypedBeforeTheQuestionDoNotAnswerIt) {
  auto m = shell_test::Headless("TEXT yyy\nWAIT 1\nESC\nWAIT 5\n");
  // Sleeping lets the script deliver the three y keys first. If they were not dropped the answer
  // would be 1; the ESC at one second gives 0.
  m->Sleep(0.5);  // the three keys are waiting when the question is asked
  EXPECT_EQ(AskYesNo(*m), 0);
}

TEST(CalibrateLoopTest, CountsAboutAFastPcOfItsTime) {
  // Also across midnight: the clock wraps to 0 and the waits still end.
  const struct {
    const char* clock;
    double into_the_second;
  } starts[] = {{"2026-03-15 10:00:00", 0}, {"2026-03-15 10:00:00", 0.99}, {"2026-03-15 23:59:58", 0.5},
                {"2026-03-15 23:59:59", 0}, {"2026-03-15 23:59:59", 0.7}};
  for (const auto& [start, into] : starts) {
    platform::testing::HeadlessOptions o;
    o.clock = start;
    auto m = shell_test::Headless("WAIT 10\n", o);
    // Moves the clock to a chosen point within its second, as the time the call takes depends on
    // where it begins.
    m->Sleep(into);
    const double before = m->SecondsSinceMidnight();
    double counter = 0;
    CalibrateLoop(*m, counter);
    EXPECT_GE(counter, 600) << start << " +" << into;  // the run engine's top pacing class
    EXPECT_LE(counter, 650) << start << " +" << into;
    double took = m->SecondsSinceMidnight() - before;
    // Past midnight the difference is negative, so a day is added: from 86399.7 to 1.0 gives
    // -86398.7, and with 86400 added 1.3 seconds.
    if (took < 0) took += 24 * 60 * 60;
    // One full clock second is counted after the wait for it to begin, so the call takes between
    // one and about two seconds.
    EXPECT_GE(took, 1.0) << start << " +" << into;
    EXPECT_LE(took, 2.01) << start << " +" << into;
  }
}

TEST(CalibrateLoopTest, AddsToTheCounter) {
  auto m = shell_test::Headless("WAIT 10\n");
  // Starting from 1000, the sum must reach at least 1600; a counter that was overwritten would
  // stay near 600.
  double counter = 1000;
  CalibrateLoop(*m, counter);
  EXPECT_GE(counter, 1600);
}

TEST(KeyTrapsTest, SwitchOnlyTheirRange) {
  auto m = shell_test::Headless("");
  // Even traps start armed and odd ones off, so a change outside the given range shows in either
  // direction.
  for (int n = 1; n <= platform::trap::kLast; ++n) m->ArmTrap(n, n % 2 == 0);
  KeyTrapsOff(*m, 1, 10);
  KeyTrapsOn(*m, 1, 10);
  KeyTrapsOff(*m, 17, 17);
  KeyTrapsOn(*m, 5, 4);  // first > last: nothing
  for (int n = 1; n <= platform::trap::kLast; ++n) {
    // Traps 1 to 10 were switched off and then on, so the odd ones among them are armed now too.
    // The others keep their even or odd state, which the empty range 5 to 4 must not disturb.
    const bool want = n <= 10 ? true : n == 17 ? false : n % 2 == 0;
    EXPECT_EQ(m->TrapArmed(n), want) << n;
  }
  KeyTrapsOff(*m, platform::trap::kStop, platform::trap::kHelp);
  EXPECT_FALSE(m->TrapArmed(platform::trap::kStop));
  EXPECT_FALSE(m->TrapArmed(platform::trap::kHelp));
}

TEST(PaintTest, CellsAndBarsIncludeBothCorners) {
  auto m = shell_test::Headless("");
  PaintKeyCell(*m, 19, 25, 6);  // the last label cell: x 608..640, y 384..400
  EXPECT_EQ(m->Point(608, 384), 6);
  EXPECT_EQ(m->Point(639, 399), 6);
  EXPECT_EQ(m->Point(607, 384), 0);
  PaintBar24(*m, 7, 3, 3);  // behind row 4: x 224..416, y 48..64
  EXPECT_EQ(m->Point(224, 48), 3);
  // The far corner is part of the box, so the bar is 193 pixels wide and 17 high, and x 417 is the
  // first pixel outside.
  EXPECT_EQ(m->Point(416, 64), 3);
  EXPECT_EQ(m->Point(417, 56), 0);
  EXPECT_EQ(m->Point(300, 47), 0);
  PaintBar16(*m, 1, 10, 4);  // x 32..160, y 160..176
  EXPECT_EQ(m->Point(32, 160), 4);
  EXPECT_EQ(m->Point(160, 176), 4);
  EXPECT_EQ(m->Point(161, 170), 0);
}

}  // namespace
