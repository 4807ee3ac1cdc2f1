// Composing the frame and writing the snapshot files.
#include "platform/machine/composed_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#ifndef __EMSCRIPTEN__  // the page shows its canvas and writes no PNG files
#include <zlib.h>
#endif

#include "platform/text/sjis.h"
#include "platform/machine/glyphs.h"

namespace platform {
namespace {

// A cell is 8 by 16 pixels, so column 80 starts at x = 632 and row 25 at y = 384.
constexpr int kCellW = 8;
constexpr int kCellH = 16;
static_assert(kCellH == kGraphicsBandH, "a text row is a band of the graphics");
constexpr int kCursorColour = 7;

// Whether n bytes (a multiple of 8) are the same, compared a word at a
// time: the page's C library compares a byte at a time.
bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  // Each step reads eight bytes, so a length that is no multiple of 8 would read past the end of
  // both arrays.
  for (std::size_t i = 0; i < n; i += 8) {
    std::uint64_t x, y;
    // memcpy loads the word whatever the alignment of the bytes.
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) return false;
  }
  return true;
}
// A band is 16 * 640 = 10240 bytes, which makes 1280 words.
static_assert(kCellH * kScreenW % 8 == 0, "a band is compared in whole words");

// Nothing is checked here: an x past 639 lands on the next pixel line, so callers must cut to the
// screen first.
void PutPixel(Frame& f, int x, int y, int colour) {
  f.index[static_cast<std::size_t>(y * kScreenW + x)] = static_cast<std::uint8_t>(colour);
}

// Draws over what `out` already holds, so the band's graphics must be in place before. Row and
// column count from 1.
void DrawCell(const TextCell& cell, int row, int col, Frame& out) {
  const int x0 = (col - 1) * kCellW;
  const int y0 = (row - 1) * kCellH;
  // A wide cell in column 80 starts at x0 = 632 and is cut to 8 pixels; its right half would
  // otherwise appear at the left edge, one line lower.
  const int width = std::min(cell.wide ? 2 * kCellW : kCellW, kScreenW - x0);
  const int colour = cell.colour & 15;
  const bool reverse = colour >= 8;
  // The paper is filled before any glyph is looked up, so a reverse blank, or a reverse code that
  // has no glyph, still gives a solid block. Colour 12 fills with 12 - 8 = 4.
  if (reverse) {
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < width; ++x) PutPixel(out, x0 + x, y0 + y, colour - 8);
  }
  // Most cells are blanks, which leave the graphics as they are.
  static const bool blank_is_empty = [] {
    // Worked out once, at the first call. A font whose blank has pixels set turns the shortcut
    // below off.
    const Glyph* g = FindGlyph(' ');
    return g == nullptr || std::all_of(std::begin(g->rows), std::end(g->rows), [](std::uint16_t r) { return r == 0; });
  }();
  if (cell.code == ' ' && !reverse && blank_is_empty) return;
  const Glyph* glyph = FindGlyph(cell.code);
  if (glyph == nullptr) return;
  const int ink = reverse ? 0 : colour;
  // A glyph wider than its cell is cut, and a narrower one leaves the rest of the cell as it was.
  const int glyph_w = std::min<int>(glyph->width, width);
  for (int y = 0; y < kCellH; ++y) {
    if (glyph->rows[y] == 0) continue;  // most rows of most cells (the blanks) are empty
    for (int x = 0; x < glyph_w; ++x)
      if (GlyphPixel(*glyph, x, y)) PutPixel(out, x0 + x, y0 + y, ink);
  }
}

#ifndef __EMSCRIPTEN__
// PNG chunk: length, type, data, CRC over type and data.
void AppendChunk(std::string& png, const char* type, const std::string& data) {
  // The length counts the data alone, without the four bytes of the type.
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int s = 24; s >= 0; s -= 8) png += static_cast<char>((n >> s) & 0xFF);
  // Type and data are joined so that one crc32 call covers both; `type` must hold at least four
  // characters.
  const std::string body = std::string(type, 4) + data;
  png += body;
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  for (int s = 24; s >= 0; s -= 8) png += static_cast<char>((crc >> s) & 0xFF);
}

// High byte first, as PNG stores its numbers: 640 becomes 00 00 02 80.
void AppendU32(std::string& s, std::uint32_t v) {
  for (int sh = 24; sh >= 0; sh -= 8) s += static_cast<char>((v >> sh) & 0xFF);
}
#endif

}  // namespace

// Only the low three bits count, so 12 gives the same red as 4.
std::uint32_t PaletteRgb(int colour) {
  // Colour bits: 1 blue, 2 green, 4 red, each at full intensity.
  const int c = colour & 7;
  return ((c & 4) ? 0xFF0000u : 0u) | ((c & 2) ? 0x00FF00u : 0u) | ((c & 1) ? 0x0000FFu : 0u);
}

namespace {

// A cursor outside the text grid counts as not shown, which keeps ComposeRow from drawing it
// outside the picture.
bool CursorShown(const TextPlane& t) {
  return t.cursor_on && t.row >= 1 && t.row <= kTextRows && t.col >= 1 && t.col <= kTextCols;
}

// One text row's band of the picture: its graphics, its cells, the cursor
// when it stands in this row.
void ComposeRow(const TextPlane& t, const GraphicsPlane& g, int r, Frame& out) {
  const std::size_t first = static_cast<std::size_t>((r - 1) * kCellH) * kScreenW;
  // This copy also wipes the text and cursor of the previous composition, so it has to come before
  // the cells.
  std::copy_n(g.pixels.begin() + static_cast<std::ptrdiff_t>(first), kCellH * kScreenW,
              out.index.begin() + static_cast<std::ptrdiff_t>(first));
  for (int c = 1; c <= kTextCols; ++c) {
    const TextCell& cell = t.At(r, c);
    // A wide cell paints 16 pixels, its trail's half included; drawing the trail as well could
    // spoil that half.
    if (!cell.trail) DrawCell(cell, r, c, out);
  }
  if (CursorShown(t) && t.row == r) {
    const int x0 = (t.col - 1) * kCellW;
    const int y0 = (t.row - 1) * kCellH;
    for (int y = 14; y < kCellH; ++y)
      for (int x = 0; x < kCellW; ++x) PutPixel(out, x0 + x, y0 + y, kCursorColour);
  }
}

}  // namespace

// Keeps no record of what it drew: a ComposedFrom held for `out` no longer describes it
// afterwards.
void ComposeFrame(const TextPlane& t, const GraphicsPlane& g, Frame& out) {
  for (int r = 1; r <= kTextRows; ++r) ComposeRow(t, g, r, out);
  out.redone.fill(true);
}

void ComposeChangedRows(const TextPlane& t, const GraphicsPlane& g, Frame& out, ComposedFrom& from) {
  // A hidden cursor is taken as 0, 0. Switching it off is then a move away from its old row, and
  // moving it while hidden redoes nothing.
  const int cursor_row = CursorShown(t) ? t.row : 0;
  const int cursor_col = CursorShown(t) ? t.col : 0;
  for (int r = 1; r <= kTextRows; ++r) {
    const auto cells = t.cells.begin() + (r - 1) * kTextCols;
    const auto seen_cells = from.cells.begin() + (r - 1) * kTextCols;
    const std::size_t first = static_cast<std::size_t>((r - 1) * kCellH) * kScreenW;
    // A move from row 7 to row 9 concerns both: row 7 has to lose the cursor and row 9 to gain it.
    const bool cursor_here = r == cursor_row || r == from.cursor_row;
    const auto band = static_cast<std::size_t>(r - 1);
    // A band not written since it was copied is as it was; one written may
    // still hold the same pixels (a picture drawn again over itself).
    const bool same_graphics =
        g.band_writes[band] == from.band_writes[band] ||
        SameBytes(&g.pixels[first], &from.pixels[first], static_cast<std::size_t>(kCellH) * kScreenW);
    // Until `valid` is set every row is composed, even where the zeroed copies happen to match an
    // empty screen.
    const bool same = from.valid && std::equal(cells, cells + kTextCols, seen_cells) && same_graphics &&
                      !(cursor_here && (cursor_row != from.cursor_row || cursor_col != from.cursor_col));
    out.redone[band] = !same;
    // Taken over for skipped rows too: their pixels were just found equal, so the next call needs
    // no byte comparison unless the band is written again.
    from.band_writes[band] = g.band_writes[band];
    if (same) continue;
    ComposeRow(t, g, r, out);
    std::copy(cells, cells + kTextCols, seen_cells);
    std::memcpy(&from.pixels[first], &g.pixels[first], static_cast<std::size_t>(kCellH) * kScreenW);
  }
  // Stored only after the loop, since each row is compared with the old position.
  from.cursor_row = cursor_row;
  from.cursor_col = cursor_col;
  from.valid = true;
}

std::string TextSnapshot(const TextPlane& t) {
  std::string out;
  for (int r = 1; r <= kTextRows; ++r) {
    out += sjis::Utf8(TextRowBytes(t, r, 1, kTextCols));
    out += '\n';
  }
  return out;
}

std::string PngBytes(const Frame& f) {
#ifdef __EMSCRIPTEN__
  (void)f;
  throw std::runtime_error("the page writes no PNG files");
#else
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  AppendU32(ihdr, kScreenW);
  AppendU32(ihdr, kScreenH);
  ihdr += '\x08';  // bit depth
  ihdr += '\x03';  // palette colour
  ihdr += std::string(3, '\0');  // deflate, adaptive filter, no interlace
  AppendChunk(png, "IHDR", ihdr);

  std::string plte;
  // Eight entries is the whole palette, which is why the pixels below are masked with 7.
  for (int c = 0; c < 8; ++c) {
    const std::uint32_t rgb = PaletteRgb(c);
    plte += static_cast<char>((rgb >> 16) & 0xFF);
    plte += static_cast<char>((rgb >> 8) & 0xFF);
    plte += static_cast<char>(rgb & 0xFF);
  }
  AppendChunk(png, "PLTE", plte);

  std::string raw;
  // One filter byte and 640 pixels a line: 641 * 400 = 256400 bytes.
  raw.reserve(static_cast<std::size_t>(kScreenH) * (kScreenW + 1));
  for (int y = 0; y < kScreenH; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < kScreenW; ++x)
      raw += static_cast<char>(f.index[static_cast<std::size_t>(y * kScreenW + x)] & 7);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("PNG: compression failed");
  // compress2 has put the real size in packed_size; without the cut the unused rest of the buffer
  // would go into the chunk.
  packed.resize(packed_size);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", "");
  return png;
#endif
}

void WritePng(const Frame& f, const std::string& path) {
  // Built before the file is opened, so a failed compression leaves an existing file untouched.
  const std::string png = PngBytes(f);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  // fwrite may only fill the buffer. The flush brings a full disk to light here, because the
  // result of the closing fclose is dropped.
  if (std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() || std::fflush(file.get()) != 0)
    throw std::runtime_error("cannot write " + path);
}

}  // namespace platform
