#pragma once
// The 640 x 400 graphics plane: one palette index per pixel.
#include <array>
#include <vector>
#include <cstdint>

namespace platform {

inline constexpr int kScreenW = 640;
inline constexpr int kScreenH = 400;
// The pixel rows of one text row: the bands a frame is composed in.
inline constexpr int kGraphicsBandH = 16;
inline constexpr int kGraphicsBands = kScreenH / kGraphicsBandH;

struct GraphicsPlane {
  std::array<std::uint8_t, kScreenW * kScreenH> pixels{};
  double last_x = 0;  // the last point drawn
  double last_y = 0;
  // The flood fill's visited marks: a pixel is visited in this fill when its
  // mark equals the fill's number, so no map is cleared for each fill.
  std::vector<std::uint32_t> paint_marks;
  std::uint32_t paint_number = 0;
  // Writes into each band so far: a composer that saw a band's count finds
  // the band as it was without comparing its pixels.
  std::array<std::uint64_t, kGraphicsBands> band_writes{};
  int At(int x, int y) const;  // -1 outside
};

void GClear(GraphicsPlane& g, int colour);
void GPSet(GraphicsPlane& g, double x, double y, int colour);
void GLine(GraphicsPlane& g, double x1, double y1, double x2, double y2, int colour);
void GBox(GraphicsPlane& g, int x1, int y1, int x2, int y2, int colour);
void GFillBox(GraphicsPlane& g, int x1, int y1, int x2, int y2, int colour);
void GCircle(GraphicsPlane& g, double cx, double cy, double r, int colour);
void GPaint(GraphicsPlane& g, int x, int y, int fill, int border);

}  // namespace platform
