// The run engine on the real clock in the window: how long a 10-second time
// step lasts against 570 retraces of 56.4 Hz, the host CPU it takes, and
// how many steps a second a tight jump loop makes at each pacing class.
// Start it through bench/run_bench.sh (SDL's dummy video driver).
#include <cstdio>
#include <memory>

#include "bench/bench_clock.h"
#include "platform/text/sjis.h"
#include "platform/host/window_backend.h"
#include "platform/machine/machine.h"
#include "trainer/run/run_commands.h"
#include "trainer/run/timers.h"
#include "trainer/shell/trainer.h"

namespace {

constexpr double kRetraceHz = 56.4;

using bench::CpuSeconds;
using bench::Now;

void TimeStepLength(Trainer& t, platform::Machine& m) {
  t.Steps = {};
  t.Steps[1] = sjis::Sjis(u8"時間  10秒");
  t.CurrentStep = 1;
  WaitRetraces(m, 1);  // start on a retrace, as a pass does
  const double wall0 = Now();
  const double cpu0 = CpuSeconds();
  TimeStep(t, m, ReadStep(t.Steps[1]));
  const double wall = Now() - wall0;
  const double cpu = CpuSeconds() - cpu0;
  const double want = 570 / kRetraceHz;
  std::printf("time step of 10 s: %.4f s, 570 retraces: %.4f s, off by %+.3f %%\n", wall, want,
              100 * (wall - want) / want);
  std::printf("host CPU during it: %.2f %% of one core\n", 100 * cpu / wall);
}

// A jump to a counter of count n that jumps back to it: 2(n + 1) steps and
// the empty step that ends the run. Two lengths cancel the start and end
// pauses of the run.
double RunSeconds(Trainer& t, platform::Machine& m, int n) {
  t.Steps = {};
  char counter[32];
  std::snprintf(counter, sizeof counter, "%2d", n);
  t.Steps[1] = sjis::Sjis(u8"飛べ   2");
  t.Steps[2] = sjis::Sjis(u8"ｶｳﾝﾀ ") + counter + sjis::Sjis(u8"回飛べ   1");
  const double wall0 = Now();
  RunProgram(t, m);
  return Now() - wall0;
}

void JumpLoopRates(Trainer& t, platform::Machine& m) {
  for (double speed : {399.0, 450.0, 550.0, 650.0}) {
    t.LoopSpeed = speed;
    const int few = 5;
    const int many = speed < 400 ? 99 : 45;
    const double rate = 2.0 * (many - few) / (RunSeconds(t, m, many) - RunSeconds(t, m, few));
    const int pause = PacingRetraces(speed);
    std::printf("LoopSpeed %4.0f (pause %d): %8.1f steps/s", speed, pause, rate);
    if (pause > 0) std::printf(" (%.1f expected)", kRetraceHz / pause);
    std::printf("\n");
  }
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::Machine m(platform::MakeWindowBackend());
  Trainer t;
  TimeStepLength(t, m);
  JumpLoopRates(t, m);
  PortsOff(t, m);
  return 0;
}
