/*
 * Draws shapes on fresh planes, whose pixels start at colour 0, and checks them in two ways. Count
 * scans the whole plane for one colour, so a missing or stray pixel shows in the total, while At
 * probes single places the shape must or must not reach. The last two tests turn to GPaint, with
 * regions that are closed, open and winding.
 */
#include "platform/machine/graphics_plane.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Plane on the heap: it is 256 KB.
std::unique_ptr<GraphicsPlane> Plane() { return std::make_unique<GraphicsPlane>(); }

int Count(const GraphicsPlane& g, int colour) {
  int n = 0;
  for (auto p : g.pixels) n += p == colour;
  return n;
}

TEST(GraphicsPlane, BoxesIncludeBothCornersInAnyOrder) {
  const std::pair<int, int> corners[][2] = {
      {{10, 20}, {30, 25}}, {{30, 25}, {10, 20}}, {{10, 25}, {30, 20}}, {{30, 20}, {10, 25}}};
  for (const auto& c : corners) {
    auto g = Plane();
    // Columns 10 to 30 and rows 20 to 25 make 21 by 6 pixels with both ends counted, whichever
    // corner comes first.
    GFillBox(*g, c[0].first, c[0].second, c[1].first, c[1].second, 4);
    EXPECT_EQ(Count(*g, 4), 21 * 6);
    EXPECT_EQ(g->At(10, 20), 4);
    EXPECT_EQ(g->At(30, 25), 4);
    EXPECT_EQ(g->At(9, 20), 0);
    EXPECT_EQ(g->At(31, 25), 0);
    EXPECT_EQ(g->At(30, 26), 0);

    auto o = Plane();
    GBox(*o, c[0].first, c[0].second, c[1].first, c[1].second, 3);
    // Top and bottom hold 21 pixels each; the sides add only rows 21 to 24, since the corners are
    // counted already.
    EXPECT_EQ(Count(*o, 3), 2 * 21 + 2 * 4);
    EXPECT_EQ(o->At(10, 25), 3);
    EXPECT_EQ(o->At(30, 20), 3);
    EXPECT_EQ(o->At(20, 22), 0);
  }
}

TEST(GraphicsPlane, ClipsEverythingOffScreen) {
  auto g = Plane();
  GFillBox(*g, -100, -100, 2, 1, 6);
  EXPECT_EQ(Count(*g, 6), 3 * 2);
  GBox(*g, 630, 390, 700, 500, 5);  // only the left and top edges show
  // Ten columns and ten rows remain on the plane, and (630, 390) belongs to both edges.
  EXPECT_EQ(Count(*g, 5), 10 + 10 - 1);
  // The width of this box does not fit an int, so a difference taken before clipping would
  // overflow.
  GFillBox(*g, std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max(), 0, 2);
  EXPECT_EQ(Count(*g, 2), 640);
  const double huge = 1e300;
  // The calls in colour 1 only have to return: huge ends, a NaN and a vast radius must neither
  // hang the drawing nor write outside the array.
  GLine(*g, -huge, -huge, huge, huge, 1);
  GLine(*g, std::numeric_limits<double>::quiet_NaN(), 0, 10, 10, 1);
  GCircle(*g, 320, 200, 1e9, 1);
  GCircle(*g, -5000, -5000, 10, 1);
  GPSet(*g, 640, 400, 7);
  GPSet(*g, -1, 3, 7);
  GPaint(*g, -1, -1, 3, 7);
  EXPECT_EQ(Count(*g, 7), 0);
  EXPECT_EQ(g->At(640, 0), -1);
  EXPECT_EQ(g->At(0, -1), -1);
}

TEST(GraphicsPlane, LinesRoundRealEndsAndIncludeBoth) {
  auto g = Plane();
  // 20.5 rounds up to 21 and 10.6 to 11, while the last point keeps the unrounded end.
  GLine(*g, 10.4, 10.6, 20.5, 10.6, 2);  // 10..21 on row 11
  EXPECT_EQ(Count(*g, 2), 12);
  EXPECT_EQ(g->At(10, 11), 2);
  EXPECT_EQ(g->At(21, 11), 2);
  EXPECT_EQ(g->last_x, 20.5);
  EXPECT_EQ(g->last_y, 10.6);

  auto d = Plane();
  GLine(*d, 100, 50, 90, 40, 4);  // a diagonal, drawn backwards
  EXPECT_EQ(Count(*d, 4), 11);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(d->At(90 + i, 40 + i), 4) << i;

  auto s = Plane();
  GLine(*s, 0, 0, 9, 3, 1);  // a shallow line: one pixel per column
  EXPECT_EQ(Count(*s, 1), 10);
  EXPECT_EQ(s->At(0, 0), 1);
  EXPECT_EQ(s->At(9, 3), 1);

  auto p = Plane();
  GLine(*p, 5, 5, 5, 5, 6);
  EXPECT_EQ(Count(*p, 6), 1);
}

TEST(GraphicsPlane, CircleOutlineAndTheLastPoint) {
  auto g = Plane();
  GCircle(*g, 100, 100, 10, 5);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{110, 100}, {90, 100}, {100, 110}, {100, 90}})
    EXPECT_EQ(g->At(x, y), 5) << x << "," << y;
  EXPECT_EQ(g->At(100, 100), 0);
  EXPECT_EQ(g->At(111, 100), 0);
  EXPECT_EQ(g->At(107, 107), 5);  // 10 / sqrt 2 on the diagonal
  EXPECT_EQ(g->last_x, 100);
  EXPECT_EQ(g->last_y, 100);
  // The outline is closed: a fill inside stays inside.
  GPaint(*g, 100, 100, 3, 5);
  EXPECT_EQ(g->At(0, 0), 0);
  EXPECT_EQ(g->At(105, 104), 3);
}

TEST(GraphicsPlane, PaintFillsUpToTheBorderColourOnly) {
  auto g = Plane();
  GBox(*g, 10, 10, 50, 40, 7);
  GFillBox(*g, 20, 20, 25, 25, 4);  // another colour inside: painted over
  GBox(*g, 30, 15, 40, 30, 3);      // fill colour inside: passed through
  // This line crosses the whole interior in the fill colour, so (49, 39) below it is reached only
  // if the fill goes on through pixels that already have its colour.
  GLine(*g, 11, 25, 49, 25, 3);
  GPaint(*g, 11, 11, 3, 7);
  EXPECT_EQ(g->At(22, 22), 3);
  EXPECT_EQ(g->At(35, 20), 3);
  EXPECT_EQ(g->At(49, 39), 3);
  EXPECT_EQ(g->At(10, 10), 7);
  EXPECT_EQ(g->At(9, 9), 0);
  EXPECT_EQ(g->At(51, 40), 0);
  EXPECT_EQ(Count(*g, 3), 39 * 29);

  // A start on the border does nothing; an open shape fills the screen.
  auto h = Plane();
  GBox(*h, 10, 10, 50, 40, 7);
  GPaint(*h, 10, 10, 2, 7);
  EXPECT_EQ(Count(*h, 2), 0);
  GPaint(*h, 0, 0, 2, 7);
  // The box and its unpainted interior, 41 by 31 pixels, are all that is left out.
  EXPECT_EQ(Count(*h, 2), 640 * 400 - 41 * 31);
}

TEST(GraphicsPlane, PaintCopesWithAMazeWithoutRecursion) {
  // A comb of thin walls makes a long winding region.
  auto g = Plane();
  // The wall at x = 2 leaves rows 398 and 399 open, the one at x = 4 rows 0 and 1, so the fill
  // must wind down and up through one-pixel corridors.
  for (int x = 2; x < 638; x += 2) {
    if ((x / 2) % 2) GLine(*g, x, 0, x, 397, 7);
    else GLine(*g, x, 2, x, 399, 7);
  }
  GPaint(*g, 0, 0, 6, 7);
  EXPECT_EQ(g->At(639, 399), 6);
  EXPECT_EQ(g->At(1, 399), 6);
  EXPECT_EQ(Count(*g, 0), 0);
}

}  // namespace
}  // namespace platform
