#pragma once
// One moment of the timing chart: the whole state of the interface board's
// signals from machine time `ns` on.
#include <cstdint>

namespace platform {

// The chart shows this much machine time, moving on in steps of one column.
inline constexpr std::int64_t kChartSpanNs = 30'000'000'000;
inline constexpr std::int64_t kChartStepNs = 50'000'000;

struct ChartSample {
  std::int64_t ns = 0;
  std::uint8_t outputs = 0;  // port 40h
  bool input_on = false;     // port 42h bit 2
  int ad = 0;                // 0..255; -1 when the converter is unplugged
  bool operator==(const ChartSample&) const = default;
};

}  // namespace platform
