// The machine's heart: construction, the action boundary, host events,
// trap service and the passing of time.
#include "platform/machine/machine.h"

#include <algorithm>

#include "platform/machine/composed_frame.h"
#include "platform/machine/kit_end.h"
#include "platform/machine/machine_internal.h"

namespace platform {

namespace internal {

void CheckScriptEnd(const MachineCore& c) {
  if (c.script_end_ns && HostNs(c.clock) >= *c.script_end_ns) throw EndProgramRequest{0};
}

void Advance(MachineCore& c, std::int64_t ns) {
  if (!c.clock.real && ns > 0 && !c.clock.paused) c.clock.virtual_ns += HostSpan(c.clock, ns);
}

void ChangeClock(MachineCore& c, int rate_shift, bool paused) {
  rate_shift = std::clamp(rate_shift, 0, kSlowestRate);
  if (rate_shift == c.clock.rate_shift && paused == c.clock.paused) return;
  if (rate_shift != c.clock.rate_shift) Trace(c, "speed " + RateText(rate_shift));
  if (paused != c.clock.paused) Trace(c, paused ? "pause" : "resume");
  SetClockRate(c.clock, rate_shift, paused);
  c.board.rate_shift = rate_shift;
  c.board.paused = paused;
  c.dirty = true;
}

namespace {

void HandleKey(MachineCore& c, const HostEvent& ev) {
  if (c.clock.paused) return;  // a standing machine takes no keys
  if (const int n = TrapOfKey(ev.key); n != 0 && Trapped(c.keys, n)) {
    c.keys.pending_traps.push_back(n);
    c.keys.last_key = {n, 0};
    return;
  }
  const std::size_t before = c.keys.buffer.size();
  if (ev.key == HostKey::kText) {
    for (char b : ev.text) PushKey(c.keys, std::string(1, b));
  } else {
    PushKey(c.keys, KeyBytes(ev.key));
  }
  // A key that a full buffer dropped is consumed already.
  c.keys.last_key = {0, c.keys.buffer.size() > before ? c.keys.buffer.size() : 0};
}

void SetShift(MachineCore& c, bool on) {
  if (on == c.keys.shift) return;
  c.keys.shift = on;
  c.keys.shift_unseen = true;
  c.keys.shift_hold_until_ns = NowNs(c.clock) + kShiftHoldNs;
}

void HandleEvent(MachineCore& c, const HostEvent& ev) {
  switch (ev.kind) {
    case HostEvent::Kind::kKey:
      HandleKey(c, ev);
      break;
    case HostEvent::Kind::kShift:
      if (ev.after_key && !KeyConsumed(c.keys, c.keys.last_key)) {
        c.keys.shift_after_key = Keyboard::ShiftAfterKey{c.keys.last_key, ev.on};
        break;
      }
      c.keys.shift_after_key.reset();  // a later change of SHIFT stands
      SetShift(c, ev.on);
      break;
    case HostEvent::Kind::kClose: {
      // Closing the window is STOP; while the quit question is open (STOP
      // not armed or its handler running) it ends the kit at once.
      const TrapSlot& stop = c.keys.traps[trap::kStop];
      ChangeClock(c, c.clock.rate_shift, false);  // the question must be answerable
      if (Trapped(c.keys, trap::kStop) && !stop.running) {
        c.keys.pending_traps.push_back(trap::kStop);
      } else {
        EndKitNow(c, 0);
      }
      break;
    }
    case HostEvent::Kind::kInputSwitch:
      c.board.input_on = ev.on;
      c.dirty = true;
      NoteBoard(c);
      break;
    case HostEvent::Kind::kAdKnob:
      c.board.ad_value = std::clamp(ev.value, 0, 255);
      c.dirty = true;
      NoteBoard(c);
      break;
    case HostEvent::Kind::kAdPlug:
      c.board.ad_plugged = ev.on;
      c.dirty = true;
      NoteBoard(c);
      break;
    case HostEvent::Kind::kSnapshot:
      WriteSnapshot(c, ev.text);
      break;
    case HostEvent::Kind::kScriptEnd:
      if (!c.script_end_ns) c.script_end_ns = HostNs(c.clock) + kNsPerSecond;
      break;
    case HostEvent::Kind::kClock:
      switch (ev.value) {
        case kPauseToggle: ChangeClock(c, c.clock.rate_shift, !c.clock.paused); break;
        case kPause: ChangeClock(c, c.clock.rate_shift, true); break;
        case kResume: ChangeClock(c, c.clock.rate_shift, false); break;
        case kSlower: ChangeClock(c, c.clock.rate_shift + 1, c.clock.paused); break;
        case kFaster: ChangeClock(c, c.clock.rate_shift - 1, c.clock.paused); break;
        default: break;
      }
      break;
    case HostEvent::Kind::kSpeed:
      ChangeClock(c, ev.value, c.clock.paused);
      break;
    case HostEvent::Kind::kSaveChart:
      c.chart_save_wanted = true;
      break;
  }
}

bool HoldingKeys(const MachineCore& c) {
  return c.keys.shift_unseen && NowNs(c.clock) < c.keys.shift_hold_until_ns;
}

}  // namespace

bool TakeEvents(MachineCore& c) {
  // Noted by a signal handler; acted on here, between two actions. It
  // stays pending, so a handler that swallows the end cannot keep the kit.
  if (const int sig = PendingEndSignal()) EndKitNow(c, 128 + sig);
  PollDevice(c, false);
  if (const auto& waiting = c.keys.shift_after_key; waiting && KeyConsumed(c.keys, waiting->key)) {
    SetShift(c, waiting->on);
    c.keys.shift_after_key.reset();
  }
  for (HostEvent& ev : c.backend->PollEvents(static_cast<double>(HostNs(c.clock)) / kNsPerSecond))
    c.events.push_back(std::move(ev));
  bool handled = false;
  while (!c.events.empty()) {
    if (c.events.front().kind == HostEvent::Kind::kKey && HoldingKeys(c) && !c.clock.paused) break;
    HostEvent ev = std::move(c.events.front());
    c.events.pop_front();
    HandleEvent(c, ev);
    handled = true;
  }
  return handled;
}

void ServeTraps(MachineCore& c) {
  for (;;) {
    auto& q = c.keys.pending_traps;
    auto it = std::find_if(q.begin(), q.end(), [&](int n) { return !c.keys.traps[static_cast<std::size_t>(n)].running; });
    if (it == q.end()) return;
    const int n = *it;
    q.erase(it);
    TrapSlot& slot = c.keys.traps[static_cast<std::size_t>(n)];
    if (!slot.armed || !slot.handler) continue;  // disarmed since the key came: dropped
    struct Running {
      TrapSlot& s;
      explicit Running(TrapSlot& t) : s(t) { s.running = true; }
      ~Running() { s.running = false; }
    } running(slot);
    const std::function<void()> handler = slot.handler;  // the handler may set another
    handler();
  }
}

namespace {

// The chart moves on by a step while any change is still in its span; once
// all its lines are flat the picture stands, and costs nothing. (The state
// the machine started in is drawn from the chart's left edge.)
bool ChartMovingAt(const MachineCore& c, std::int64_t now_ns) {
  return c.backend->ShowsChart() && c.chart.samples.size() >= 2 &&
         now_ns - c.chart.samples.back().ns <= kChartSpanNs + kChartStepNs;
}

bool ChartMoving(const MachineCore& c) { return ChartMovingAt(c, NowNs(c.clock)); }

}  // namespace

// The clock is read once: a running program passes here at every action.
void PresentIfDue(MachineCore& c, std::int64_t early_ns) {
  if (!c.clock.real) return;  // the headless machine has no screen to feed
  const std::int64_t host = HostNs(c.clock);
  const std::int64_t now = NowNsAtHost(c.clock, host);
  if (ChartMovingAt(c, now) && now / kChartStepNs != c.chart_shown_step) c.dirty = true;
  if (!c.dirty) return;
  if (host < c.next_frame_ns - early_ns) return;
  BoardState chart_board;
  const BoardState* board = &c.board;
  if (c.backend->ShowsChart()) {
    chart_board = c.board;
    c.chart_shown_step = now / kChartStepNs;
    chart_board.chart_end_ns = c.chart_shown_step * kChartStepNs;
    chart_board.chart = ChartWindow(c.chart, chart_board.chart_end_ns);
    board = &chart_board;
  }
  if (c.backend->WantsPlanes()) {
    c.backend->PresentPlanes(c.text, c.graphics, *board);
  } else {
    Frame& frame = *c.frame;
    ComposeChangedRows(c.text, c.graphics, frame, *c.frame_from);
    c.backend->Present(frame, *board);
  }
  c.dirty = false;
  c.next_frame_ns = host + kFrameNs;
}

// A standing machine: the frame stays, the window answers, and the program
// waits here until the clock runs again. Headless, the script's clock moves
// on to its next item.
void HoldWhilePaused(MachineCore& c) {
  while (c.clock.paused) {
    CheckScriptEnd(c);
    if (c.clock.real) {
      PresentIfDue(c, kFrameEarlyNs);
      const std::int64_t host = HostNs(c.clock);
      const std::int64_t wait = c.dirty ? std::max<std::int64_t>(c.next_frame_ns - host, 1'000'000) : kNsPerSecond;
      c.backend->WaitForEvent(static_cast<double>(wait) / kNsPerSecond);
    } else {
      std::int64_t target = c.clock.virtual_ns + kNsPerSecond;
      if (auto next = c.backend->NextEventTime()) target = SecondsToNs(*next) + 1;
      if (c.script_end_ns) target = std::min(target, *c.script_end_ns);
      if (c.events.empty()) c.clock.virtual_ns = std::max(target, c.clock.virtual_ns);
    }
    TakeEvents(c);
    if (c.chart_save_wanted) SaveChart(c);
  }
}

void BoundaryInPrintRun(MachineCore& c) {
  Advance(c, kCallCostNs);
  CheckScriptEnd(c);
  TakeEvents(c);
  if (c.clock.paused) HoldWhilePaused(c);
  if (c.chart_save_wanted) SaveChart(c);
  ServeTraps(c);
  PresentIfDue(c);
}

void Boundary(MachineCore& c) {
  FlushPrintRun(c);
  BoundaryInPrintRun(c);
}

void PassTime(MachineCore& c, std::int64_t until_ns, bool end_on_key) {
  for (;;) {
    CheckScriptEnd(c);
    if (c.clock.paused) {
      HoldWhilePaused(c);
      continue;
    }
    if (NowNs(c.clock) >= until_ns) return;
    // Waiting is done on the host's clock: until the machine's clock shows `until_ns`.
    const std::int64_t host = HostNs(c.clock);
    if (!c.clock.real) {
      std::int64_t target = HostNsAt(c.clock, until_ns);
      if (c.script_end_ns) target = std::min(target, *c.script_end_ns);
      if (end_on_key) {
        if (auto next = c.backend->NextEventTime()) target = std::min(target, std::max(host, SecondsToNs(*next) + 1));
        if (HoldingKeys(c)) target = std::min(target, HostNsAt(c.clock, c.keys.shift_hold_until_ns));
      }
      // An event due now is taken below; never stand still otherwise.
      c.clock.virtual_ns = std::max(target, host + (target <= host && c.events.empty() ? 1'000 : 0));
    } else {
      PresentIfDue(c, kFrameEarlyNs);
      std::int64_t wait = HostNsAt(c.clock, until_ns) - host;
      if (c.dirty) wait = std::min(wait, std::max<std::int64_t>(c.next_frame_ns - host, 1'000'000));
      if (c.backend->ShowsChart()) wait = std::min(wait, HostSpan(c.clock, kChartStepNs));
      c.backend->WaitForEvent(static_cast<double>(wait) / kNsPerSecond);
    }
    if (end_on_key) {
      CheckScriptEnd(c);
      TakeEvents(c);
      ServeTraps(c);
      if (!c.keys.buffer.empty()) return;
    } else if (c.clock.real) {
      TakeEvents(c);  // keeps the window answering; handlers wait for the next call
    }
  }
}

// The longest idle sleep on the real clock. Nothing the idle screens show
// changes on its own; a signal wakes the backend's wait at once.
constexpr std::int64_t kIdleBoundNs = kNsPerSecond;

void IdleWaitReal(MachineCore& c) {
  for (;;) {
    if (c.clock.paused) {
      HoldWhilePaused(c);
      continue;
    }
    PresentIfDue(c, kFrameEarlyNs);
    const std::int64_t host = HostNs(c.clock);
    std::int64_t wait = kIdleBoundNs;
    if (c.dirty) wait = std::max<std::int64_t>(c.next_frame_ns - host, 1'000'000);
    if (ChartMoving(c)) wait = std::min(wait, HostSpan(c.clock, kChartStepNs));
    // Keys held back for the program to read SHIFT first are let in on time.
    if (!c.events.empty()) wait = std::min(wait, std::max<std::int64_t>(HostNsAt(c.clock, c.keys.shift_hold_until_ns) - host, 1'000'000));
    // A board on a serial line answers in its own time: its reports are read
    // at the pace of the retrace.
    if (c.device) wait = std::min(wait, kFrameNs);
    c.backend->WaitForEvent(static_cast<double>(wait) / kNsPerSecond);
    const bool handled = TakeEvents(c);
    const bool served = !c.keys.pending_traps.empty();
    ServeTraps(c);
    if (handled || served || !c.keys.buffer.empty()) return;
    if (c.device) return;  // its readings may have changed what the program sees
  }
}

}  // namespace internal

using namespace internal;

Machine::Machine(std::unique_ptr<Backend> backend) : core_(std::make_unique<MachineCore>()) {
  core_->backend = std::move(backend);
  core_->clock.real = core_->backend->RealTime();
  core_->clock.real_start_ns = MonotonicNs();
  core_->clock.start_civil = HostLocalCivilNow();
  AttachBoardDevices(*core_);
  RecordChange(core_->chart, SampleOf(core_->board, 0));
}

Machine::~Machine() {
  try {
    FlushPrintRun(*core_);
  } catch (...) {
    // nothing sensible is left to do at the end
  }
}

MachineCore& Machine::Core() { return *core_; }
const MachineCore& Machine::Core() const { return *core_; }

}  // namespace platform
