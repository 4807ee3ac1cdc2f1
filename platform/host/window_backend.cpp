// The window backend. Only the window_* files include SDL.
#include "platform/host/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host/window_board.h"
#include "platform/host/window_display_wait.h"
#include "platform/host/window_text_input.h"
#include "platform/machine/control_keys.h"

namespace platform {
namespace {

using window::kCanvasH;
using window::kCanvasW;

constexpr int kSampleRate = 22050;
constexpr std::int16_t kAmplitude = 3000;
constexpr double kBellHz = 2000;
constexpr double kBellSeconds = 0.08;
// Queued sound beyond this is dropped rather than lagging behind the screen.
constexpr double kMaxQueuedSeconds = 0.5;
// The longest wait for host events in one go when SDL does the waiting (see
// WaitForEvent); waiting on the display connection itself, end signals wake
// the wait and a second is only a bound.
constexpr double kSignalSlice = 0.25;
constexpr double kDisplayWaitBound = 1.0;
// How often the display connection is read while the machine polls.
constexpr Uint64 kPumpIntervalMs = 1;

std::optional<HostKey> KeyFor(SDL_Keycode k) {
  if (k >= SDLK_F1 && k <= SDLK_F10) return static_cast<HostKey>(static_cast<int>(HostKey::kF1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP: return HostKey::kUp;
    case SDLK_DOWN: return HostKey::kDown;
    case SDLK_LEFT: return HostKey::kLeft;
    case SDLK_RIGHT: return HostKey::kRight;
    case SDLK_ESCAPE: return HostKey::kEsc;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return HostKey::kReturn;
    case SDLK_PAUSE:
    case SDLK_F12: return HostKey::kStop;
    case SDLK_END:
    case SDLK_F11: return HostKey::kHelp;
    default: return std::nullopt;
  }
}

class WindowBackend final : public Backend {
 public:
  WindowBackend() {
    // A 640 x 400 picture that changes a few times a second needs no GPU: it
    // is scaled straight into the plain window surface, and only the parts
    // that changed are converted and sent to the display.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM end the kit through the machine, not as a close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
      scale = std::max(1, std::min(usable.w * 9 / 10 / kCanvasW, usable.h * 9 / 10 / kCanvasH));
    window_ = SDL_CreateWindow("RIKORO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kCanvasW * scale,
                               kCanvasH * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr || SDL_GetWindowSurface(window_) == nullptr) {
      const std::string why = SDL_GetError();
      Release();
      throw std::runtime_error("cannot open the window: " + why);
    }
    SDL_SetWindowMinimumSize(window_, kCanvasW / 2, kCanvasH / 2);
    display_wait_.emplace(window_);
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    driver_waits_ = driver != "dummy" && driver != "offscreen";
    SDL_StartTextInput();
    OpenAudio();
  }

  ~WindowBackend() override { Release(); }
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  bool RealTime() const override { return true; }
  bool ShowsChart() const override { return true; }

  // Only what changed since the last frame shown is converted and sent to
  // the display: the changed columns of the screen rows that differ, the
  // chart's changed rows, the board when its state did.
  void Present(const Frame& frame, const BoardState& board) override {
    window::UpdateCanvas(live_, frame, board, drawn_);
    if (drawn_.empty()) return;
    parts_.clear();
    for (const window::CanvasRect& r : drawn_) parts_.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    Show(parts_);
  }

  std::vector<HostEvent> PollEvents(double /*now*/) override {
    // Reading the display connection costs a handful of system calls, and
    // the machine polls at every call: at most once a millisecond it is read
    // (a wait has just read it), otherwise only what is queued is taken.
    const Uint64 now = SDL_GetTicks64();
    if (now - last_pump_ >= kPumpIntervalMs) {
      if (!display_wait_->Known() || display_wait_->HasInput(0)) SDL_PumpEvents();
      last_pump_ = now;
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e);
    PauseIdleAudio();
    std::vector<HostEvent> out;
    out.swap(pending_);
    return out;
  }

  void WaitForEvent(double max_seconds) override {
    if (!pending_.empty()) return;
    PauseIdleAudio();
    if (display_wait_->Known()) {
      // The connection is read only when it has something: a wake with
      // nothing to read costs one poll.
      const double bound = max_seconds > 0 ? std::min(max_seconds, kDisplayWaitBound) : 0.0;  // NaN: no wait
      if (display_wait_->HasInput(static_cast<int>(std::ceil(bound * 1000)))) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Translate(e);
      }
      last_pump_ = SDL_GetTicks64();
      return;
    }
    // SDL cannot wait on the end signals' pipe: a long wait is cut into
    // slices so that a signal is acted on within a slice.
    const double wait = max_seconds > 0 ? std::min(max_seconds, kSignalSlice) : 0.0;  // NaN waits not at all
    const int ms = static_cast<int>(std::ceil(wait * 1000));
    SDL_Event e;
    if (driver_waits_) {
      if (SDL_WaitEventTimeout(&e, ms)) Translate(e);
      last_pump_ = SDL_GetTicks64();
      return;
    }
    // A driver that cannot wait on its events (dummy, offscreen) would be
    // polled every millisecond: sleep the wait out (at most to the next
    // frame, as the machine asks) and look once.
    if (SDL_PollEvent(&e)) {
      Translate(e);
      return;
    }
    SDL_Delay(static_cast<Uint32>(ms));
  }

  void Tone(double hz, double seconds) override { Queue(hz, seconds); }
  void Bell() override { Queue(kBellHz, kBellSeconds); }

 private:
  void Release() {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    audio_ = 0;
    window_ = nullptr;
    SDL_Quit();
  }

  // The canvas scaled by the largest whole factor that fits, centred; a
  // window smaller than the canvas gets the fitting fraction, still unblurred.
  SDL_Rect Placement() const {
    int w = kCanvasW, h = kCanvasH;
    SDL_GetWindowSize(window_, &w, &h);
    double scale = std::floor(std::min(static_cast<double>(w) / kCanvasW, static_cast<double>(h) / kCanvasH));
    if (scale < 1) scale = std::min(static_cast<double>(w) / kCanvasW, static_cast<double>(h) / kCanvasH);
    const int dw = static_cast<int>(kCanvasW * scale), dh = static_cast<int>(kCanvasH * scale);
    return SDL_Rect{(w - dw) / 2, (h - dh) / 2, dw, dh};
  }

  // The whole window afresh: black around the canvas (after an expose or a
  // resize, when the surface may be a new one).
  void Redraw() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || !live_.drawn) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    Show({SDL_Rect{0, 0, kCanvasW, kCanvasH}}, true);
  }

  // Canvas rectangles into the window surface, nearest neighbour, and only
  // those parts of the window to the display.
  void Show(const std::vector<SDL_Rect>& parts, bool whole_window = false) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const SDL_Rect dst = Placement();
    if (dst.w <= 0 || dst.h <= 0) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // 32-bit xRGB surfaces take the canvas's pixels as they are.
    const Uint32 format = surface->format->format;
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    const int bytes = surface->format->BytesPerPixel;
    // The canvas column of each window column (the same while the width is).
    if (source_col_.size() != static_cast<std::size_t>(dst.w)) {
      source_col_.resize(static_cast<std::size_t>(dst.w));
      for (int x = 0; x < dst.w; ++x) source_col_[static_cast<std::size_t>(x)] = x * kCanvasW / dst.w;
    }
    std::vector<SDL_Rect>& shown = shown_rects_;
    shown.clear();
    for (const SDL_Rect& part : parts) {
      // The window pixels whose source lies in the part.
      const int x0 = dst.x + (part.x * dst.w + kCanvasW - 1) / kCanvasW;
      const int x1 = dst.x + ((part.x + part.w) * dst.w + kCanvasW - 1) / kCanvasW;
      const int y0 = dst.y + (part.y * dst.h + kCanvasH - 1) / kCanvasH;
      const int y1 = dst.y + ((part.y + part.h) * dst.h + kCanvasH - 1) / kCanvasH;
      if (x1 <= x0 || y1 <= y0) continue;
      for (int y = y0; y < y1; ++y) {
        const int sy = (y - dst.y) * kCanvasH / dst.h;
        auto* row = reinterpret_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        const std::uint32_t* src = &live_.canvas[static_cast<std::size_t>(sy) * kCanvasW];
        if (direct && dst.w == kCanvasW) {
          std::memcpy(row + static_cast<std::ptrdiff_t>(x0) * 4, src + (x0 - dst.x), static_cast<std::size_t>(x1 - x0) * 4);
          continue;
        }
        for (int x = x0; x < x1; ++x) {
          const std::uint32_t argb = src[source_col_[static_cast<std::size_t>(x - dst.x)]];
          if (direct) {
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &argb, 4);
          } else {
            const Uint32 pixel = SDL_MapRGB(surface->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
            std::memcpy(row + static_cast<std::ptrdiff_t>(x) * bytes, &pixel, static_cast<std::size_t>(bytes));
          }
        }
      }
      shown.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole_window) {
      SDL_UpdateWindowSurface(window_);
    } else if (!shown.empty()) {
      SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
    }
  }

  // Window pixel -> canvas pixel; false outside the picture.
  bool ToCanvas(int wx, int wy, int& cx, int& cy) const {
    const SDL_Rect dst = Placement();
    if (dst.w <= 0 || dst.h <= 0) return false;
    cx = static_cast<int>(std::floor((wx - dst.x) * static_cast<double>(kCanvasW) / dst.w));
    cy = static_cast<int>(std::floor((wy - dst.y) * static_cast<double>(kCanvasH) / dst.h));
    return cx >= 0 && cx < kCanvasW && cy >= 0 && cy < kCanvasH;
  }

  void Push(HostEvent e) { pending_.push_back(std::move(e)); }

  void Key(HostKey k) {
    HostEvent e;
    e.kind = HostEvent::Kind::kKey;
    e.key = k;
    Push(std::move(e));
  }

  void SetKnob(int value) {
    if (value == knob_) return;
    knob_ = value;
    HostEvent e;
    e.kind = HostEvent::Kind::kAdKnob;
    e.value = value;
    Push(std::move(e));
  }

  void Click(int x, int y) {
    if (auto control = window::ControlAt(x, y)) return Push(std::move(*control));
    HostEvent e;
    switch (window::BoardPartAt(x, y)) {
      case window::BoardPart::kSwitch:
        e.kind = HostEvent::Kind::kInputSwitch;
        e.on = !live_.board.input_on;
        Push(std::move(e));
        break;
      case window::BoardPart::kPlug:
        e.kind = HostEvent::Kind::kAdPlug;
        e.on = !live_.board.ad_plugged;
        Push(std::move(e));
        break;
      case window::BoardPart::kKnob:
        dragging_ = true;
        knob_ = live_.board.ad_value;
        SetKnob(window::KnobValueAt(x));
        break;
      case window::BoardPart::kNone:
        break;
    }
  }

  void Shift(bool left, bool down) {
    const bool was = left_shift_ || right_shift_;
    (left ? left_shift_ : right_shift_) = down;
    const bool now = left_shift_ || right_shift_;
    if (now == was) return;
    HostEvent e;
    e.kind = HostEvent::Kind::kShift;
    e.on = now;
    Push(std::move(e));
  }

  void Translate(const SDL_Event& e) {
    int x = 0, y = 0;
    switch (e.type) {
      case SDL_QUIT: {
        HostEvent c;
        c.kind = HostEvent::Kind::kClose;
        Push(std::move(c));
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Redraw();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool down = e.type == SDL_KEYDOWN;
        if (k == SDLK_LSHIFT || k == SDLK_RSHIFT) {
          Shift(k == SDLK_LSHIFT, down);
        } else if (down) {
          if (const auto key = KeyFor(k)) {
            Key(*key);
          } else if ((e.key.keysym.mod & KMOD_CTRL) != 0) {
            // Text input never carries Ctrl+letter: it comes from the key itself.
            const SDL_Keycode typed = k == SDLK_KP_MINUS ? '-' : k == SDLK_KP_PLUS ? '+' : k;
            if (typed >= 0 && typed < 0x80)
              if (auto ctrl = ControlKey(static_cast<char>(typed))) Push(std::move(*ctrl));
          }
        }
        break;
      }
      case SDL_TEXTINPUT: {
        // Ctrl+- and Ctrl+= type their character too: the Ctrl key has been taken.
        if ((SDL_GetModState() & KMOD_CTRL) != 0) break;
        std::string bytes = window::TypedSjis(e.text.text);
        if (bytes.empty()) break;
        HostEvent t;
        t.kind = HostEvent::Kind::kKey;
        t.key = HostKey::kText;
        t.text = std::move(bytes);
        Push(std::move(t));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && ToCanvas(e.button.x, e.button.y, x, y)) Click(x, y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) dragging_ = false;
        break;
      case SDL_MOUSEMOTION:
        if (dragging_) {
          ToCanvas(e.motion.x, e.motion.y, x, y);
          SetKnob(window::KnobValueAt(x));
        }
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        if (e.wheel.y != 0 && ToCanvas(mx, my, x, y) && x >= kScreenW) {
          if (!dragging_) knob_ = live_.board.ad_value;
          SetKnob(std::clamp(knob_ + (e.wheel.y > 0 ? 1 : -1), 0, 255));
        }
        break;
      }
      default:
        break;
    }
  }

  void OpenAudio() {
    const char* setting = std::getenv("RIKORO_SOUND");
    if (setting != nullptr && std::strcmp(setting, "off") == 0) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // queued, no callback
  }

  void Queue(double hz, double seconds) {
    if (audio_ == 0 || !(seconds > 0)) return;
    const double bytes_per_second = kSampleRate * sizeof(std::int16_t);
    if (SDL_GetQueuedAudioSize(audio_) > kMaxQueuedSeconds * bytes_per_second) SDL_ClearQueuedAudio(audio_);
    const auto n = static_cast<std::size_t>(std::min(seconds, 10.0) * kSampleRate);
    std::vector<std::int16_t> samples(n, 0);
    if (hz > 0 && hz < kSampleRate / 2.0) {
      const double half = kSampleRate / (2 * hz);  // samples per half period
      for (std::size_t i = 0; i < n; ++i)
        samples[i] = static_cast<std::int64_t>(static_cast<double>(i) / half) % 2 ? -kAmplitude : kAmplitude;
    }
    SDL_QueueAudio(audio_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(audio_, 0);
  }

  // A device left running feeds silence for ever; pause it when nothing is queued.
  void PauseIdleAudio() {
    if (audio_ != 0 && SDL_GetAudioDeviceStatus(audio_) == SDL_AUDIO_PLAYING && SDL_GetQueuedAudioSize(audio_) == 0)
      SDL_PauseAudioDevice(audio_, 1);
  }

  SDL_Window* window_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  window::LiveCanvas live_;
  std::vector<window::CanvasRect> drawn_;  // kept, not allocated anew each frame
  std::vector<SDL_Rect> parts_;
  std::vector<SDL_Rect> shown_rects_;
  std::vector<int> source_col_;
  bool driver_waits_ = true;
  std::optional<window::DisplayWait> display_wait_;
  Uint64 last_pump_ = 0;
  std::vector<HostEvent> pending_;
  bool left_shift_ = false;
  bool right_shift_ = false;
  bool dragging_ = false;
  int knob_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() { return std::make_unique<WindowBackend>(); }

}  // namespace platform
