// The interface board: simple shapes and labels from the screen font.
#include "platform/backends/window_board.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/sjis.h"
#include "platform/glyphs.h"

namespace platform::window {
namespace {

// These positions serve both the drawing and the hit tests in BoardPartAt and KnobValueAt, so
// moving one moves the picture and its clickable area together.
constexpr int kLeft = kScreenW + 16;  // the board's content column
constexpr int kRight = kCanvasW - 16;
constexpr int kLampTop = 32;
constexpr int kLampPitch = 20;
constexpr int kSwitchTop = 224, kSwitchBottom = 248;
// Both ends are inclusive: 128 pixels give 127 steps for 255 value steps, so about two values
// share a pixel.
constexpr int kTrackLeft = kLeft, kTrackRight = kLeft + 127;  // 128 px
constexpr int kTrackY = 296;
constexpr int kKnobTop = 284, kKnobBottom = 308;
constexpr int kPlugTop = 324, kPlugBottom = 348;
constexpr int kDeviceTop = 360;

constexpr std::uint32_t kPanel = 0xFF24282C;
constexpr std::uint32_t kLabel = 0xFFC8D0D8;
constexpr std::uint32_t kLampOff = 0xFF4A1C1C;
constexpr std::uint32_t kLampOn = 0xFFFF3C28;
constexpr std::uint32_t kButton = 0xFF3C444C;
constexpr std::uint32_t kLit = 0xFFFFE040;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kDim = 0xFF707880;

// Corners are inclusive and clipped to the canvas; the canvas must already have its full size,
// because the index is not checked against it.
void Fill(Canvas& c, int x1, int y1, int x2, int y2, std::uint32_t argb) {
  for (int y = std::max(y1, 0); y <= std::min(y2, kCanvasH - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, kCanvasW - 1); ++x)
      c[static_cast<std::size_t>(y * kCanvasW + x)] = argb;
}

// The bound r * r + r is close to (r + 0.5) squared and rounds the rim. For r = 7 it is 56, so (7,
// 2) with 53 is inside; with 49 only a single pixel would stick out on each side.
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
    // A character without a glyph still takes its width, leaving a gap, so the result agrees with
    // TextWidth.
    x += w;
  }
  return x - x0;
}

// Must use the same 16 and 8 pixel steps as Text, or centred labels and the right-aligned reading
// shift.
int TextWidth(std::string_view text) {
  int w = 0;
  for (const sjis::Char ch : sjis::Chars(text)) w += ch.IsDouble() ? 16 : 8;
  return w;
}

void Button(Canvas& c, int top, int bottom, std::string_view label, bool lit) {
  Fill(c, kLeft, top, kRight, bottom, lit ? kLit : kButton);
  const int w = TextWidth(label);
  // Centres the 16-pixel-high text: for the switch, 224 to 248, the middle is 236 and the text
  // starts at y 228.
  Text(c, (kLeft + kRight + 1 - w) / 2, (top + bottom + 1) / 2 - 8, label, lit ? kBlack : kWhite);
}

// Adding 127 rounds to the nearest pixel: 0 lands on the left end, 128 on offset 64 and 255 on
// offset 127.
int KnobX(int value) { return kTrackLeft + (std::clamp(value, 0, 255) * (kTrackRight - kTrackLeft) + 127) / 255; }

// A real device behind the ports: its kind and line, and whether it answers.
// While it is live, the switch and the knob above show what it reports.
void DrawDevice(const BoardState& b, Canvas& c) {
  static const std::string kLive = sjis::Sjis(u8"接続中");
  static const std::string kWaiting = sjis::Sjis(u8"応答待ち");
  static const std::string kNoAnswer = sjis::Sjis(u8"応答なし");
  static const std::string kGone = sjis::Sjis(u8"未接続");
  std::string name = b.device;
  // Keeps the first word and the last part of the path: "abc /dev/xyz" becomes "abc xyz". Without
  // a space, find gives npos, npos + 1 wraps to 0, and only the last part remains.
  if (const auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(0, name.find(' ') + 1) + name.substr(slash + 1);
  // Sixteen bytes at 8 pixels each make 128 pixels, the width of the knob's track.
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
  Text(c, kLeft, kDeviceTop + 18, *state, colour);
}

}  // namespace

void DrawBoard(const BoardState& b, Canvas& c) {
  c.resize(static_cast<std::size_t>(kCanvasW) * kCanvasH);
  static const std::string kOutputs = sjis::Sjis(u8"出力");
  static const std::string kInput = sjis::Sjis(u8"入力");
  static const std::string kAd = sjis::Sjis(u8"A/D");
  static const std::string kPlugged = sjis::Sjis(u8"接続");
  static const std::string kUnplugged = sjis::Sjis(u8"未接続");
  // The whole panel is filled first, so nothing of the previous state, such as a longer device
  // name, stays behind.
  Fill(c, kScreenW, 0, kCanvasW - 1, kCanvasH - 1, kPanel);

  Text(c, kLeft, 8, kOutputs, kLabel);
  for (int i = 0; i < 8; ++i) {
    const int y = kLampTop + i * kLampPitch;
    Text(c, kLeft + 8, y, std::to_string(i + 1), kLabel);
    // Bit 0 is output 1: outputs = 5 lights lamps 1 and 3.
    Disc(c, kLeft + 48, y + 8, 7, (b.outputs >> i) & 1 ? kLampOn : kLampOff);
  }

  Text(c, kLeft, kSwitchTop - 24, kInput, kLabel);
  Button(c, kSwitchTop, kSwitchBottom, b.input_on ? "ON" : "OFF", b.input_on);

  // Clamped once here so that the printed number, the voltage and the knob agree; 255 shows as
  // 5.00V.
  const int value = std::clamp(b.ad_value, 0, 255);
  char reading[32];
  std::snprintf(reading, sizeof reading, "%3d %.2fV", value, value * 0.0196);
  Text(c, kLeft, kKnobTop - 24, kAd, kLabel);
  // kRight is itself a panel pixel, hence the + 1 that makes the text end exactly on it.
  Text(c, kRight + 1 - TextWidth(reading), kKnobTop - 24, reading, b.ad_plugged ? kLabel : kDim);
  Fill(c, kTrackLeft, kTrackY - 1, kTrackRight, kTrackY + 1, kDim);
  const int kx = KnobX(value);
  Fill(c, kx - 3, kKnobTop + 2, kx + 3, kKnobBottom - 2, b.ad_plugged ? kLit : kDim);
  Button(c, kPlugTop, kPlugBottom, b.ad_plugged ? kPlugged : kUnplugged, b.ad_plugged);
  if (!b.device.empty()) DrawDevice(b, c);
}

// Copies rows top to bottom, both inclusive, so a caller can refresh just a band. The board's
// columns to the right are left alone, since canvas rows are longer than screen rows.
void DrawScreenRows(const Frame& frame, int top, int bottom, Canvas& out) {
  out.resize(static_cast<std::size_t>(kCanvasW) * kCanvasH);
  std::uint32_t palette[8];
  for (int i = 0; i < 8; ++i) palette[i] = 0xFF000000u | PaletteRgb(i);
  for (int y = std::max(top, 0); y <= std::min(bottom, kScreenH - 1); ++y)
    for (int x = 0; x < kScreenW; ++x)
      out[static_cast<std::size_t>(y * kCanvasW + x)] = palette[frame.index[static_cast<std::size_t>(y * kScreenW + x)] & 7];
}

void DrawCanvas(const Frame& frame, const BoardState& board, Canvas& out) {
  DrawScreenRows(frame, 0, kScreenH - 1, out);
  DrawBoard(board, out);
}

// The whole width of the content column counts for each part; the three bands do not overlap, so
// the order of the tests does not matter.
BoardPart BoardPartAt(int x, int y) {
  if (x < kLeft || x > kRight) return BoardPart::kNone;
  if (y >= kSwitchTop && y <= kSwitchBottom) return BoardPart::kSwitch;
  if (y >= kKnobTop && y <= kKnobBottom) return BoardPart::kKnob;
  if (y >= kPlugTop && y <= kPlugBottom) return BoardPart::kPlug;
  return BoardPart::kNone;
}

// The reverse of KnobX, rounded to the nearest value; positions beyond the track give 0 or 255.
// The round trip is not exact: 128 is drawn at offset 64, which reads back as 129.
int KnobValueAt(int x) {
  const int v = ((x - kTrackLeft) * 255 + (kTrackRight - kTrackLeft) / 2) / (kTrackRight - kTrackLeft);
  return std::clamp(v, 0, 255);
}

}  // namespace platform::window
