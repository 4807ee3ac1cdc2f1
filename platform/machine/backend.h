#pragma once
// What a host backend (window, headless, terminal) gives the machine.
// Only the window backend includes SDL; the machine's core never does.
#include <optional>
#include <string>
#include <vector>

#include "platform/devices/device_link.h"
#include "platform/machine/composed_frame.h"
#include "platform/machine/port_chart_sample.h"

namespace platform {

enum class HostKey {
  kNone, kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
  kUp, kDown, kLeft, kRight, kEsc, kReturn, kStop, kHelp,
  kText,  // `text` holds typed Shift-JIS bytes
};

struct HostEvent {
  enum class Kind {
    kKey,          // key pressed: `key`, and `text` for kText
    kShift,        // SHIFT went down (`on`) or up
    kClose,        // the window is being closed
    kInputSwitch,  // digital input switch set to `on`
    kAdKnob,       // A/D knob set to `value` 0..255
    kAdPlug,       // converter plugged in (`on`) or not
    kSnapshot,     // headless: write the snapshot `text`
    kScriptEnd,    // headless: the key script is used up
    kClock,        // the teacher's control of the machine clock: `value` is a ClockControl
    kSpeed,        // the machine clock's rate set to 1/2^`value` (0..3)
    kSaveChart,    // the timing chart saved into the data directory
  };
  Kind kind = Kind::kKey;
  HostKey key = HostKey::kNone;
  std::string text;
  bool on = false;
  int value = 0;
  // kShift from a terminal, which cannot report SHIFT itself: the change
  // waits until the key before it has been consumed (its trap served, or
  // its bytes read or flushed), so SHIFT stays down while a Shift+key runs.
  bool after_key = false;
};

enum ClockControl : int { kPauseToggle, kPause, kResume, kSlower, kFaster };

// The interface board beside the screen.
struct BoardState {
  unsigned char outputs = 0;  // port 40h latch
  bool input_on = false;      // port 42h bit 2
  int ad_value = 0;           // knob 0..255
  bool ad_plugged = true;
  // A real device: its name ("" = none) and link. While it is live, the
  // input and A/D value above are what it reports.
  std::string device;
  DeviceLink link = DeviceLink::kLive;
  DeviceTrouble trouble = DeviceTrouble::kNone;
  // The machine clock: rate 1/2^rate_shift, or standing still.
  int rate_shift = 0;
  bool paused = false;
  // What the chart's save button did last (Shift-JIS; "" = nothing yet).
  std::string chart_note;
  // The timing chart as shown: the changes of the last kChartSpanNs of
  // machine time up to `chart_end_ns`, led by the state before them.
  std::vector<ChartSample> chart;
  std::int64_t chart_end_ns = 0;
  bool operator==(const BoardState&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Real clock (window, terminal) or virtual clock (headless).
  virtual bool RealTime() const = 0;
  virtual void Present(const Frame& frame, const BoardState& board) = 0;
  // A backend that draws the planes itself (the terminal) wants them instead
  // of the composed frame; the machine then calls PresentPlanes.
  virtual bool WantsPlanes() const { return false; }
  virtual void PresentPlanes(const TextPlane& /*text*/, const GraphicsPlane& /*graphics*/,
                             const BoardState& /*board*/) {}
  // Events that are due at `now` (seconds on the machine's clock).
  virtual std::vector<HostEvent> PollEvents(double now) = 0;
  // Headless: when the next scripted event falls due; real-time: nothing.
  virtual std::optional<double> NextEventTime() const { return std::nullopt; }
  // Real-time backends block here until a host event or the timeout.
  virtual void WaitForEvent(double max_seconds) { (void)max_seconds; }
  // A backend that draws the timing chart gets the board again whenever
  // the chart has moved on by a step.
  virtual bool ShowsChart() const { return false; }
  virtual void Tone(double hz, double seconds) = 0;  // starts it; the machine waits
  virtual void Bell() = 0;
  // Whether the running program holds work not saved yet: a host that can
  // be closed without asking the program (a browser tab) asks first then.
  virtual void UnsavedWork(bool /*unsaved*/) {}
};

}  // namespace platform
