#include "platform/host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/headless_backend.h"
#include "platform/host/window_board.h"
#include "platform/host/window_text_input.h"
#include "platform/machine/clock.h"
#include "platform/machine/control_keys.h"
#include "platform/text/sjis.h"

// The page's side (page.js): Rikoro.* in the glue's scope.
// clang-format off
// The whole picture as RGBA bytes, of which the rectangle x, y, w, h changed.
EM_JS(void, rk_present, (const unsigned char* rgba, int x, int y, int w, int h), {
  Rikoro.present(rgba, x, y, w, h);
});
// The machine's clock as the kit read it, and the page's real clock
// (performance.now(), ms) at that moment: at most 10 times a second, and
// once a second from an idle kit.
EM_JS(void, rk_machine_time, (double seconds, double real_ms), {
  Rikoro.machineSeconds = seconds;
  Rikoro.machineRealMs = real_ms;
});
EM_JS(void, rk_mirror, (const char* utf8), { Rikoro.mirror(UTF8ToString(utf8)); });
EM_JS(void, rk_board_text, (const char* utf8), { Rikoro.boardText(UTF8ToString(utf8)); });
EM_JS(void, rk_tone, (double hz, double seconds), { Rikoro.tone(hz, seconds); });
EM_JS(void, rk_unsaved, (int unsaved), { Rikoro.unsaved(unsaved); });
// The page sets the word at `at` to 1 whenever it has input for the kit.
EM_JS(void, rk_input_flag, (int* at), { Rikoro.inputFlag(at); });
EM_JS(char*, rk_take_input, (), { return Rikoro.takeInput(); });
EM_ASYNC_JS(void, rk_wait, (double ms), { await Rikoro.wait(ms); });
// clang-format on

namespace platform {
namespace {

using window::kCanvasH;
using window::kCanvasW;

constexpr double kBellHz = 2000;
constexpr double kBellSeconds = 0.08;
// A run or a simulator pass polls keys without waiting; past this much
// time without a wait the page gets a turn, so it keeps drawing and answering.
constexpr double kLongestBusyMs = 250;
constexpr double kPublishClockMs = 100;
// The screen's text is mirrored for screen readers at most this often: a
// running plant changes rows at nearly every frame, and reading them out as
// text costs more than drawing them.
constexpr double kMirrorMs = 250;
// A step of the chart waits at most this long for the screen's next frame
// (under a pixel of the chart's movement), and only while the screen has
// moved this recently.
constexpr double kChartHoldMs = 36;
constexpr double kScreenMovingMs = 100;

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

class WebBackend final : public Backend {
 public:
  explicit WebBackend(std::vector<ScriptItem> script) : script_(MakeHeadlessBackend(std::move(script))) {
    rk_input_flag(&input_waiting_);
  }

  bool RealTime() const override { return true; }
  bool ShowsChart() const override { return true; }
  bool WantsPlanes() const override { return true; }

  void Present(const Frame& frame, const BoardState& board) override { Draw(frame, board); }

  // Only the text rows whose cells, graphics or cursor changed are composed
  // again, and only then may the text have changed for the mirror.
  void PresentPlanes(const TextPlane& text, const GraphicsPlane& graphics, const BoardState& board) override {
    ComposeChangedRows(text, graphics, *frame_, *frame_from_);
    Draw(*frame_, board);
    if (ScreenRedone(*frame_)) {
      mirror_text_ = text;
      mirror_pending_ = true;
    }
    MirrorIfDue();
  }

  std::vector<HostEvent> PollEvents(double now) override {
    now_ = now;
    // `now` is the host's clock, which on the page is the page's own: its
    // reading in the page's milliseconds needs no second call out.
    if (std::isnan(page_ms_at_host_zero_)) page_ms_at_host_zero_ = emscripten_get_now() - now * 1000;
    const double real_ms = page_ms_at_host_zero_ + now * 1000;
    // A running plant polls about a thousand times a second: the page is
    // told the clock a few times a second, each reading with its own real time.
    if (real_ms - published_ms_ >= kPublishClockMs) {
      published_ms_ = real_ms;
      rk_machine_time(now, real_ms);
    }
    if (real_ms - last_yield_ms_ > kLongestBusyMs) Yield(0);
    std::vector<HostEvent> out;
    for (HostEvent& e : script_->PollEvents(now))
      if (e.kind != HostEvent::Kind::kScriptEnd) out.push_back(std::move(e));  // the page runs on
    TakeInput(out);
    return out;
  }

  void WaitForEvent(double max_seconds) override {
    double wait = max_seconds > 0 ? std::min(max_seconds, 3600.0) : 0.0;  // NaN waits not at all
    if (const auto next = script_->NextEventTime()) wait = std::clamp(*next - now_, 0.0, wait);
    // The last screen is mirrored, and a held step of the chart drawn, even
    // when nothing is drawn after them.
    if (const auto due = DueMs()) wait = std::min(wait, std::max(0.0, *due - emscripten_get_now()) / 1000);
    Yield(wait * 1000);
  }

  void Tone(double hz, double seconds) override { rk_tone(hz, seconds); }
  void Bell() override { rk_tone(kBellHz, kBellSeconds); }
  void UnsavedWork(bool unsaved) override { rk_unsaved(unsaved ? 1 : 0); }

 private:
  double MirrorDueMs() const { return mirrored_ms_ + kMirrorMs; }

  static bool ScreenRedone(const Frame& frame) {
    return std::any_of(frame.redone.begin(), frame.redone.end(), [](bool b) { return b; });
  }

  // `board` differs from the page's only in that the chart moved on.
  bool ChartStepAlone(const BoardState& board) const {
    return live_.drawn && board.chart_end_ns != live_.board.chart_end_ns && window::OnlyChartDiffers(board, live_.board);
  }

  // The page time a pending mirror or held step of the chart falls due, if any.
  std::optional<double> DueMs() const {
    std::optional<double> due;
    if (mirror_pending_) due = MirrorDueMs();
    if (held_chart_) due = std::min(due.value_or(held_chart_->due_ms), held_chart_->due_ms);
    return due;
  }

  void MirrorIfDue() {
    if (!mirror_pending_) return;
    const double real_ms = emscripten_get_now();
    if (real_ms < MirrorDueMs()) return;
    mirror_pending_ = false;
    mirrored_ms_ = real_ms;
    std::string rows = TextSnapshot(mirror_text_);
    if (rows != mirrored_) {
      mirrored_ = std::move(rows);
      rk_mirror(mirrored_.c_str());
    }
  }

  // The page's turn; after it, what fell due meanwhile: the mirror, a held
  // step of the chart.
  void Yield(double ms) {
    rk_wait(ms);
    last_yield_ms_ = emscripten_get_now();
    MirrorIfDue();
    if (held_chart_ && last_yield_ms_ >= held_chart_->due_ms) Draw(*frame_, BoardState(held_chart_->board));
  }

  // Only the pixels that changed are converted and sent to the page: within
  // the rectangles drawn again, the rows that differ from what the page has,
  // and of those the columns that differ. The clock's line of the board is
  // mirrored as text too, as the rows are.
  void Draw(const Frame& frame, const BoardState& board) {
    // While the screen moves, a step of the chart alone waits for the
    // screen's next frame, so both make one frame of the page: the browser's
    // cost is by the frame, nearly whatever it holds.
    const double real_ms = emscripten_get_now();
    if (ScreenRedone(frame)) {
      screen_moved_ms_ = real_ms;
    } else if (ChartStepAlone(board) && real_ms - screen_moved_ms_ < kScreenMovingMs &&
               (!held_chart_ || real_ms < held_chart_->due_ms)) {
      const double due = held_chart_ ? held_chart_->due_ms : real_ms + kChartHoldMs;
      held_chart_ = HeldChart{board, due};
      return;
    }
    held_chart_.reset();
    std::string clock = board.paused ? "一時停止中" : "速度 " + RateText(board.rate_shift);
    if (!board.chart_note.empty()) clock += " " + sjis::Utf8(board.chart_note);
    if (clock != board_text_) {
      board_text_ = clock;
      rk_board_text(board_text_.c_str());
    }
    window::UpdateCanvas(live_, frame, board, drawn_);
    for (const window::CanvasRect& r : drawn_) Send(r);
  }

  // The rows of `r` that differ from the page's picture, in bands of
  // consecutive rows, each band as wide as its changed columns.
  void Send(const window::CanvasRect& r) {
    int top = -1, left = kCanvasW, right = -1;
    const auto flush = [&](int bottom) {
      if (top >= 0) rk_present(reinterpret_cast<const unsigned char*>(sent_.data()), left, top, right - left + 1, bottom - top);
      top = -1;
      left = kCanvasW;
      right = -1;
    };
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * kCanvasW;
      const std::uint32_t* row = &live_.canvas[at];
      std::uint32_t* out = &sent_[at];
      int a = -1, b = -1;
      for (int x = r.x; x < r.x + r.w; ++x) {
        // 0xAARRGGBB to the bytes R, G, B, A (WebAssembly is little-endian).
        const std::uint32_t p = row[x];
        const std::uint32_t v = 0xFF000000u | (p & 0xFF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        if (v == out[x]) continue;
        out[x] = v;
        if (a < 0) a = x;
        b = x;
      }
      if (a < 0) {
        flush(y);
        continue;
      }
      if (top < 0) top = y;
      left = std::min(left, a);
      right = std::max(right, b);
    }
    flush(r.y + r.h);
  }

  // The page's input, one item a line: key-script items (F1, UP, SHIFT-DOWN,
  // INPUT ON, ...) and pointer items on the canvas: "@down X Y", "@move X",
  // "@up", typed text "@text <UTF-8>" and a key with Ctrl "@ctrl <key>".
  void TakeInput(std::vector<HostEvent>& out) {
    if (!input_waiting_) return;
    input_waiting_ = 0;
    const std::unique_ptr<char, FreeDeleter> input(rk_take_input());
    if (!input) return;
    const std::string_view all(input.get());
    for (std::size_t start = 0; start < all.size();) {
      std::size_t nl = all.find('\n', start);
      if (nl == std::string_view::npos) nl = all.size();
      Item(all.substr(start, nl - start), out);
      start = nl + 1;
    }
  }

  void Item(std::string_view line, std::vector<HostEvent>& out) {
    if (line.rfind("@text ", 0) == 0) {
      HostEvent e;
      e.kind = HostEvent::Kind::kKey;
      e.key = HostKey::kText;
      e.text = window::TypedSjis(line.substr(6));
      if (!e.text.empty()) out.push_back(std::move(e));
    } else if (line.rfind("@down ", 0) == 0) {
      int x = 0, y = 0;
      if (std::sscanf(std::string(line.substr(6)).c_str(), "%d %d", &x, &y) == 2) Press(x, y, out);
    } else if (line.rfind("@move ", 0) == 0) {
      if (dragging_) Knob(window::KnobValueAt(std::atoi(std::string(line.substr(6)).c_str())), out);
    } else if (line.rfind("@ctrl ", 0) == 0 && line.size() == 7) {
      if (auto ctrl = ControlKey(line[6])) out.push_back(std::move(*ctrl));
    } else if (line == "@up") {
      dragging_ = false;
    } else {
      try {
        for (ScriptItem& item : ParseKeyScript(line))
          if (!item.is_wait) out.push_back(std::move(item.event));
      } catch (const ScriptError&) {
        // the page sends only items it knows; anything else is dropped
      }
    }
  }

  void Press(int x, int y, std::vector<HostEvent>& out) {
    if (auto control = window::ControlAt(x, y)) return out.push_back(std::move(*control));
    HostEvent e;
    switch (window::BoardPartAt(x, y)) {
      case window::BoardPart::kSwitch:
        e.kind = HostEvent::Kind::kInputSwitch;
        e.on = !live_.board.input_on;
        out.push_back(std::move(e));
        break;
      case window::BoardPart::kPlug:
        e.kind = HostEvent::Kind::kAdPlug;
        e.on = !live_.board.ad_plugged;
        out.push_back(std::move(e));
        break;
      case window::BoardPart::kKnob:
        dragging_ = true;
        knob_ = live_.board.ad_value;
        Knob(window::KnobValueAt(x), out);
        break;
      case window::BoardPart::kNone:
        break;
    }
  }

  void Knob(int value, std::vector<HostEvent>& out) {
    if (value == knob_) return;
    knob_ = value;
    HostEvent e;
    e.kind = HostEvent::Kind::kAdKnob;
    e.value = value;
    out.push_back(std::move(e));
  }

  std::unique_ptr<Backend> script_;
  // Set by the page; 1 at the start for what it queued before the kit ran.
  int input_waiting_ = 1;
  double now_ = 0;
  double page_ms_at_host_zero_ = std::nan("");
  double last_yield_ms_ = emscripten_get_now();
  double published_ms_ = -kPublishClockMs;
  std::unique_ptr<Frame> frame_ = std::make_unique<Frame>();
  std::unique_ptr<ComposedFrom> frame_from_ = std::make_unique<ComposedFrom>();
  window::LiveCanvas live_;
  std::vector<window::CanvasRect> drawn_;
  // The page's picture, as sent: nothing yet (no pixel is transparent once drawn).
  std::vector<std::uint32_t> sent_ = std::vector<std::uint32_t>(static_cast<std::size_t>(kCanvasW) * kCanvasH, 0);
  std::string board_text_;
  std::string mirrored_;
  TextPlane mirror_text_;  // the text as last drawn, not yet mirrored
  struct HeldChart {
    BoardState board;
    double due_ms = 0;
  };
  std::optional<HeldChart> held_chart_;  // a step of the chart not yet drawn
  double screen_moved_ms_ = -kScreenMovingMs;
  bool mirror_pending_ = false;
  double mirrored_ms_ = -kMirrorMs;
  bool dragging_ = false;
  int knob_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(std::vector<ScriptItem> script) {
  return std::make_unique<WebBackend>(std::move(script));
}

}  // namespace platform
