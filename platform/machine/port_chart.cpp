/*
 * Turns board states into timed samples, keeps those that differ from the one before, and gives
 * them out as a time window or as CSV. SampleOf makes a sample, RecordChange appends it, and
 * ChartWindow or ChartCsv reads the deque. Samples must be recorded in rising time order, since
 * ChartWindow finds its ends by binary search on ns.
 */
#include "platform/machine/port_chart.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
// The converter's 8 bits over its 5 V range, as the run screen reads them.
constexpr double kVoltsPerCount = 0.0196;
}  // namespace

ChartSample SampleOf(const BoardState& board, std::int64_t ns) {
  // A plugged converter's value is held to 0..255, so 300 becomes 255; -1 is left to mean
  // unplugged.
  return ChartSample{ns, board.outputs, board.input_on, board.ad_plugged ? std::clamp(board.ad_value, 0, 255) : -1};
}

bool RecordChange(PortChart& chart, const ChartSample& s) {
  if (!chart.samples.empty()) {
    ChartSample last = chart.samples.back();
    // Equality covers ns too, so the copy takes the new time and only the signals decide.
    last.ns = s.ns;
    if (last == s) return false;
  }
  chart.samples.push_back(s);
  if (chart.samples.size() > kChartKeep) chart.samples.pop_front();
  return true;
}

std::vector<ChartSample> ChartWindow(const PortChart& chart, std::int64_t end_ns) {
  const std::int64_t start = end_ns - kChartSpanNs;
  auto first = std::upper_bound(chart.samples.begin(), chart.samples.end(), start,
                                [](std::int64_t t, const ChartSample& s) { return t < s.ns; });
  // One step back gives the state the span opens in. With samples at 5, 20 and 40 s and an end at
  // 45 s, the span starts at 15 s; the search finds 20 and steps back to 5. An end before the
  // first sample gives an empty window.
  if (first != chart.samples.begin()) --first;
  auto last = std::upper_bound(first, chart.samples.end(), end_ns,
                               [](std::int64_t t, const ChartSample& s) { return t < s.ns; });
  return {first, last};
}

std::string ChartCsvHeader() { return "seconds,out1,out2,out3,out4,out5,out6,out7,out8,input,ad_volts\r\n"; }

std::string ChartCsvRow(const ChartSample& s) {
  char buf[96];
  // Seconds as the trace writes them, so the two read side by side.
  int n = std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(s.ns) / 1e9);
  std::string row(buf, static_cast<std::size_t>(n));
  // Bit 0 is out1: outputs of 5 give ",1,0,1,0,0,0,0,0".
  for (int bit = 0; bit < 8; ++bit) row += (s.outputs >> bit) & 1 ? ",1" : ",0";
  row += s.input_on ? ",1," : ",0,";
  // Unplugged leaves the last column empty instead of writing 0 volts; a value of 255 gives
  // "4.9980".
  if (s.ad >= 0) {
    n = std::snprintf(buf, sizeof buf, "%.4f", s.ad * kVoltsPerCount);
    row.append(buf, static_cast<std::size_t>(n));
  }
  return row + "\r\n";
}

std::string ChartCsv(const PortChart& chart) {
  std::string csv = ChartCsvHeader();
  for (const ChartSample& s : chart.samples) csv += ChartCsvRow(s);
  return csv;
}

}  // namespace platform
