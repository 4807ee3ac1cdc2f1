/*
 * Checks the built-in font by looking glyphs up and reading their pixels: which codes have a
 * glyph, whether it holds ink, where narrow shapes sit in a wide cell, and which edge pixels the
 * box-drawing strokes reach. Characters given as UTF-8 literals pass through Code to become the
 * number FindGlyph takes, while the box tests give their codes directly. Each lookup is asserted
 * to be non-null before its pixels are read, as a missing glyph would otherwise be dereferenced.
 */
#include "platform/machine/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/text/sjis.h"

namespace platform {
namespace {

std::uint16_t Code(const char8_t* utf8) {
  const std::string s = sjis::Sjis(reinterpret_cast<const char*>(utf8));
  if (s.size() == 1) return static_cast<std::uint8_t>(s[0]);
  // The bytes go through uint8_t because a negative char would spread its sign bits over the lead
  // byte. The bytes 88h 9Fh give 0x889F. Only the first character of the literal counts.
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(s[0]) << 8 | static_cast<std::uint8_t>(s[1]));
}

// Counts over all 16 columns, also for a glyph 8 wide, whose own pixels lie in the upper byte of
// each row.
int Ink(const Glyph& g) {
  int n = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) n += GlyphPixel(g, x, y);
  return n;
}

TEST(Glyphs, CoverTheSingleByteAndDoubleByteRanges) {
  for (int b = 0x21; b <= 0x7E; ++b) {
    const Glyph* g = FindGlyph(static_cast<std::uint16_t>(b));
    ASSERT_NE(g, nullptr) << b;
    EXPECT_EQ(g->width, 8);
    EXPECT_GT(Ink(*g), 0) << b;
  }
  ASSERT_NE(FindGlyph(' '), nullptr);
  // The blank has a glyph without ink, which is why the loop above starts at 21h.
  EXPECT_EQ(Ink(*FindGlyph(' ')), 0);
  for (int b = 0xA1; b <= 0xDF; ++b) {
    const Glyph* g = FindGlyph(static_cast<std::uint16_t>(b));
    ASSERT_NE(g, nullptr) << b;
    EXPECT_EQ(g->width, 8);
  }
  // JIS kanji of both levels, kana, a full-width digit and a CP932 extension.
  for (const char8_t* c : {u8"亜", u8"熙", u8"あ", u8"ア", u8"１", u8"髙", u8"①"}) {
    const Glyph* g = FindGlyph(Code(c));
    ASSERT_NE(g, nullptr) << reinterpret_cast<const char*>(c);
    EXPECT_EQ(g->width, 16);
    EXPECT_GT(Ink(*g), 0);
  }
  EXPECT_EQ(FindGlyph(0x81AD), nullptr);  // an unassigned code
  EXPECT_EQ(FindGlyph(0x01), nullptr);
}

TEST(Glyphs, NarrowSymbolsAreCentredInTheFullWidthCell) {
  for (const char8_t* c : {u8"→", u8"★", u8"■", u8"▼", u8"○", u8"α", u8"Ж"}) {
    const Glyph* g = FindGlyph(Code(c));
    ASSERT_NE(g, nullptr) << reinterpret_cast<const char*>(c);
    EXPECT_EQ(g->width, 16);
    int left = 16, right = -1;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (GlyphPixel(*g, x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    // A shape 8 pixels wide centred in 16 columns leaves (16 - 8) / 2 = 4 free on each side, so
    // its ink lies in columns 4 to 11.
    EXPECT_GE(left, 4) << reinterpret_cast<const char*>(c);
    EXPECT_LE(right, 11) << reinterpret_cast<const char*>(c);
  }
}

// The NEC box-drawing codes: strokes on the middle row/column, light one
// pixel and heavy two pixels thick, reaching the cell's edges.
TEST(Glyphs, NecBoxDrawingJoinsSideBySide) {
  // Packs a column with its top pixel in bit 15, the same way a row holds its leftmost one. Pixel
  // 7 lands in bit 15 - 7 = 8, or 0x0100, so one pair of constants serves rows and columns.
  auto column = [](const Glyph& g, int x) {
    std::uint16_t bits = 0;
    for (int y = 0; y < 16; ++y) bits = static_cast<std::uint16_t>(bits << 1 | GlyphPixel(g, x, y));
    return bits;
  };
  auto row = [](const Glyph& g, int y) { return g.rows[y]; };
  const std::uint16_t light = 0x0100;  // row or column 7 only
  const std::uint16_t heavy = 0x0180;  // 7 and 8
  struct Edge {
    std::uint16_t code;
    std::uint16_t left, right, top, bottom;  // the pixels along each edge
  };
  const Edge edges[] = {
      {0x86A2, light, light, 0, 0},          // ─
      {0x86A3, heavy, heavy, 0, 0},          // ━
      {0x86A4, 0, 0, light, light},          // │
      {0x86A5, 0, 0, heavy, heavy},          // ┃
      {0x86B1, 0, heavy, 0, heavy},          // ┏
      {0x86B5, heavy, 0, 0, heavy},          // ┓
      {0x86B9, 0, heavy, heavy, 0},          // ┗
      {0x86BD, heavy, 0, heavy, 0},          // ┛
      {0x86C2, 0, light, heavy, heavy},      // ┠
      {0x86CA, light, 0, heavy, heavy},      // ┨
      {0x86ED, heavy, heavy, heavy, heavy},  // ╋
      {0x86AE, 0, light, 0, light},          // ┌
      {0x86CE, light, light, 0, light},      // ┬
  };
  // Only the four outer edges are compared, since they decide whether neighbouring cells join. For
  // ┏ the left and top edges must be empty, and the right and bottom ones show two pixels each.
  for (const Edge& e : edges) {
    const Glyph* g = FindGlyph(e.code);
    ASSERT_NE(g, nullptr) << std::hex << e.code;
    EXPECT_EQ(g->width, 16);
    EXPECT_EQ(column(*g, 0), e.left) << std::hex << e.code;
    EXPECT_EQ(column(*g, 15), e.right) << std::hex << e.code;
    EXPECT_EQ(row(*g, 0), e.top) << std::hex << e.code;
    EXPECT_EQ(row(*g, 15), e.bottom) << std::hex << e.code;
  }
  // A corner is closed: ┏ has its crossing block filled.
  const Glyph* corner = FindGlyph(0x86B1);
  ASSERT_NE(corner, nullptr);
  // 0x01FF is columns 7 to 15: the stroke starts at the left side of the vertical one and runs to
  // the cell's edge. Row 6 being empty shows that nothing sticks out above the corner.
  EXPECT_EQ(corner->rows[7], 0x01FF);
  EXPECT_EQ(corner->rows[8], 0x01FF);
  EXPECT_EQ(corner->rows[6], 0);

  // The JIS box pieces of row 8 are drawn alike, so both kinds join.
  const std::pair<std::uint16_t, std::uint16_t> same[] = {{0x849F, 0x86A2}, {0x84AC, 0x86B1}, {0x84B4, 0x86ED}};
  for (auto [jis, nec] : same) {
    const Glyph* a = FindGlyph(jis);
    const Glyph* b = FindGlyph(nec);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->width, 16);
    // The glyphs must agree in every pixel, not just at the edges.
    for (int y = 0; y < 16; ++y) EXPECT_EQ(a->rows[y], b->rows[y]) << std::hex << jis << " row " << y;
  }
}

}  // namespace
}  // namespace platform
