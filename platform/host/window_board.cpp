// The interface board: simple shapes and labels from the screen font.
#include "platform/host/window_board.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text/sjis.h"
#include "platform/machine/clock.h"
#include "platform/machine/glyphs.h"

namespace platform::window {
namespace {

constexpr int kLeft = kScreenW + 16;  // the board's content column
constexpr int kRight = kCanvasW - 16;
constexpr int kLampTop = 32;
constexpr int kLampPitch = 20;
constexpr int kSwitchTop = 224, kSwitchBottom = 248;
constexpr int kTrackLeft = kLeft, kTrackRight = kLeft + 127;  // 128 px
constexpr int kTrackY = 296;
constexpr int kKnobTop = 284, kKnobBottom = 308;
constexpr int kPlugTop = 324, kPlugBottom = 348;
constexpr int kDeviceTop = 360;

// Below the screen: the chart, one column per chart step, 30 s wide.
constexpr int kPlotRight = kScreenW - 1;
constexpr int kPlotLeft = kPlotRight + 1 - static_cast<int>(kChartSpanNs / kChartStepNs);
constexpr int kRowTop = kScreenH + 6;  // outputs 1..8, then the input
constexpr int kRowPitch = 16;
constexpr int kAdTop = kRowTop + 9 * kRowPitch + 6, kAdBottom = kCanvasH - 8;
constexpr int kGridSeconds = 5;
// Below the board: the clock's and the chart's buttons.
constexpr int kRateTop = kScreenH + 6;
constexpr int kPauseTop = kScreenH + 28, kPauseBottom = kScreenH + 52;
constexpr int kRateButtonTop = kScreenH + 60, kRateButtonBottom = kScreenH + 84;
constexpr int kHalf = (kRight - kLeft) / 2;  // slower on the left, faster on the right
constexpr int kSaveTop = kScreenH + 92, kSaveBottom = kScreenH + 116;
constexpr int kNoteTop = kScreenH + 122;
constexpr int kHintTop = kScreenH + 150;

constexpr std::uint32_t kPanel = 0xFF24282C;
constexpr std::uint32_t kLabel = 0xFFC8D0D8;
constexpr std::uint32_t kLampOff = 0xFF4A1C1C;
constexpr std::uint32_t kLampOn = 0xFFFF3C28;
constexpr std::uint32_t kButton = 0xFF3C444C;
constexpr std::uint32_t kLit = 0xFFFFE040;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kDim = 0xFF707880;
constexpr std::uint32_t kGrid = 0xFF3A4046;
constexpr std::uint32_t kLow = 0xFF5A6068;
constexpr std::uint32_t kAdLine = 0xFF40E0F0;

void Fill(Canvas& c, int x1, int y1, int x2, int y2, std::uint32_t argb) {
  const int left = std::max(x1, 0), right = std::min(x2, kCanvasW - 1);
  if (right < left) return;
  for (int y = std::max(y1, 0); y <= std::min(y2, kCanvasH - 1); ++y)
    std::fill_n(c.begin() + static_cast<std::ptrdiff_t>(y * kCanvasW + left), right - left + 1, argb);
}

void Disc(Canvas& c, int cx, int cy, int r, std::uint32_t argb) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r) Fill(c, cx + x, cy + y, cx + x, cy + y, argb);
}

// Shift-JIS text in the screen font; returns the width drawn.
int Text(Canvas& c, int x, int y, std::string_view text, std::uint32_t argb) {
  const int x0 = x;
  for (const sjis::Char ch : sjis::Chars(text)) {
    const Glyph* g = FindGlyph(ch.Code());
    const int w = ch.IsDouble() ? 16 : 8;
    if (g != nullptr)
      for (int gy = 0; gy < 16; ++gy)
        for (int gx = 0; gx < std::min<int>(g->width, w); ++gx)
          if (GlyphPixel(*g, gx, gy)) Fill(c, x + gx, y + gy, x + gx, y + gy, argb);
    x += w;
  }
  return x - x0;
}

int TextWidth(std::string_view text) {
  int w = 0;
  for (const sjis::Char ch : sjis::Chars(text)) w += ch.IsDouble() ? 16 : 8;
  return w;
}

void ButtonAt(Canvas& c, int left, int right, int top, int bottom, std::string_view label, bool lit, bool usable = true) {
  Fill(c, left, top, right, bottom, lit ? kLit : kButton);
  const int w = TextWidth(label);
  Text(c, (left + right + 1 - w) / 2, (top + bottom + 1) / 2 - 8, label, lit ? kBlack : usable ? kWhite : kDim);
}

void Button(Canvas& c, int top, int bottom, std::string_view label, bool lit) {
  ButtonAt(c, kLeft, kRight, top, bottom, label, lit);
}

int KnobX(int value) { return kTrackLeft + (std::clamp(value, 0, 255) * (kTrackRight - kTrackLeft) + 127) / 255; }

// A real device behind the ports: its kind and line, and whether it answers.
// While it is live, the switch and the knob above show what it reports.
void DrawDevice(const BoardState& b, Canvas& c) {
  static const std::string kLive = sjis::Sjis(u8"接続中");
  static const std::string kWaiting = sjis::Sjis(u8"応答待ち");
  static const std::string kNoAnswer = sjis::Sjis(u8"応答なし");
  static const std::string kGone = sjis::Sjis(u8"未接続");
  std::string name = b.device;
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(0, name.find(' ') + 1) + name.substr(slash + 1);
  if (name.size() > 16) name.resize(16);
  Text(c, kLeft, kDeviceTop, name, kLabel);
  const std::string* state = &kLive;
  std::uint32_t colour = kLit;
  switch (b.link) {
    case DeviceLink::kLive: break;
    case DeviceLink::kWaiting: state = &kWaiting; colour = kLabel; break;
    case DeviceLink::kNoAnswer: state = &kNoAnswer; colour = kLampOn; break;
    case DeviceLink::kUnplugged: state = &kGone; colour = kLampOn; break;
  }
  // Why it is not there, in its place, when that is not just the cable
  // (the line has room for five characters).
  static const std::string kBusy = sjis::Sjis(u8"使用中");
  static const std::string kCannotOpen = sjis::Sjis(u8"開けません");
  if (b.link == DeviceLink::kUnplugged && b.trouble == DeviceTrouble::kBusy) state = &kBusy;
  if (b.link == DeviceLink::kUnplugged && b.trouble == DeviceTrouble::kCannotOpen) state = &kCannotOpen;
  Text(c, kLeft, kDeviceTop + 18, *state, colour);
}

// Canvas column of machine time `ns` on a chart that ends at `end_ns`.
int ChartX(std::int64_t ns, std::int64_t end_ns) {
  const std::int64_t back = (end_ns - ns) / kChartStepNs;
  return back > kPlotRight - kPlotLeft + 1 ? kPlotLeft - 1 : kPlotRight - static_cast<int>(back);
}

int AdY(int ad) { return kAdBottom - ad * (kAdBottom - kAdTop - 1) / 255; }


// The clock's rate or pause, its buttons and the chart's save.
void DrawControls(const BoardState& b, Canvas& c) {
  static const std::string kSpeed = sjis::Sjis(u8"速度 ");
  static const std::string kPaused = sjis::Sjis(u8"一時停止中");
  static const std::string kPause = sjis::Sjis(u8"一時停止");
  static const std::string kResume = sjis::Sjis(u8"再開");
  static const std::string kSlower = sjis::Sjis(u8"遅く");
  static const std::string kFaster = sjis::Sjis(u8"速く");
  static const std::string kSave = sjis::Sjis(u8"CSV保存");
  if (b.paused) {
    Text(c, kLeft, kRateTop, kPaused, kLit);
  } else {
    Text(c, kLeft, kRateTop, kSpeed + RateText(b.rate_shift), b.rate_shift == 0 ? kLabel : kLit);
  }
  ButtonAt(c, kLeft, kRight, kPauseTop, kPauseBottom, b.paused ? kResume : kPause, b.paused);
  ButtonAt(c, kLeft, kLeft + kHalf - 2, kRateButtonTop, kRateButtonBottom, kSlower, false, b.rate_shift < kSlowestRate);
  ButtonAt(c, kLeft + kHalf + 2, kRight, kRateButtonTop, kRateButtonBottom, kFaster, false, b.rate_shift > 0);
  ButtonAt(c, kLeft, kRight, kSaveTop, kSaveBottom, kSave, false);
  Text(c, kLeft, kNoteTop, b.chart_note, kLabel);
  Text(c, kLeft, kHintTop, "Ctrl+Space", kDim);
  Text(c, kLeft, kHintTop + 18, "Ctrl+- Ctrl+=", kDim);
}

}  // namespace

namespace {

// The chart's bands: outputs 1..8 and the input, a row each, then the A/D
// line. Each shows its fills over a background and a grid that stand, so
// a band whose fills are the same as before is drawn as it was.
constexpr int kChartBands = 10;
constexpr int kAdBand = 9;
constexpr int kGridStep = kGridSeconds * static_cast<int>(kNsPerSecond / kChartStepNs);

struct ChartFill {
  int x1, y1, x2, y2;
  std::uint32_t argb;
  bool operator==(const ChartFill&) const = default;
};
using ChartBands = std::array<std::vector<ChartFill>, kChartBands>;

// The canvas rows a band's fills can reach: a signal's bar, or the A/D
// line's range and the axis under it.
int BandTop(int band) { return band == kAdBand ? kAdTop + 1 : kRowTop + band * kRowPitch + 1; }
int BandBottom(int band) { return band == kAdBand ? kAdBottom + 1 : kRowTop + band * kRowPitch + 12; }

// The step chart: a bar while a signal is on, a low line while it is off,
// and the A/D value as a line over its 0..5 V; nothing beyond the plot's
// right edge (the board stands there).
ChartBands Bands(const BoardState& b) {
  ChartBands bands;
  // A fill that goes on where the one before it ends, in its rows and its
  // colour, is that one made longer: a signal that stays as it was keeps the
  // same fills however its changes move along.
  const auto add = [&](int band, int x1, int y1, int x2, int y2, std::uint32_t argb) {
    x2 = std::min(x2, kPlotRight);
    if (x2 < x1) return;
    std::vector<ChartFill>& fills = bands[static_cast<std::size_t>(band)];
    if (!fills.empty()) {
      ChartFill& last = fills.back();
      if (last.x2 + 1 == x1 && last.y1 == y1 && last.y2 == y2 && last.argb == argb) {
        last.x2 = x2;
        return;
      }
    }
    fills.push_back(ChartFill{x1, y1, x2, y2, argb});
  };
  int last_ad_y = -1;
  for (std::size_t i = 0; i < b.chart.size(); ++i) {
    const ChartSample& s = b.chart[i];
    // The state the span starts in holds from its left edge.
    const int x1 = i == 0 ? kPlotLeft : std::max(kPlotLeft, ChartX(s.ns, b.chart_end_ns));
    const int x2 = i + 1 < b.chart.size() ? ChartX(b.chart[i + 1].ns, b.chart_end_ns) - 1 : kPlotRight;
    if (x2 < x1) continue;  // a change within the same column: the later one shows
    for (int row = 0; row < 9; ++row) {
      const bool on = row < 8 ? ((s.outputs >> row) & 1) != 0 : s.input_on;
      const int top = kRowTop + row * kRowPitch;
      if (on) {
        add(row, x1, top + 1, x2, top + 12, row < 8 ? kLampOn : kLit);
      } else {
        add(row, x1, top + 11, x2, top + 12, kLow);
      }
    }
    if (s.ad >= 0) {
      const int y = AdY(s.ad);
      if (last_ad_y >= 0) add(kAdBand, x1, std::min(y, last_ad_y), x1 + 1, std::max(y, last_ad_y) + 1, kAdLine);
      add(kAdBand, x1, y, x2, y + 1, kAdLine);
      last_ad_y = y;
    } else {
      last_ad_y = -1;
    }
  }
  return bands;
}

void DrawGrid(Canvas& c, int top, int bottom) {
  for (int x = kPlotRight; x >= kPlotLeft; x -= kGridStep) Fill(c, x, top, x, bottom, kGrid);
}

void DrawFills(Canvas& c, const std::vector<ChartFill>& fills) {
  for (const ChartFill& f : fills) Fill(c, f.x1, f.y1, f.x2, f.y2, f.argb);
}

// One band's part of the plot afresh: what DrawChart draws there.
void DrawBand(Canvas& c, int band, const std::vector<ChartFill>& fills) {
  const int top = BandTop(band), bottom = band == kAdBand ? kAdBottom : BandBottom(band);
  Fill(c, kPlotLeft, top, kPlotRight, bottom, kPanel);
  DrawGrid(c, top, bottom);
  if (band == kAdBand) Fill(c, kPlotLeft, kAdBottom + 1, kPlotRight, kAdBottom + 1, kGrid);
  DrawFills(c, fills);
}

}  // namespace

void DrawChart(const BoardState& b, Canvas& c) {
  static const std::string kInputRow = sjis::Sjis(u8"入");
  Fill(c, 0, kScreenH, kScreenW - 1, kCanvasH - 1, kPanel);
  DrawGrid(c, kRowTop, kAdBottom);
  for (int row = 0; row < 9; ++row)
    Text(c, 8, kRowTop + row * kRowPitch - 1, row < 8 ? std::to_string(row + 1) : kInputRow, row < 8 ? kLampOn : kLit);
  Text(c, 4, (kAdTop + kAdBottom) / 2 - 8, "A/D", kAdLine);
  Fill(c, kPlotLeft, kAdBottom + 1, kPlotRight, kAdBottom + 1, kGrid);
  for (const std::vector<ChartFill>& fills : Bands(b)) DrawFills(c, fills);
}

void DrawBoard(const BoardState& b, Canvas& c) {
  c.resize(static_cast<std::size_t>(kCanvasW) * kCanvasH);
  static const std::string kOutputs = sjis::Sjis(u8"出力");
  static const std::string kInput = sjis::Sjis(u8"入力");
  static const std::string kAd = sjis::Sjis(u8"A/D");
  static const std::string kPlugged = sjis::Sjis(u8"接続");
  static const std::string kUnplugged = sjis::Sjis(u8"未接続");
  Fill(c, kScreenW, 0, kCanvasW - 1, kCanvasH - 1, kPanel);

  Text(c, kLeft, 8, kOutputs, kLabel);
  for (int i = 0; i < 8; ++i) {
    const int y = kLampTop + i * kLampPitch;
    Text(c, kLeft + 8, y, std::to_string(i + 1), kLabel);
    Disc(c, kLeft + 48, y + 8, 7, (b.outputs >> i) & 1 ? kLampOn : kLampOff);
  }

  Text(c, kLeft, kSwitchTop - 24, kInput, kLabel);
  Button(c, kSwitchTop, kSwitchBottom, b.input_on ? "ON" : "OFF", b.input_on);

  const int value = std::clamp(b.ad_value, 0, 255);
  char reading[32];
  std::snprintf(reading, sizeof reading, "%3d %.2fV", value, value * 0.0196);
  Text(c, kLeft, kKnobTop - 24, kAd, kLabel);
  Text(c, kRight + 1 - TextWidth(reading), kKnobTop - 24, reading, b.ad_plugged ? kLabel : kDim);
  Fill(c, kTrackLeft, kTrackY - 1, kTrackRight, kTrackY + 1, kDim);
  const int kx = KnobX(value);
  Fill(c, kx - 3, kKnobTop + 2, kx + 3, kKnobBottom - 2, b.ad_plugged ? kLit : kDim);
  Button(c, kPlugTop, kPlugBottom, b.ad_plugged ? kPlugged : kUnplugged, b.ad_plugged);
  if (!b.device.empty()) DrawDevice(b, c);
  DrawChart(b, c);
  DrawControls(b, c);
}

void DrawScreenArea(const Frame& frame, int top, int bottom, int left, int right, Canvas& out) {
  out.resize(static_cast<std::size_t>(kCanvasW) * kCanvasH);
  static const std::array<std::uint32_t, 8> palette = [] {
    std::array<std::uint32_t, 8> argb{};
    for (int i = 0; i < 8; ++i) argb[static_cast<std::size_t>(i)] = 0xFF000000u | PaletteRgb(i);
    return argb;
  }();
  for (int y = std::max(top, 0); y <= std::min(bottom, kScreenH - 1); ++y)
    for (int x = std::max(left, 0); x <= std::min(right, kScreenW - 1); ++x)
      out[static_cast<std::size_t>(y * kCanvasW + x)] = palette[frame.index[static_cast<std::size_t>(y * kScreenW + x)] & 7];
}

void DrawScreenRows(const Frame& frame, int top, int bottom, Canvas& out) {
  DrawScreenArea(frame, top, bottom, 0, kScreenW - 1, out);
}

void DrawCanvas(const Frame& frame, const BoardState& board, Canvas& out) {
  DrawScreenRows(frame, 0, kScreenH - 1, out);
  DrawBoard(board, out);
}

namespace {

// The first and last of n bytes in which `now` and `was` differ; false when
// none do. Compared a word at a time: most of a changed row is as it was
// (and the page's C library compares a byte at a time).
bool ChangedBytes(const unsigned char* now, const unsigned char* was, std::size_t n, std::size_t& first, std::size_t& last) {
  const auto word_differs = [&](std::size_t at) {
    std::uint64_t a, b;
    std::memcpy(&a, now + at, sizeof a);
    std::memcpy(&b, was + at, sizeof b);
    return a != b;
  };
  std::size_t i = 0;
  while (i + 8 <= n && !word_differs(i)) i += 8;
  while (i < n && now[i] == was[i]) ++i;
  if (i == n) return false;
  std::size_t j = n;
  while (j >= i + 8 && !word_differs(j - 8)) j -= 8;
  while (now[j - 1] == was[j - 1]) --j;  // stops by i at the latest
  first = i;
  last = j - 1;
  return true;
}

// Changed rows, top to bottom, gathered into one rectangle per run.
struct Runs {
  std::vector<CanvasRect>& out;
  bool open = false;
  void Row(int y, int left, int right) {
    if (open && out.back().y + out.back().h == y) {
      CanvasRect& r = out.back();
      const int x2 = std::max(r.x + r.w, right + 1);
      r.x = std::min(r.x, left);
      r.w = x2 - r.x;
      ++r.h;
      return;
    }
    out.push_back(CanvasRect{left, y, right - left + 1, 1});
    open = true;
  }
};

}  // namespace

bool OnlyChartDiffers(const BoardState& board, const BoardState& was) {
  BoardState rest = board;
  rest.chart = was.chart;
  rest.chart_end_ns = was.chart_end_ns;
  return rest == was;
}

void UpdateCanvas(LiveCanvas& live, const Frame& frame, const BoardState& board, std::vector<CanvasRect>& changed) {
  changed.clear();
  Runs runs{changed};
  constexpr int kBandH = kScreenH / kTextRows;
  for (int y = 0; y < kScreenH; ++y) {
    // Bands the machine did not compose anew are as they were drawn.
    if (live.drawn && !frame.redone[static_cast<std::size_t>(y / kBandH)]) {
      y += kBandH - 1 - y % kBandH;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(y) * kScreenW;
    std::size_t first = 0, last = kScreenW - 1;
    if (live.drawn && !ChangedBytes(&frame.index[at], &live.frame.index[at], kScreenW, first, last)) continue;
    std::memcpy(&live.frame.index[at + first], &frame.index[at + first], last - first + 1);
    DrawScreenArea(live.frame, y, y, static_cast<int>(first), static_cast<int>(last), live.canvas);
    runs.Row(y, static_cast<int>(first), static_cast<int>(last));
  }
  if (!live.drawn || !(board == live.board)) {
    // The chart moves on by a step many times a second: alone, only its strip.
    const bool chart_only = live.drawn && OnlyChartDiffers(board, live.board);
    if (chart_only) {
      // Only the bands whose fills differ are drawn again, aside, and only
      // their rows that differ copied in: the signals that changed in the
      // chart's span (a flat line under the grid stands as it was).
      const ChartBands was = Bands(live.board);
      const ChartBands now = Bands(board);
      live.strip.resize(static_cast<std::size_t>(kCanvasW) * kCanvasH);
      Runs strip_runs{changed};
      for (int band = 0; band < kChartBands; ++band) {
        const auto& fills = now[static_cast<std::size_t>(band)];
        if (fills == was[static_cast<std::size_t>(band)]) continue;
        DrawBand(live.strip, band, fills);
        for (int y = BandTop(band); y <= BandBottom(band); ++y) {
          const std::size_t at = static_cast<std::size_t>(y) * kCanvasW + kPlotLeft;
          std::size_t first = 0, last = 0;
          if (!ChangedBytes(reinterpret_cast<const unsigned char*>(&live.strip[at]),
                            reinterpret_cast<const unsigned char*>(&live.canvas[at]),
                            static_cast<std::size_t>(kPlotRight - kPlotLeft + 1) * sizeof(std::uint32_t), first, last))
            continue;
          const std::size_t left = first / sizeof(std::uint32_t), right = last / sizeof(std::uint32_t);
          std::copy(live.strip.begin() + static_cast<std::ptrdiff_t>(at + left),
                    live.strip.begin() + static_cast<std::ptrdiff_t>(at + right + 1),
                    live.canvas.begin() + static_cast<std::ptrdiff_t>(at + left));
          strip_runs.Row(y, kPlotLeft + static_cast<int>(left), kPlotLeft + static_cast<int>(right));
        }
      }
      live.board = board;
    } else {
      live.board = board;
      DrawBoard(live.board, live.canvas);
      changed.push_back(CanvasRect{kScreenW, 0, kCanvasW - kScreenW, kCanvasH});
      changed.push_back(CanvasRect{0, kChartTop, kScreenW, kCanvasH - kChartTop});
    }
  }
  live.drawn = true;
}

BoardPart BoardPartAt(int x, int y) {
  if (x < kLeft || x > kRight) return BoardPart::kNone;
  if (y >= kSwitchTop && y <= kSwitchBottom) return BoardPart::kSwitch;
  if (y >= kKnobTop && y <= kKnobBottom) return BoardPart::kKnob;
  if (y >= kPlugTop && y <= kPlugBottom) return BoardPart::kPlug;
  return BoardPart::kNone;
}

std::optional<HostEvent> ControlAt(int x, int y) {
  if (x < kLeft || x > kRight) return std::nullopt;
  HostEvent e;
  e.kind = HostEvent::Kind::kClock;
  if (y >= kPauseTop && y <= kPauseBottom) {
    e.value = kPauseToggle;
  } else if (y >= kRateButtonTop && y <= kRateButtonBottom) {
    e.value = x < kLeft + kHalf ? kSlower : kFaster;
  } else if (y >= kSaveTop && y <= kSaveBottom) {
    e.kind = HostEvent::Kind::kSaveChart;
  } else {
    return std::nullopt;
  }
  return e;
}

int KnobValueAt(int x) {
  const int v = ((x - kTrackLeft) * 255 + (kTrackRight - kTrackLeft) / 2) / (kTrackRight - kTrackLeft);
  return std::clamp(v, 0, 255);
}

}  // namespace platform::window
