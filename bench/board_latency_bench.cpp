// How fast a real device follows the kit, on the real clock: from a port
// 40h write until the fake StandardFirmata board reads the new level off
// its pty, and from an input change on the board until port 42h reads it.
//   board_latency_bench [samples]   (default 1000)
// Exits 1 when a figure misses its target: an output within 2 ms (median)
// and within one retrace (17.7 ms) for 99 in 100; the input within one
// retrace for 99 in 100.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/testkit/headless_machine.h"
#include "platform/testkit/fake_firmata_board.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
  double median, p99, max;
};

Figures Of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back()};
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000;
  platform::testing::FakeFirmataBoard board;
  platform::testing::HeadlessOptions o;
  o.keys = "WAIT 1000000";
  o.env["RIKORO_IO"] = "firmata:" + board.Path();
  auto m = platform::testing::MakeHeadlessMachine(o);
  if (!board.WaitFor([&] { return board.Mode(10) == 0; })) {
    std::fprintf(stderr, "board_latency_bench: the fake board was not set up\n");
    return 1;
  }

  std::vector<double> out, in;
  for (int i = 0; i < samples; ++i) {
    const int level = (i + 1) & 1;
    auto t = Clock::now();
    m->Out(0x40, static_cast<std::uint8_t>(level));
    // The board's own thread stamps the change as it reads it off the line.
    while (board.Level(2) != level) std::this_thread::sleep_for(std::chrono::microseconds(200));
    out.push_back(std::chrono::duration<double, std::milli>(board.LevelChangedAt(2) - t).count());

    t = Clock::now();
    board.SetInput(10, level != 0);
    while (((m->In(0x42) & 4) != 0) != (level != 0)) {
    }
    in.push_back(Ms(t));
  }
  m->Out(0x40, 0);

  const Figures o40 = Of(out), i42 = Of(in);
  std::printf("port 40h write to the board's pin (%d samples): median %.3f ms, 99%% %.3f ms, max %.3f ms\n", samples,
              o40.median, o40.p99, o40.max);
  std::printf("board's input to port 42h (%d samples):       median %.3f ms, 99%% %.3f ms, max %.3f ms\n", samples,
              i42.median, i42.p99, i42.max);
  constexpr double kRetraceMs = 1000.0 / 56.4;
  const bool ok = o40.median < 2.0 && o40.p99 < kRetraceMs && i42.p99 < kRetraceMs;
  std::printf("%s\n", ok ? "within the targets" : "OVER a target");
  return ok ? 0 : 1;
}
