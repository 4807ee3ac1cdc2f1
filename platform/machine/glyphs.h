#pragma once
// The screen font, compiled in from unifont at build time (rk_glyphs).
#include <cstdint>

namespace platform {

// 16 rows of pixels; `width` is 8 or 16. Bit 15 of a row is its leftmost
// pixel, for both widths. A double-byte character whose shape is only 8
// pixels wide is stored already centred in a 16-pixel glyph.
struct Glyph {
  std::uint8_t width;
  std::uint16_t rows[16];
};

inline bool GlyphPixel(const Glyph& g, int x, int y) { return (g.rows[y] >> (15 - x)) & 1; }

// The glyph of a single-byte code (ASCII 20h..7Eh, half-width katakana
// A1h..DFh) or a double-byte Shift-JIS code (lead << 8 | trail); nullptr
// when the font has none.
const Glyph* FindGlyph(std::uint16_t code);

}  // namespace platform
