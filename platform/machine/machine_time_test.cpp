// Virtual time: tones, sleeps, retraces, the clock and the busy-loop cost.
#include <gtest/gtest.h>

#include "platform/machine/machine_core.h"
#include "platform/testkit/headless_machine.h"

namespace {

using platform::Machine;

std::unique_ptr<Machine> Headless(const std::string& clock = "2026-03-15 10:00:00") {
  platform::testing::HeadlessOptions o;
  o.keys = "WAIT 100000";  // keeps the machine running
  o.clock = clock;
  return platform::testing::MakeHeadlessMachine(o);
}

double Now(const Machine& m) { return platform::NowSeconds(m.Core().clock); }

TEST(MachineTime, TonesAndSleepsLetVirtualTimePass) {
  auto m = Headless();
  m->Tone(4000, 1);
  EXPECT_NEAR(Now(*m), 1 / 18.2, 1e-4);
  m->Tone(500, 18.2);
  EXPECT_NEAR(Now(*m), 1 / 18.2 + 1, 1e-4);
  m->Sleep(2.5);
  EXPECT_NEAR(Now(*m), 3.5 + 1 / 18.2, 1e-4);
  m->Bell();
  ASSERT_EQ(m->Core().trace.size(), 3u);
  EXPECT_EQ(m->Core().trace[0], "0.000 tone 4000 1");
  EXPECT_EQ(m->Core().trace[1], "0.055 tone 500 18.2");
  EXPECT_EQ(m->Core().trace[2], "3.555 bell");
}

TEST(MachineTime, FiftySevenRetracesLastFiftySevenPartsOf56Point4Seconds) {
  auto m = Headless();
  m->WaitRetraceStart();  // the first wait may be short
  const double start = Now(*m);
  EXPECT_NE(m->In(0x60) & 0x20, 0);  // just after a retrace start the bit is set
  for (int i = 0; i < 57; ++i) m->WaitRetraceStart();
  EXPECT_NEAR(Now(*m) - start, 57 / 56.4, 1e-5);
}

TEST(MachineTime, RetraceBitIsSetForTheFirstEighthOfEachPeriod) {
  // The run engine's wait: bit 5 clear, then set.
  auto m = Headless();
  int set = 0, polls = 0;
  const double period = 1 / 56.4;
  while (Now(*m) < 10 * period) {
    set += (m->In(0x60) & 0x20) != 0;
    ++polls;
  }
  EXPECT_NEAR(static_cast<double>(set) / polls, 1.0 / 8, 0.01);
}

TEST(MachineTime, ClockStartsAtTheSetTimeAndRunsOverMidnight) {
  EXPECT_EQ(Headless("2099-12-31 23:59:59")->Date(), "2099-12-31");  // the last year there is
  EXPECT_EQ(Headless("1980-01-01 00:00:00")->Date(), "1980-01-01");
  auto m = Headless("2026-12-31 23:59:58");
  EXPECT_EQ(m->TimeOfDay(), "23:59:58");
  EXPECT_EQ(m->Date(), "2026-12-31");
  m->Sleep(1.25);
  EXPECT_NEAR(m->SecondsSinceMidnight(), 86399.25, 0.011);
  m->Sleep(1);
  EXPECT_EQ(m->TimeOfDay(), "00:00:00");
  EXPECT_EQ(m->Date(), "2027-01-01");
}

// Years outside 1980..2099 too: the calendar seconds in nanoseconds would
// overflow and date the log in another century.
TEST(MachineTime, AMalformedClockIsRefused) {
  for (const char* bad : {"2026-02-30 10:00:00", "2026-03-15", "10:00:00 2026-03-15", "2026-03-15 24:00:00",
                          "9999-12-31 23:59:59", "1979-12-31 23:59:59", "2100-01-01 00:00:00", "-999-01-01 00:00:00"}) {
    platform::testing::HeadlessOptions o;
    o.clock = bad;
    EXPECT_THROW(platform::testing::MakeHeadlessMachine(o), std::invalid_argument) << bad;
  }
}

TEST(MachineTime, TheCalibrationLoopEndsAndCountsByItsEmulatedCost) {
  // Clock reads until the second changes twice, as the trainer calibrates.
  auto m = Headless();
  const std::string t0 = m->TimeOfDay();
  while (m->TimeOfDay() == t0) m->EmulatedWork(0.001);
  const std::string t1 = m->TimeOfDay();
  int count = 0;
  while (m->TimeOfDay() == t1) {
    m->EmulatedWork(0.001);
    ++count;
  }
  // Each pass: two calls of 2 microseconds and 1 ms of work.
  EXPECT_NEAR(count, 1.0 / (0.001 + 4e-6), 2);
}

}  // namespace
