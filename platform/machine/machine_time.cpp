// Tones, the clock, sleeps and the retrace.
#include <cmath>
#include <cstdio>

#include "platform/machine/machine.h"
#include "platform/machine/machine_internal.h"

namespace platform {

using namespace internal;

namespace {
// Writes the number in its short form for the trace: 4000 gives "4000" and 18.2 gives "18.2". Six
// significant digits are kept, so 1000000 becomes "1e+06".
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

void Machine::Tone(double hz, double ticks) {
  Boundary(*core_);
  if (Tracing(*core_)) Trace(*core_, "tone " + Num(hz) + " " + Num(ticks));
  // There are 18.2 ticks to a second, so 1 tick is about 0.055 s. Zero or negative ticks give a
  // length of 0.
  const double seconds = ticks > 0 ? ticks / 18.2 : 0;
  // A slow machine clock plays the tone longer, at its pitch.
  core_->backend->Tone(hz, seconds * static_cast<double>(HostSpan(core_->clock, 1)));
  // Machine time moves on by the unscaled length; only the backend gets the one stretched by
  // HostSpan.
  PassTime(*core_, NowNs(core_->clock) + SecondsToNs(seconds), false);
}

void Machine::Bell() {
  Boundary(*core_);
  Trace(*core_, "bell");
  core_->backend->Bell();
}

void Machine::NoteUnsavedWork(bool unsaved) {
  // Only a change reaches the backend, so callers may repeat the same state freely.
  if (unsaved == core_->unsaved_work) return;
  core_->unsaved_work = unsaved;
  core_->backend->UnsavedWork(unsaved);
}

std::string Machine::TimeOfDay() {
  Boundary(*core_);
  return TimeOfDayText(CivilNs(core_->clock) / kNsPerSecond);
}

std::string Machine::Date() {
  Boundary(*core_);
  return DateText(CivilNs(core_->clock) / kNsPerSecond);
}

double Machine::SecondsSinceMidnight() {
  Boundary(*core_);
  // Cut down to whole hundredths first, then reduced to the day's 8,640,000 of them: 23:59:59.257
  // gives 86399.25.
  const std::int64_t centis = CivilNs(core_->clock) / 10'000'000;
  return static_cast<double>(centis % (86400 * 100)) / 100.0;
}

void Machine::Sleep(double seconds) {
  Boundary(*core_);
  PassTime(*core_, NowNs(core_->clock) + SecondsToNs(seconds), false);
}

void Machine::WaitRetraceStart() {
  Boundary(*core_);
  // The target is the start after the current period's, so a call made exactly on a start waits
  // one whole period.
  const std::int64_t next = RetraceStartNs(RetraceIndex(NowNs(core_->clock)) + 1);
  PassTime(*core_, next, false);
}

void Machine::EmulatedWork(double seconds) {
  Boundary(*core_);
  const std::int64_t ns = SecondsToNs(seconds);
  if (!core_->clock.real) {
    // A clock that is not real is moved on by the whole cost in one step, without looping.
    Advance(*core_, ns);
    return;
  }
  // Busy on purpose: the speed calibration counts these passes.
  const std::int64_t until = NowNs(core_->clock) + ns;
  while (NowNs(core_->clock) < until) {
  }
}

}  // namespace platform
