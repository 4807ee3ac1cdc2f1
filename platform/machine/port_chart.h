#pragma once
// The timing chart of the interface board's signals: every change of the
// outputs, the digital input and the A/D value with its machine time, kept
// for the board's picture and written as CSV for a spreadsheet.
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/machine/backend.h"
#include "platform/machine/port_chart_sample.h"

namespace platform {

// The most changes kept; older ones are dropped first.
inline constexpr std::size_t kChartKeep = 1'000'000;

struct PortChart {
  std::deque<ChartSample> samples;
};

// The chart's sample for the board as it is at `ns`.
ChartSample SampleOf(const BoardState& board, std::int64_t ns);
// Adds `s` when it differs from the last state; true when it was added.
bool RecordChange(PortChart& chart, const ChartSample& s);
// The changes within the span that ends at `end_ns`, led by the last one
// before it (the state the span starts in).
std::vector<ChartSample> ChartWindow(const PortChart& chart, std::int64_t end_ns);

// CSV in UTF-8 (all ASCII) with CR LF line ends, as spreadsheets read it.
std::string ChartCsvHeader();
std::string ChartCsvRow(const ChartSample& s);
std::string ChartCsv(const PortChart& chart);

}  // namespace platform
