#pragma once

namespace plants {

// The simulators pace their animation by time, not by the host's speed:
// a pass pauses this many retraces (56.4 Hz) before its plant updates, and
// a time wait repeats its display and plant updates once per this many.
inline constexpr int kPassPauseRetraces = 2;
inline constexpr int kWaitRepeatRetraces = 2;

}  // namespace plants
