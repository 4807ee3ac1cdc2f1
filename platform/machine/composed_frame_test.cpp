/*
 * Checks how text, graphics and cursor are laid over each other in a frame, and how a screen
 * becomes snapshot text and a PNG. The tests that look at pixels draw on a fresh screen's two
 * planes, compose them and read palette indexes back. Expected cells come from the same font the
 * composer draws with, so placement and colours are tested, not the shapes of the characters. The
 * PNG is taken apart again with zlib, and the composer that redoes changed rows is held against
 * the full one after each of a series of changes.
 */
#include "platform/machine/composed_frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>
#include <zlib.h>

#include "platform/text/sjis.h"
#include "platform/machine/glyphs.h"

namespace platform {
namespace {

struct Screen {
  TextPlane text;
  GraphicsPlane graphics;
  Frame frame;
};

// The screen lives on the heap because its frame alone holds 640 * 400 = 256000 bytes. The cursor
// is off so that a test finds only the pixels it drew itself.
std::unique_ptr<Screen> MakeScreen() {
  auto s = std::make_unique<Screen>();
  s->text.cursor_on = false;
  return s;
}

int Pixel(const Frame& f, int x, int y) { return f.index[static_cast<std::size_t>(y * kScreenW + x)]; }

// Checks every pixel of the cell at (row, col), `cells` wide, against the
// glyph: ink where the glyph is set, `paper` elsewhere.
void ExpectCell(const Frame& f, int row, int col, int cells, const Glyph& glyph, int ink, int paper) {
  // ASSERT_EQ leaves this helper at the first wrong pixel, so a bad cell gives one failure and the
  // calling test goes on to the next cell.
  const int x0 = (col - 1) * 8, y0 = (row - 1) * 16;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8 * cells; ++x)
      ASSERT_EQ(Pixel(f, x0 + x, y0 + y), GlyphPixel(glyph, x, y) ? ink : paper) << x << "," << y;
}

TEST(Frame, PaletteIsTheEightDigitalColours) {
  const std::uint32_t expected[] = {0x000000, 0x0000FF, 0x00FF00, 0x00FFFF,
                                    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(PaletteRgb(c), expected[c]) << c;
}

TEST(Frame, ComposesTextOverGraphics) {
  auto s = MakeScreen();
  // Colour 2 as the background tells graphics showing through apart from black, which is 0.
  GClear(s->graphics, 2);
  // From column 5 on: A in 5, B in 6, C in 7, the reverse blank in 8, then the two full-width
  // characters in 9-10 and 11-12.
  TextLocate(s->text, 3, 5);
  s->text.colour = 6;
  TextPrint(s->text, "A");
  s->text.colour = 0;
  TextPrint(s->text, "B");
  s->text.colour = 12;  // reverse video red
  TextPrint(s->text, "C ");
  s->text.colour = 7;
  TextPrint(s->text, sjis::Sjis(u8"亜→"));
  ComposeFrame(s->text, s->graphics, s->frame);

  // A blank cell shows the graphics.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(Pixel(s->frame, x, 0), 2);
  // The cell just left of the text was never printed to, so it must be all graphics.
  ExpectCell(s->frame, 3, 4, 1, *FindGlyph(' '), 0, 2);
  ExpectCell(s->frame, 3, 5, 1, *FindGlyph('A'), 6, 2);
  ExpectCell(s->frame, 3, 6, 1, *FindGlyph('B'), 0, 2);  // black glyph, graphics around it
  ExpectCell(s->frame, 3, 7, 1, *FindGlyph('C'), 0, 4);  // reverse: red cell, black glyph
  ExpectCell(s->frame, 3, 8, 1, *FindGlyph(' '), 0, 4);  // a reverse blank is a solid block
  // 889Fh and 81A8h are the Shift JIS codes of the two characters printed above, each two cells
  // wide.
  ExpectCell(s->frame, 3, 9, 2, *FindGlyph(0x889F), 7, 2);
  ExpectCell(s->frame, 3, 11, 2, *FindGlyph(0x81A8), 7, 2);
}

TEST(Frame, CursorIsAnUnderlineWhenOn) {
  auto s = MakeScreen();
  TextLocate(s->text, 2, 3);
  s->text.cursor_on = true;
  ComposeFrame(s->text, s->graphics, s->frame);
  // The position check alone would pass with pixels missing, so they are counted too. Row 2,
  // column 3 gives x 16..23 and y 30 and 31: 2 * 8 = 16 pixels.
  int lit = 0;
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x)
      if (Pixel(s->frame, x, y) != 0) {
        ++lit;
        EXPECT_TRUE(x >= 16 && x < 24 && (y == 30 || y == 31)) << x << "," << y;
      }
  EXPECT_EQ(lit, 16);
  s->text.cursor_on = false;
  // Composed into the same frame, so the old underline has to be wiped and not merely left
  // undrawn.
  ComposeFrame(s->text, s->graphics, s->frame);
  EXPECT_EQ(Pixel(s->frame, 16, 31), 0);
}

TEST(Frame, TextSnapshotShowsEachRowToColumn80) {
  auto s = MakeScreen();
  TextLocate(s->text, 1, 1);
  // Takes 4 + 2 + 1 + 2 + 2 = 11 columns, as a full-width character fills two; 69 blanks remain to
  // column 80.
  TextPrint(s->text, sjis::Sjis(u8"出力  1　ON"));
  // Six columns from 75 on end exactly in the last cell of the screen. Row 1 being found in its
  // place below shows that filling that cell does not scroll.
  TextLocate(s->text, 25, 75);
  TextPrint(s->text, sjis::Sjis(u8"ｶﾅ end"));
  const std::string snap = TextSnapshot(s->text);
  std::istringstream in(snap);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    ++rows;
    if (rows == 1) EXPECT_EQ(line, reinterpret_cast<const char*>(u8"出力  1　ON") + std::string(69, ' '));
    else if (rows == 25) EXPECT_EQ(line, std::string(74, ' ') + reinterpret_cast<const char*>(u8"ｶﾅ end"));
    else EXPECT_EQ(line, std::string(80, ' '));
  }
  EXPECT_EQ(rows, 25);
  // getline hides a missing final line end, so the last byte is checked by itself.
  EXPECT_EQ(snap.back(), '\n');
}

std::uint32_t U32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  // Without the cast, a byte from 80h up could be a negative char and set all the higher bits.
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST(Frame, PngIsExactAndDecodable) {
  auto s = MakeScreen();
  // A line along the top edge and a point in the last corner show up a picture shifted or cut at
  // either end.
  GFillBox(s->graphics, 0, 0, 639, 0, 4);
  GPSet(s->graphics, 639, 399, 7);
  TextPrint(s->text, "Hi");
  ComposeFrame(s->text, s->graphics, s->frame);
  const std::string png = PngBytes(s->frame);
  // A second call must give the same bytes.
  EXPECT_EQ(png, PngBytes(s->frame));
  ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));

  // Walk the chunks, check each CRC, gather the image data.
  std::string idat, plte;
  std::size_t at = 8;
  std::string first_type, last_type;
  // The smallest chunk takes 12 bytes: length, type and CRC of four each, with no data.
  while (at + 12 <= png.size()) {
    const std::uint32_t len = U32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, len);
    // The CRC starts at the type, four bytes into the chunk, and so covers len + 4 bytes.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), len + 4);
    EXPECT_EQ(crc, U32(png, at + 8 + len)) << type;
    if (first_type.empty()) first_type = type;
    last_type = type;
    if (type == "IHDR") {
      EXPECT_EQ(U32(data, 0), 640u);
      EXPECT_EQ(U32(data, 4), 400u);
      // The explicit length 5 keeps the zero bytes, which would otherwise end the string.
      EXPECT_EQ(data.substr(8), std::string("\x08\x03\x00\x00\x00", 5));
    }
    if (type == "PLTE") plte = data;
    if (type == "IDAT") idat += data;
    at += 12 + len;
  }
  // Ending exactly at the file's size shows that the lengths add up and nothing follows the last
  // chunk.
  EXPECT_EQ(at, png.size());
  EXPECT_EQ(first_type, "IHDR");
  EXPECT_EQ(last_type, "IEND");
  ASSERT_EQ(plte.size(), 24u);
  // Three bytes an entry, so colour 4 starts at byte 12.
  EXPECT_EQ(plte.substr(12, 3), std::string("\xFF\x00\x00", 3));  // colour 4 red

  std::string raw(400 * 641, '\0');
  // Goes in as the room available and comes back as the size unpacked: too much data fails the
  // call, too little fails the size check after it.
  uLongf raw_size = raw.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_size,
                       reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
            Z_OK);
  ASSERT_EQ(raw_size, raw.size());
  for (int y = 0; y < kScreenH; ++y) {
    // Each line begins with its filter byte, so pixel x stands at offset 1 + x.
    ASSERT_EQ(raw[static_cast<std::size_t>(y) * 641], 0) << y;
    for (int x = 0; x < kScreenW; ++x)
      ASSERT_EQ(static_cast<std::uint8_t>(raw[static_cast<std::size_t>(y) * 641 + 1 + static_cast<std::size_t>(x)]),
                Pixel(s->frame, x, y))
          << x << "," << y;
  }

  // The file holds the same bytes; an unwritable path is an error, not a crash.
  const auto dir = std::filesystem::temp_directory_path() / ("rk_frame_test_" + std::to_string(::getpid()));
  // The process id in the name keeps test runs at the same time out of each other's files.
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "shot.png").string();
  WritePng(s->frame, path);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), png);
  // The directory "missing" is never made, so opening the file fails.
  EXPECT_THROW(WritePng(s->frame, (dir / "missing" / "shot.png").string()), std::runtime_error);
  std::filesystem::remove_all(dir);
}


// The frame redone only where it changed is the frame composed whole, after
// every kind of change: graphics in one band, by each way of drawing, drawn
// again as it was, text, a scroll, the cursor moving, switched off and on.
TEST(Frame, ComposingChangedRowsGivesTheWholePicture) {
  auto s = MakeScreen();
  auto whole = std::make_unique<Frame>();
  // Kept through all the steps along with s->frame, so a row wrongly skipped in one step still
  // shows the old picture when compared.
  auto from = std::make_unique<ComposedFrom>();
  // The first entry changes nothing and tests the first call, when every row has to be composed.
  // The diagonal line crosses all 25 bands, while the point at y = 390 lies in band 390 / 16 = 24,
  // the last.
  const std::function<void(Screen&)> changes[] = {
      [](Screen&) {},
      [](Screen& x) { GFillBox(x.graphics, 100, 40, 140, 60, 3); },
      [](Screen& x) { TextLocate(x.text, 4, 10); TextPrint(x.text, sjis::Sjis(u8"出力 ABC")); },
      [](Screen& x) { x.text.cursor_on = true; TextLocate(x.text, 7, 2); },
      [](Screen& x) { TextLocate(x.text, 9, 30); },
      [](Screen& x) { x.text.cursor_on = false; },
      [](Screen& x) { GLine(x.graphics, 0, 0, 639, 399, 5); x.text.colour = 12; TextPrint(x.text, "Z"); },
      [](Screen& x) { GPSet(x.graphics, 5, 390, 2); GCircle(x.graphics, 500, 100, 30, 4); GPaint(x.graphics, 600, 20, 6, 5); },
      [](Screen& x) { GPaint(x.graphics, 600, 20, 6, 5); },  // drawn again as it was
      [](Screen& x) { TextLocate(x.text, 25, 1); for (int i = 0; i < 3; ++i) TextNewLine(x.text); },
      [](Screen& x) { GClear(x.graphics, 0); TextClearAll(x.text); },
  };
  int step = 0;
  for (const auto& change : changes) {
    change(*s);
    ComposeChangedRows(s->text, s->graphics, s->frame, *from);
    ComposeFrame(s->text, s->graphics, *whole);
    // Only the pixels are compared; `redone` differs between the two composers by design.
    ASSERT_TRUE(s->frame.index == whole->index) << "after change " << step;
    ++step;
  }
}

}  // namespace
}  // namespace platform
