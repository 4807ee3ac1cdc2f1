#include "platform/host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/headless_backend.h"
#include "platform/host/window_board.h"
#include "platform/host/window_text_input.h"
#include "platform/machine/clock.h"
#include "platform/machine/control_keys.h"
#include "platform/text/sjis.h"

// The page's side (page.js): Rikoro.* in the glue's scope.
// clang-format off
EM_JS(void, rk_present, (const unsigned char* rgba, int x, int y, int w, int h), {
  Rikoro.present(HEAPU8.subarray(rgba, rgba + w * h * 4), x, y, w, h);
});
EM_JS(void, rk_machine_time, (double seconds), { Rikoro.machineSeconds = seconds; });
EM_JS(void, rk_mirror, (const char* utf8), { Rikoro.mirror(UTF8ToString(utf8)); });
EM_JS(void, rk_board_text, (const char* utf8), { Rikoro.boardText(UTF8ToString(utf8)); });
EM_JS(void, rk_tone, (double hz, double seconds), { Rikoro.tone(hz, seconds); });
EM_JS(void, rk_unsaved, (int unsaved), { Rikoro.unsaved(unsaved); });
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

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

class WebBackend final : public Backend {
 public:
  explicit WebBackend(std::vector<ScriptItem> script) : script_(MakeHeadlessBackend(std::move(script))) {}

  bool RealTime() const override { return true; }
  bool ShowsChart() const override { return true; }
  bool WantsPlanes() const override { return true; }

  void Present(const Frame& frame, const BoardState& board) override { Draw(frame, board); }

  void PresentPlanes(const TextPlane& text, const GraphicsPlane& graphics, const BoardState& board) override {
    Frame frame;
    ComposeFrame(text, graphics, frame);
    Draw(frame, board);
    std::string rows = TextSnapshot(text);
    if (rows != mirrored_) {
      mirrored_ = std::move(rows);
      rk_mirror(mirrored_.c_str());
    }
  }

  std::vector<HostEvent> PollEvents(double now) override {
    now_ = now;
    rk_machine_time(now);
    if (emscripten_get_now() - last_yield_ms_ > kLongestBusyMs) Yield(0);
    std::vector<HostEvent> out;
    for (HostEvent& e : script_->PollEvents(now))
      if (e.kind != HostEvent::Kind::kScriptEnd) out.push_back(std::move(e));  // the page runs on
    TakeInput(out);
    return out;
  }

  void WaitForEvent(double max_seconds) override {
    double wait = max_seconds > 0 ? std::min(max_seconds, 3600.0) : 0.0;  // NaN waits not at all
    if (const auto next = script_->NextEventTime()) wait = std::clamp(*next - now_, 0.0, wait);
    Yield(wait * 1000);
  }

  void Tone(double hz, double seconds) override { rk_tone(hz, seconds); }
  void Bell() override { rk_tone(kBellHz, kBellSeconds); }
  void UnsavedWork(bool unsaved) override { rk_unsaved(unsaved ? 1 : 0); }

 private:
  void Yield(double ms) {
    rk_wait(ms);
    last_yield_ms_ = emscripten_get_now();
  }

  // Only the rectangles that changed are converted and sent to the page.
  // The clock's line of the board is mirrored as text too, as the rows are.
  void Draw(const Frame& frame, const BoardState& board) {
    std::string clock = board.paused ? "一時停止中" : "速度 " + RateText(board.rate_shift);
    if (!board.chart_note.empty()) clock += " " + sjis::Utf8(board.chart_note);
    if (clock != board_text_) {
      board_text_ = clock;
      rk_board_text(board_text_.c_str());
    }
    for (const window::CanvasRect& r : window::UpdateCanvas(live_, frame, board)) {
      rgba_.resize(static_cast<std::size_t>(r.w) * r.h * 4);
      std::size_t o = 0;
      for (int y = r.y; y < r.y + r.h; ++y) {
        const std::uint32_t* row = &live_.canvas[static_cast<std::size_t>(y) * kCanvasW + r.x];
        for (int x = 0; x < r.w; ++x, o += 4) {
          rgba_[o] = static_cast<unsigned char>(row[x] >> 16);
          rgba_[o + 1] = static_cast<unsigned char>(row[x] >> 8);
          rgba_[o + 2] = static_cast<unsigned char>(row[x]);
          rgba_[o + 3] = 0xFF;
        }
      }
      rk_present(rgba_.data(), r.x, r.y, r.w, r.h);
    }
  }

  // The page's input, one item a line: key-script items (F1, UP, SHIFT-DOWN,
  // INPUT ON, ...) and pointer items on the canvas: "@down X Y", "@move X",
  // "@up", typed text "@text <UTF-8>" and a key with Ctrl "@ctrl <key>".
  void TakeInput(std::vector<HostEvent>& out) {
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
  double now_ = 0;
  double last_yield_ms_ = emscripten_get_now();
  window::LiveCanvas live_;
  std::string board_text_;
  std::vector<unsigned char> rgba_;
  std::string mirrored_;
  bool dragging_ = false;
  int knob_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(std::vector<ScriptItem> script) {
  return std::make_unique<WebBackend>(std::move(script));
}

}  // namespace platform
