/*
 * Derives machine time, in integer nanoseconds, from a host clock that is either monotonic real
 * time or a virtual counter. A Clock holds an anchor pair, a host instant and the machine instant
 * that belongs to it; readings scale the host time since the anchor by 1/2^rate_shift, and
 * SetClockRate moves the anchor. Civil date and time and the 56.4 Hz retrace are computed from the
 * resulting counts.
 */
#include "platform/machine/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace platform {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day falls at the end of its year; January and February
  // belong to the year before.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t y;
  unsigned m, d;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // The small quotients take out leap days before dividing by 365. Day 0 gives doe 135080 and yoe
  // 369, then doy 306 and mp 10 (March is 0), which is 1970-01-01.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Rounds toward minus infinity, so -1 second belongs to day -1, not day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

std::int64_t MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

std::int64_t HostNs(const Clock& c) {
  if (!c.real) return c.virtual_ns;
  return MonotonicNs() - c.real_start_ns;
}

std::int64_t NowNsAtHost(const Clock& c, std::int64_t host_ns) {
  if (c.paused) return c.since_ns;
  return c.since_ns + ((host_ns - c.since_host_ns) >> c.rate_shift);
}

std::int64_t NowNs(const Clock& c) {
  if (c.paused) return c.since_ns;
  return NowNsAtHost(c, HostNs(c));
}

// Inverse of NowNsAtHost for a running clock; the pause flag is not considered.
std::int64_t HostNsAt(const Clock& c, std::int64_t machine_ns) {
  return c.since_host_ns + HostSpan(c, machine_ns - c.since_ns);
}

std::int64_t HostSpan(const Clock& c, std::int64_t machine_ns) { return machine_ns * (std::int64_t{1} << c.rate_shift); }

void SetClockRate(Clock& c, int rate_shift, bool paused) {
  // Read under the old rate and pause state, before any field changes. With 8000 ns run at full
  // speed, a switch to shift 3 keeps 8000, and the next 8000 host ns add 1000. Moving the host
  // anchor also keeps paused time from being counted on resume.
  const std::int64_t now = NowNs(c);
  c.since_host_ns = HostNs(c);
  c.since_ns = now;
  c.rate_shift = rate_shift < 0 ? 0 : rate_shift > kSlowestRate ? kSlowestRate : rate_shift;
  c.paused = paused;
}

std::optional<int> ParseRate(std::string_view text) {
  static constexpr std::string_view kRates[] = {"1", "0.5", "0.25", "0.125"};
  for (int shift = 0; shift <= kSlowestRate; ++shift)
    if (text == kRates[shift]) return shift;
  return std::nullopt;
}

std::string RateText(int rate_shift) { return rate_shift <= 0 ? "1" : "1/" + std::to_string(1 << rate_shift); }

double NowSeconds(const Clock& c) { return static_cast<double>(NowNs(c)) / kNsPerSecond; }

std::int64_t SecondsToNs(double seconds) {
  // Written as a negation so that NaN gives 0 too, like zero and negative spans.
  if (!(seconds > 0)) return 0;
  if (seconds > 1e6) seconds = 1e6;  // keeps the retrace arithmetic in range
  return static_cast<std::int64_t>(std::llround(seconds * kNsPerSecond));
}

std::optional<std::int64_t> ParseCivilTime(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string t(text);
  // The trailing %c makes the count 7 when anything follows the seconds, so such text is refused.
  if (std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
  if (y < kFirstYear || y > kLastYear) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  // February 30 counts on to March 2, and day 2 differs from 30.
  if (CivilFromDays(days).d != static_cast<unsigned>(d)) return std::nullopt;  // 2026-02-30
  return days * 86400 + h * 3600 + mi * 60 + s;
}

// Local wall time counted as if it were UTC, so DateText and TimeOfDayText need no time zone.
std::int64_t HostLocalCivilNow() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return DaysFromCivil(tm.tm_year + 1900, static_cast<unsigned>(tm.tm_mon + 1), static_cast<unsigned>(tm.tm_mday)) * 86400 +
         tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
}

// Follows machine time, so the calendar slows and pauses with the clock.
std::int64_t CivilNs(const Clock& c) { return c.start_civil * kNsPerSecond + NowNs(c); }

std::string TimeOfDayText(std::int64_t civil_seconds) {
  const std::int64_t s = civil_seconds - FloorDiv(civil_seconds, 86400) * 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return buf;
}

std::string DateText(std::int64_t civil_seconds) {
  const Civil c = CivilFromDays(FloorDiv(civil_seconds, 86400));
  char buf[24];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(c.y), c.m, c.d);
  return buf;
}

// 56.4 Hz: period k starts at k * 10^10 / 564 ns.
std::int64_t RetraceIndex(std::int64_t ns) { return FloorDiv(ns * 564, 10'000'000'000LL); }
std::int64_t RetraceStartNs(std::int64_t index) {
  // Rounded up so that RetraceIndex(RetraceStartNs(k)) == k.
  const std::int64_t p = index * 10'000'000'000LL;
  // Period 1 starts at 17730496.45 ns; 17730496 would still give index 0, so the start is
  // 17730497.
  return FloorDiv(p + 563, 564);
}
bool InRetrace(std::int64_t ns) {
  const std::int64_t k = RetraceIndex(ns);
  const std::int64_t start = RetraceStartNs(k);
  const std::int64_t length = RetraceStartNs(k + 1) - start;
  // True in the first eighth of each period: in period 0, from 0 through 2216312 ns.
  return (ns - start) * 8 < length;
}

}  // namespace platform
