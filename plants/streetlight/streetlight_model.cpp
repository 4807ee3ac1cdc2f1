#include "plants/streetlight/streetlight_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plants {

namespace {

constexpr int kDayEnd = 560;     // 20 s of daylight,
constexpr int kDuskEnd = 1680;   // 40 s of dusk,
constexpr int kNightEnd = 2240;  // 20 s of night, then 40 s of dawn
constexpr double kDayLevel = 4.6;
constexpr double kNightLevel = 0.4;
constexpr int kRipplePeriod = 42;
constexpr double kRipple = 0.15;
constexpr double kCloudDip = 1.4;
constexpr int kCloudUpdates = 220;
constexpr std::array<int, 3> kCloudStarts{60, 330, 3050};  // in daylight, and late in the dawn
constexpr float kVoltsPerCount = 0.0196f;  // the A/D converter's step

int Phase(int tick) { return ((tick % kLightDay) + kLightDay) % kLightDay; }

// How far the cloud in front of the light has come (0 none .. 1 full).
double CloudShade(int d) {
  if (d < 40 || d >= 180) return 0;
  if (d < 70) return (d - 40) / 30.0;
  if (d < 150) return 1;
  return (180 - d) / 30.0;
}

// Updates since the cloud of this phase came, -1 without one.
int CloudAge(const Plant& p, int tick) {
  if (p.Number != 8) return -1;
  const int s = Phase(tick);
  for (const int start : kCloudStarts) {
    if (s >= start && s < start + kCloudUpdates) return s - start;
  }
  return -1;
}

}  // namespace

double SkyLevel(int tick) {
  const int s = Phase(tick);
  const double span = kDayLevel - kNightLevel;
  if (s < kDayEnd) return kDayLevel;
  if (s < kDuskEnd) return kDayLevel - span * (s - kDayEnd) / (kDuskEnd - kDayEnd);
  if (s < kNightEnd) return kNightLevel;
  return kNightLevel + span * (s - kNightEnd) / (kLightDay - kNightEnd);
}

double LightLevel(const Plant& p, int tick) {
  const int r = Phase(tick) % kRipplePeriod;
  const double wave = r < kRipplePeriod / 2 ? r : kRipplePeriod - r;  // 0 .. half a period
  const double ripple = kRipple * (4.0 * wave / kRipplePeriod - 1);
  const int age = CloudAge(p, tick);
  const double dip = age < 0 ? 0 : kCloudDip * CloudShade(age);
  return std::clamp(SkyLevel(tick) + ripple - dip, 0.0, 5.0);
}

int LightCounts(double volts) { return std::clamp(static_cast<int>(std::lround(volts / kVoltsPerCount)), 0, 255); }

float CountVolts(int counts) { return kVoltsPerCount * static_cast<float>(counts); }

int CloudLeft(const Plant& p, int tick) {
  const int age = CloudAge(p, tick);
  return age < 0 ? kNoCloud : -44 + 2 * age;
}

}  // namespace plants
