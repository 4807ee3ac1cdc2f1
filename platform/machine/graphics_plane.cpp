// The graphics plane's drawing operations. Every operation clips to the
// screen, so coordinates far outside it are harmless.
#include "platform/machine/graphics_plane.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Far enough outside the screen that clipping hides it, small enough that
// a line walk stays cheap and the arithmetic cannot overflow.
constexpr long kFar = 1 << 16;

long ToPixel(double v) {
  // NaN passes through clamp unchanged and has no defined rounding, so it becomes a point off the
  // screen.
  if (std::isnan(v)) return -kFar;
  // Clamping comes first because lround has no defined result for a value that does not fit a
  // long. Halves round away from zero: 2.5 gives 3, and -0.5 gives -1, which is off the screen.
  return std::lround(std::clamp(v, static_cast<double>(-kFar), static_cast<double>(kFar)));
}

bool Inside(long x, long y) { return x >= 0 && x < kScreenW && y >= 0 && y < kScreenH; }

// Keeps the low three bits, so 8 becomes 0 and 9 becomes 1.
std::uint8_t Ink(int colour) { return static_cast<std::uint8_t>(colour & 7); }

// The row must already be on the screen, as the index is not checked here. The counter tells that
// a band was written to, not that a pixel in it changed.
void Wrote(GraphicsPlane& g, long y) { ++g.band_writes[static_cast<std::size_t>(y / kGraphicsBandH)]; }

void Plot(GraphicsPlane& g, long x, long y, std::uint8_t ink) {
  if (!Inside(x, y)) return;
  g.pixels[static_cast<std::size_t>(y * kScreenW + x)] = ink;
  Wrote(g, y);
}

void Span(GraphicsPlane& g, long x1, long x2, long y, std::uint8_t ink) {
  if (y < 0 || y >= kScreenH) return;
  x1 = std::max(x1, 0L);
  x2 = std::min(x2, static_cast<long>(kScreenW - 1));
  for (long x = x1; x <= x2; ++x) g.pixels[static_cast<std::size_t>(y * kScreenW + x)] = ink;
  Wrote(g, y);
}

void Bresenham(GraphicsPlane& g, long x0, long y0, long x1, long y1, std::uint8_t ink) {
  const long dx = std::labs(x1 - x0);
  const long dy = -std::labs(y1 - y0);
  const long sx = x0 < x1 ? 1 : -1;
  const long sy = y0 < y1 ? 1 : -1;
  // dy is negative, so err weighs both axes at once. From (0,0) to (4,2), dx = 4, dy = -2 and err
  // starts at 2; the walk plots (0,0), (1,1), (2,1), (3,2), (4,2).
  long err = dx + dy;
  for (;;) {
    // Points off the screen are walked too and dropped by Plot, so the visible part of a line has
    // the same pixels as if nothing were clipped.
    Plot(g, x0, y0, ink);
    if (x0 == x1 && y0 == y1) break;
    const long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// A box's edges from two corners given either way round.
struct Box {
  long left, right, top, bottom;
};

Box BoxOf(int x1, int y1, int x2, int y2) {
  Box b{x1, x2, y1, y2};
  if (b.left > b.right) std::swap(b.left, b.right);
  if (b.top > b.bottom) std::swap(b.top, b.bottom);
  return b;
}

}  // namespace

int GraphicsPlane::At(int x, int y) const {
  // -1 cannot be mistaken for a colour, as drawing stores only 0 to 7.
  if (!Inside(x, y)) return -1;
  return pixels[static_cast<std::size_t>(y * kScreenW + x)];
}

void GClear(GraphicsPlane& g, int colour) {
  g.pixels.fill(Ink(colour));
  for (std::uint64_t& n : g.band_writes) ++n;
}

void GPSet(GraphicsPlane& g, double x, double y, int colour) {
  Plot(g, ToPixel(x), ToPixel(y), Ink(colour));
  // The last point is kept as given, neither rounded nor clipped, even when nothing was visible.
  g.last_x = x;
  g.last_y = y;
}

void GLine(GraphicsPlane& g, double x1, double y1, double x2, double y2, int colour) {
  Bresenham(g, ToPixel(x1), ToPixel(y1), ToPixel(x2), ToPixel(y2), Ink(colour));
  g.last_x = x2;
  g.last_y = y2;
}

void GBox(GraphicsPlane& g, int x1, int y1, int x2, int y2, int colour) {
  g.last_x = x2;
  g.last_y = y2;
  const Box b = BoxOf(x1, y1, x2, y2);
  const std::uint8_t ink = Ink(colour);
  Span(g, b.left, b.right, b.top, ink);
  Span(g, b.left, b.right, b.bottom, ink);
  // Box corners do not pass through ToPixel, so the rows are cut to the screen before the loop; a
  // corner at y = 2000000000 would otherwise cost that many turns.
  for (long y = std::max(b.top, 0L); y <= std::min(b.bottom, static_cast<long>(kScreenH - 1)); ++y) {
    Plot(g, b.left, y, ink);
    Plot(g, b.right, y, ink);
  }
}

void GFillBox(GraphicsPlane& g, int x1, int y1, int x2, int y2, int colour) {
  g.last_x = x2;
  g.last_y = y2;
  const Box b = BoxOf(x1, y1, x2, y2);
  const std::uint8_t ink = Ink(colour);
  for (long y = std::max(b.top, 0L); y <= std::min(b.bottom, static_cast<long>(kScreenH - 1)); ++y)
    Span(g, b.left, b.right, y, ink);
}

void GCircle(GraphicsPlane& g, double cx, double cy, double r, int colour) {
  // The centre stays the last point, as the relative drawings expect.
  g.last_x = cx;
  g.last_y = cy;
  const long x0 = ToPixel(cx);
  const long y0 = ToPixel(cy);
  const long radius = ToPixel(r);
  // A negative or NaN radius draws nothing, but the last point has already moved to the centre.
  if (radius < 0) return;
  const std::uint8_t ink = Ink(colour);
  long x = radius;
  long y = 0;
  // Midpoint circle for one eighth of the arc. Radius 3 starts with err = -2 and gives (3,0),
  // (3,1) and (2,2), then stops as x falls below y.
  long err = 1 - radius;
  while (x >= y) {
    // The eight mirror images of (x, y) complete the circle; with radius 0 they all fall on the
    // centre.
    const long px[8] = {x, y, -y, -x, -x, -y, y, x};
    const long py[8] = {y, x, x, y, -y, -x, -x, -y};
    for (int i = 0; i < 8; ++i) Plot(g, x0 + px[i], y0 + py[i], ink);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void GPaint(GraphicsPlane& g, int x, int y, int fill, int border) {
  g.last_x = x;
  g.last_y = y;
  if (!Inside(x, y)) return;
  const std::uint8_t ink = Ink(fill);
  const int stop = border & 7;
  // Pixels already in the fill colour are passed through, not taken for a
  // border, so a visited map keeps the walk finite.
  if (g.paint_marks.empty() || ++g.paint_number == 0) {
    // A new number for each fill makes all older marks stale without wiping the map. When the
    // number wraps to 0, old marks could match new ones, so the map is cleared and counting
    // restarts at 1, leaving 0 for "never visited".
    g.paint_marks.assign(static_cast<std::size_t>(kScreenW) * kScreenH, 0);
    g.paint_number = 1;
  }
  const std::uint32_t mark = g.paint_number;
  std::uint32_t* const marks = g.paint_marks.data();
  std::uint8_t* const pixels = g.pixels.data();
  // Open: not visited in this fill, not the border.
  const auto open = [&](std::size_t i) { return marks[i] != mark && pixels[i] != stop; };
  std::vector<std::pair<int, int>> stack;
  stack.reserve(64);
  stack.emplace_back(x, y);
  while (!stack.empty()) {
    const auto [sx, sy] = stack.back();
    stack.pop_back();
    const std::size_t row = static_cast<std::size_t>(sy) * kScreenW;
    // A run filled since this seed was pushed may have covered it, so it is tested again here.
    // This also ends the fill at once when the starting pixel has the border colour.
    if (!open(row + static_cast<std::size_t>(sx))) continue;
    int left = sx;
    while (left > 0 && open(row + static_cast<std::size_t>(left - 1))) --left;
    int right = sx;
    while (right < kScreenW - 1 && open(row + static_cast<std::size_t>(right + 1))) ++right;
    for (std::size_t i = row + static_cast<std::size_t>(left); i <= row + static_cast<std::size_t>(right); ++i) {
      // The mark is what stops a second visit: a pixel in the fill colour still looks open by its
      // colour alone.
      marks[i] = mark;
      pixels[i] = ink;
    }
    Wrote(g, sy);
    // One seed per open run in the rows above and below.
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kScreenH) continue;
      const std::size_t next = static_cast<std::size_t>(ny) * kScreenW;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(next + static_cast<std::size_t>(px));
        // For a run over columns 2 to 9 and a next row open at 2-4 and 7-9, seeds go in at 2 and
        // 7. The scan left and right from each seed finds any part of its run beyond these
        // columns.
        if (o && !in_run) stack.emplace_back(px, ny);
        in_run = o;
      }
    }
  }
}

}  // namespace platform
