#pragma once
// The street light's day (PLANT7, PLANT8), free of the screen: the light on
// the sensor, update by update, as the A/D converter reads it.
#include "plants/frame/plant.h"

namespace plants {

inline constexpr int kLightDay = 3360;  // updates in one day (120 s)
inline constexpr int kNoCloud = -1000;

// The level without its ripple or clouds: what the sky shows (volts).
double SkyLevel(int tick);
// The light on the sensor at update `tick` (volts, 0..5): the day, the
// ripple, and PLANT8's clouds.
double LightLevel(const Plant& p, int tick);
// The converter's count of a level (0..255), and its reading in volts.
int LightCounts(double volts);
float CountVolts(int counts);
// The left edge of PLANT8's cloud at update `tick`, kNoCloud without one.
int CloudLeft(const Plant& p, int tick);

}  // namespace plants
