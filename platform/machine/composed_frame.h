#pragma once
// The frame shown: graphics with the text composed over it.
#include <array>
#include <cstdint>
#include <string>

#include "platform/machine/graphics_plane.h"
#include "platform/machine/text_plane.h"

namespace platform {

// 0xRRGGBB for colours 0..7.
std::uint32_t PaletteRgb(int colour);

inline constexpr std::array<bool, kTextRows> kEveryRow = [] {
  std::array<bool, kTextRows> all{};
  all.fill(true);
  return all;
}();

struct Frame {
  std::array<std::uint8_t, kScreenW * kScreenH> index{};  // palette index per pixel
  // Which text rows' bands were composed anew the last time (all of them
  // after ComposeFrame): a backend that keeps the frame it showed compares
  // only those.
  std::array<bool, kTextRows> redone = kEveryRow;
};

// A blank cell shows the graphics; colour-0 text is black glyphs over the
// graphics; colours 8..15 are reverse video. The cursor is drawn when on.
void ComposeFrame(const TextPlane& t, const GraphicsPlane& g, Frame& out);

// What a frame was last composed from, so that the next one redoes only the
// text rows whose cells, graphics or cursor differ (an animation changes a
// few rows a frame).
struct ComposedFrom {
  bool valid = false;
  std::array<TextCell, kTextCols * kTextRows> cells{};
  std::array<std::uint8_t, kScreenW * kScreenH> pixels{};
  std::array<std::uint64_t, kGraphicsBands> band_writes{};  // the plane's counts when they were copied
  int cursor_row = 0;  // 0: no cursor shown
  int cursor_col = 0;
};

// The same picture as ComposeFrame, into the `out` that `from` describes.
void ComposeChangedRows(const TextPlane& t, const GraphicsPlane& g, Frame& out, ComposedFrom& from);

// Snapshot files: <base>.txt (25 rows as UTF-8, a full-width character once,
// trailing blanks kept to column 80) and <base>.png (640 x 400).
std::string TextSnapshot(const TextPlane& t);
// The PNG file of a frame: 8-bit palette, exact and deterministic.
std::string PngBytes(const Frame& f);
// Throws std::runtime_error naming the path when it cannot be written.
void WritePng(const Frame& f, const std::string& path);

}  // namespace platform
