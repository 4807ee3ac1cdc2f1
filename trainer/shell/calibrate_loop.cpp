// The one-time speed calibration.
#include <cmath>

#include "trainer/shell/screen_helpers.h"

namespace {

// What one pass of the counting loop costs on the emulated machine. The run
// engine's pacing classes (no pause below 400 passes a second, up to three
// retraces from 600 on) were made for the PCs the kit was written for; a fast
// one of its time made about 650 passes. A modern host makes millions, so each
// pass carries this fixed cost instead (busy-waited on a real clock, added to
// virtual time in tests), so the count comes out just under 650 on every host;
// the few microseconds the machine charges per call hardly move it.
constexpr double kCalibrationPassCost = 1.0 / 650;

constexpr long kSecondsPerDay = 24L * 60 * 60;

}  // namespace

void CalibrateLoop(platform::Machine& m, double& counter) {
  auto clock = [&m] { return static_cast<long>(std::floor(m.SecondsSinceMidnight())); };
  const long t0 = clock();
  // Whole seconds since t0, counted across midnight: a start in the last two
  // seconds of the day still ends after one and two seconds. A clock set back
  // reads as a long time passed and ends the waits at once.
  auto elapsed = [&] { return ((clock() - t0) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay; };
  // The wait for the next second makes the same passes, uncounted.
  while (elapsed() < 1) m.EmulatedWork(kCalibrationPassCost);
  while (elapsed() < 2) {
    counter += 1;
    m.EmulatedWork(kCalibrationPassCost);
  }
}
