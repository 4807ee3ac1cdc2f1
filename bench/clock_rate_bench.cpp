// The machine clock's rate and pause on the real clock in the window: a
// 10-second time step at rate 1 and at rate 1/4 (slowed by Ctrl+- twice,
// as a teacher does), and the host CPU of a paused machine against the
// idle main screen's key wait. Start it through bench/clock_rate.sh (Xvfb).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "bench/bench_clock.h"
#include "platform/text/sjis.h"
#include "platform/host/window_backend.h"
#include "platform/machine/machine.h"
#include "platform/machine/machine_core.h"
#include "trainer/run/run_commands.h"
#include "trainer/run/timers.h"
#include "trainer/shell/trainer.h"

namespace {

constexpr double kRetraceHz = 56.4;
constexpr double kMeasureSeconds = 10;

using bench::CpuSeconds;
using bench::Now;

// A key pressed with Ctrl, as the window gets it (SDL's queue takes events from any thread).
void PressCtrl(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&e);
}

double TimeStepSeconds(Trainer& t, platform::Machine& m) {
  t.Steps = {};
  t.Steps[1] = sjis::Sjis(u8"時間  10秒");
  t.CurrentStep = 1;
  WaitRetraces(m, 1);  // start on a retrace, as a pass does
  const double wall0 = Now();
  TimeStep(t, m, ReadStep(t.Steps[1]));
  return Now() - wall0;
}

struct Cost {
  double wall, cpu;
  double Percent() const { return 100 * cpu / wall; }
};

template <typename F>
Cost Measure(F&& f) {
  const double wall0 = Now(), cpu0 = CpuSeconds();
  f();
  return {Now() - wall0, CpuSeconds() - cpu0};
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  platform::Machine m(platform::MakeWindowBackend());
  Trainer t;
  m.ClearScreen();
  m.Sleep(1);  // the window shown and settled
  const double at_1 = TimeStepSeconds(t, m);
  PressCtrl(SDLK_MINUS);
  PressCtrl(SDLK_MINUS);
  const double at_quarter = TimeStepSeconds(t, m);
  const int shift = m.Core().clock.rate_shift;
  const double want = 4 * 570 / kRetraceHz;
  std::printf("time step of 10 s at rate 1: %.4f s (570 retraces: %.4f s)\n", at_1, 570 / kRetraceHz);
  std::printf("at rate 1/%d: %.4f s; 4 x 570 retraces: %.4f s, off by %+.3f %%; 4 x the step at rate 1: %+.3f %%\n",
              1 << shift, at_quarter, want, 100 * (at_quarter - want) / want, 100 * (at_quarter - 4 * at_1) / (4 * at_1));
  PressCtrl(SDLK_EQUALS);
  PressCtrl(SDLK_EQUALS);
  m.Sleep(0.1);

  // The main screen's wait for a key, with nothing pressed.
  const Cost idle = Measure([&] {
    const double end = Now() + kMeasureSeconds;
    while (Now() < end) (void)m.InkeyIdle();
  });
  // Paused by Ctrl+Space; another one resumes it once the time is over.
  PressCtrl(SDLK_SPACE);
  std::thread resume([] {
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    PressCtrl(SDLK_SPACE);
  });
  const Cost paused = Measure([&] { m.Sleep(0.001); });
  resume.join();
  std::printf("idle key wait: %.2f %% of one core over %.1f s\n", idle.Percent(), idle.wall);
  std::printf("paused:        %.2f %% of one core over %.1f s\n", paused.Percent(), paused.wall);
  PortsOff(t, m);
  return 0;
}
