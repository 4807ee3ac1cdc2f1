#pragma once
// The one clock of the machine: virtual (headless) or real (window), and
// the 56.4 Hz display retrace derived from it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// The machine's clock runs at 1, 1/2, 1/4 or 1/8 of the host's time, or
// stands still. The host's time is the real clock in the window and the
// terminal, and the key script's virtual clock in the headless machine.
inline constexpr int kSlowestRate = 3;  // rate 1/2^3

// The host's steady clock, in nanoseconds from an arbitrary start. Read
// straight from the system: on the page, the C++ library's steady clock
// makes each reading a trip out to the page and back, and a running
// machine reads the clock thousands of times a second.
std::int64_t MonotonicNs();

struct Clock {
  bool real = false;
  std::int64_t virtual_ns = 0;  // headless: the host's (the script's) time since the start
  std::int64_t real_start_ns = MonotonicNs();
  // Local wall time at the start, in seconds counted from 1970-01-01 00:00:00
  // of the local calendar (no zone, no daylight saving jumps).
  std::int64_t start_civil = 0;
  // The rate is 1/2^rate_shift: machine time is exact in whole nanoseconds.
  int rate_shift = 0;
  bool paused = false;
  // Host and machine time at the last change of rate: machine time since is
  // counted from there.
  std::int64_t since_host_ns = 0;
  std::int64_t since_ns = 0;
};

// Machine time since the start of the clock.
std::int64_t NowNs(const Clock& c);
// Machine time when the host's time (HostNs) is `host_ns`.
std::int64_t NowNsAtHost(const Clock& c, std::int64_t host_ns);
double NowSeconds(const Clock& c);
std::int64_t SecondsToNs(double seconds);
// Host time since the start of the clock.
std::int64_t HostNs(const Clock& c);
// The host time at which the running clock shows `machine_ns` (the
// earliest, so it is never early), and the host nanoseconds that
// `machine_ns` of machine time take.
std::int64_t HostNsAt(const Clock& c, std::int64_t machine_ns);
std::int64_t HostSpan(const Clock& c, std::int64_t machine_ns);
// A new rate or pause from now on; machine time so far stays.
void SetClockRate(Clock& c, int rate_shift, bool paused);
// "1", "0.5", "0.25", "0.125" -> the rate's shift; nullopt for other text.
std::optional<int> ParseRate(std::string_view text);
// The rate as text: "1", "1/2", "1/4", "1/8".
std::string RateText(int rate_shift);

// The years a start time may have: the old machine's calendar, and far
// inside what the clock's nanoseconds of calendar time can hold (2262).
inline constexpr int kFirstYear = 1980;
inline constexpr int kLastYear = 2099;

// "YYYY-MM-DD HH:MM:SS" -> local calendar seconds; nullopt when malformed
// or outside the years kFirstYear..kLastYear.
std::optional<std::int64_t> ParseCivilTime(std::string_view text);
std::int64_t HostLocalCivilNow();
std::int64_t CivilNs(const Clock& c);  // wall time now, ns of local calendar seconds
std::string TimeOfDayText(std::int64_t civil_seconds);  // "hh:mm:ss"
std::string DateText(std::int64_t civil_seconds);       // "yyyy-mm-dd"

// Retrace periods of 1/56.4 s counted from the start of the clock. The
// retrace bit is set during the first eighth of each period.
std::int64_t RetraceIndex(std::int64_t ns);
std::int64_t RetraceStartNs(std::int64_t index);
bool InRetrace(std::int64_t ns);
inline constexpr std::int64_t kFrameNs = 10'000'000'000LL / 564;  // one retrace period

}  // namespace platform
