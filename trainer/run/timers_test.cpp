// Retrace timing: the pacing pause, time steps, counters and their resets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "trainer/run/run_test_fixture.h"
#include "trainer/run/timers.h"

namespace {

using run_test::Bench;
using run_test::Event;
using run_test::Events;
using run_test::Looks;
using run_test::Program;
using run_test::Script;
using run_test::Timed;

constexpr double kRetrace = 1 / 56.4;

// Times of the writes to port 40h.
std::vector<double> OutputTimes(const platform::Machine& m) {
  std::vector<double> out;
  for (const Event& e : Events(m, "out")) {
    if (e.args.at(0) == "40") out.push_back(e.time);
  }
  return out;
}

TEST(Timers, PacingByLoopSpeed) {
  const std::vector<std::pair<double, int>> cases = {{0, 0},   {399, 0}, {400, 1}, {499, 1},
                                                     {500, 2}, {599, 2}, {600, 3}, {5000, 3}};
  for (const auto& [speed, retraces] : cases) {
    SCOPED_TRACE(speed);
    EXPECT_EQ(PacingRetraces(speed), retraces);
    Bench b("", Program({"出力  1　ON", "出力  2　ON", "出力  3　ON"}));
    b.t.LoopSpeed = speed;
    b.Run();
    const std::vector<double> at = OutputTimes(*b.m);
    ASSERT_EQ(at.size(), 4u);
    // One output step apart: the pause plus a little drawing.
    EXPECT_NEAR(at[2] - at[1], retraces * kRetrace, 0.3 * kRetrace);
  }
}

TEST(Timers, TimeStepCountsDownInMagentaAtColumn53) {
  Bench b(Script(Looks(1.5, 5, 0.25)), Program({"出力  1　ON", "時間   2秒", "出力  2　ON"}));
  b.Watch();
  b.Run();
  const run_test::Seen* two = b.FirstShowing(4, 53, " 2 秒");
  const run_test::Seen* one = b.FirstShowing(4, 53, " 1 秒");
  ASSERT_NE(two, nullptr);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(two->Colour(4, 53), 5);
  EXPECT_NEAR(one->time - two->time, 1.0, 0.3);
  // Erased when the step goes on.
  const std::vector<double> at = OutputTimes(*b.m);
  bool erased = false;
  for (const run_test::Seen& s : b.seen) {
    if (s.time > at[1] && s.time < at[2]) erased = s.Shows(4, 53, "        ");
  }
  EXPECT_TRUE(erased);
}

TEST(Timers, EscIsSeenOnceASecondOfATimeStep) {
  Bench b(Script({{3.0, "ESC"}}), Program({"時間  10秒", "出力  1　ON"}));
  b.Run();
  EXPECT_EQ(b.t.CurrentStep, 1);
  const std::vector<Event> tones = Events(*b.m, "tone");
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].args.at(0), "500");
  // The run started its wait about 1.6 s in; ESC waits for the next poll.
  EXPECT_GT(tones[0].time, 3.0);
  EXPECT_LT(tones[0].time, 3.0 + 57 * kRetrace + 0.1);
}

TEST(Timers, CounterShowsItsPassesInGreen) {
  Bench b(Script(Looks(1.5, 4, 0.02)), Program({"時間   0秒", "ｶｳﾝﾀ  2回飛べ   1", "出力  1　ON"}));
  b.t.LoopSpeed = 650;
  b.Watch();
  b.Run();
  const run_test::Seen* first = b.FirstShowing(4, 53, " 1 回");
  const run_test::Seen* second = b.FirstShowing(4, 53, " 2 回");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Colour(4, 53), 2);
  EXPECT_EQ(b.FirstShowing(4, 53, " 3 回"), nullptr) << "the third pass goes on and erases it";
  EXPECT_EQ(b.t.StepCount[2], 0);
}

TEST(Timers, RunEndResetsCountersOfSteps1To15Only) {
  // Steps 7 and 17 each count once, then the run waits in step 18 until ESC.
  StepTexts p = Program({"飛べ   7"});
  p[7] = run_test::S("ｶｳﾝﾀ  5回飛べ  17");
  p[17] = run_test::S("ｶｳﾝﾀ  5回飛べ  18");
  p[18] = run_test::S("時間  99秒");
  Bench b(Script({{4, "ESC"}}), p);
  for (int i = 1; i <= 20; ++i) b.t.StepCount[i] = 3;
  b.Run();
  for (int i = 1; i <= 20; ++i) {
    const double expected = i <= 15 ? 0 : (i == 17 ? 4 : 3);
    EXPECT_EQ(b.t.StepCount[i], expected) << "step " << i;
  }
}

TEST(Timers, TraceOfARunFollowsTheRetraceCounts) {
  // Output, a 2-second wait, output, a counter that repeats it once.
  Bench b("", Program({"出力  1　ON", "時間   2秒", "出力　1　OFF", "ｶｳﾝﾀ  1回飛べ   1"}));
  b.Run();
  const std::vector<double> at = OutputTimes(*b.m);
  ASSERT_EQ(at.size(), 5u);  // on, off, on, off, and the end's 0
  // Pacing 3 before the time step, 2 x 57 in it, 3 before the next output.
  const double wait = (3 + 2 * 57 + 3) * kRetrace;
  EXPECT_NEAR(at[1] - at[0], wait, kRetrace);
  EXPECT_NEAR(at[3] - at[2], wait, kRetrace);
  // From the off write through the counter back to the on write: 2 paced passes.
  EXPECT_NEAR(at[2] - at[1], 6 * kRetrace, kRetrace);
  const std::vector<Event> tones = Events(*b.m, "tone");
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].args.at(0), "4000");
  // The empty step 5 follows the counter's last pass.
  EXPECT_NEAR(tones[0].time - at[3], 6 * kRetrace, kRetrace);
  // The end: tone, 30 retraces with the end message, then the ports at rest.
  EXPECT_NEAR(at[4] - tones[0].time, 1 / 18.2 + 30 * kRetrace, 2 * kRetrace);
}

}  // namespace
