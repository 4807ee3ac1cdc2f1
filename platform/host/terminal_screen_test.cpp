// The screen as terminal cells, and the bytes that draw them.
#include "platform/host/terminal_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/sjis.h"

namespace {

using platform::GraphicsPlane;
using platform::TextPlane;
using platform::terminal::AnsiColour;
using platform::terminal::BuildGrid;
using platform::terminal::DrawChanges;
using platform::terminal::TermCell;
using platform::terminal::TermGrid;
using platform::terminal::TermScreen;

constexpr int kCols = platform::kTextCols;
constexpr int kRows = platform::kTextRows;

const TermCell& CellAt(const TermGrid& g, int row, int col) {
  return g[static_cast<std::size_t>((row - 1) * kCols + (col - 1))];
}

void Put(TextPlane& t, int row, int col, int colour, const std::u8string& utf8) {
  platform::TextLocate(t, row, col);
  t.colour = colour;
  platform::TextPrint(t, sjis::Sjis(utf8));
}

void Fill(GraphicsPlane& g, int x1, int y1, int x2, int y2, int colour) { platform::GFillBox(g, x1, y1, x2, y2, colour); }

TermGrid Grid(const TextPlane& t, const GraphicsPlane& g) {
  TermGrid grid{};
  BuildGrid(t, g, grid);
  return grid;
}

// A terminal as far as the kit uses one: cursor moves, colours, reverse
// video and characters one or two columns wide. Cells hold what DrawChanges
// should have made of the grid.
struct FakeTerminal {
  std::vector<TermCell> cells = std::vector<TermCell>(kCols * kRows, TermCell{"?", -1, -1, false});
  int row = 1, col = 1, fg = -1, bg = -1;
  bool reverse = false;

  TermCell& Cell(int c) { return cells[static_cast<std::size_t>((row - 1) * kCols + c - 1)]; }

  static bool Wide(char32_t cp) { return (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF01 && cp <= 0xFF60); }

  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b') {
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t j = i + 2;
        std::vector<int> p{0};
        for (; bytes[j] == ';' || (bytes[j] >= '0' && bytes[j] <= '9'); ++j)
          if (bytes[j] == ';') p.push_back(0);
          else p.back() = p.back() * 10 + (bytes[j] - '0');
        if (bytes[j] == 'H') {
          row = p[0];
          col = p[1];
        } else {
          ASSERT_EQ(bytes[j], 'm');
          for (int v : p) {
            if (v == 7) reverse = true;
            else if (v == 27) reverse = false;
            else if (v >= 30 && v <= 37) fg = v - 30;
            else if (v >= 40 && v <= 47) bg = v - 40;
            else ADD_FAILURE() << "SGR " << v;
          }
        }
        i = j + 1;
        continue;
      }
      std::size_t n = 1;
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b >= 0xF0) n = 4;
      else if (b >= 0xE0) n = 3;
      else if (b >= 0xC0) n = 2;
      const std::string ch = bytes.substr(i, n);
      char32_t cp = n == 1 ? b : (b & (0x7F >> n));
      for (std::size_t k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      i += n;
      ASSERT_TRUE(row >= 1 && row <= kRows && col >= 1 && col <= kCols) << "at " << row << "," << col;
      const bool wide = Wide(cp);
      if (wide) {
        ASSERT_LT(col, kCols);
      }
      // Writing over either half of a wide character erases all of it.
      for (int at = col; at <= col + (wide ? 1 : 0); ++at) {
        if (Cell(at).glyph.empty() && at > 1) Cell(at - 1) = TermCell{" ", -1, -9, false};
        if (at < kCols && Cell(at + 1).glyph.empty()) Cell(at + 1) = TermCell{" ", -1, -9, false};
      }
      const bool blank = ch == " " && !reverse;
      Cell(col) = TermCell{ch, blank ? -1 : fg, bg, reverse};
      if (wide) Cell(col + 1) = TermCell{"", fg, bg, reverse};
      col += wide ? 2 : 1;
    }
  }
};

void ExpectShows(const FakeTerminal& term, const TermGrid& grid) {
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kCols; ++c) {
      const TermCell& want = CellAt(grid, r, c);
      const TermCell& got = term.cells[static_cast<std::size_t>((r - 1) * kCols + c - 1)];
      EXPECT_TRUE(got.glyph == want.glyph && got.bg == want.bg && got.reverse == want.reverse &&
                  (want.fg < 0 || got.fg == want.fg))
          << "cell " << r << "," << c << ": wants '" << want.glyph << "' " << want.fg << "/" << want.bg << " shows '"
          << got.glyph << "' " << got.fg << "/" << got.bg;
    }
}

// A screen as busy as the kit's: text in every row and colour, and a picture.
void BusyScreen(TextPlane& t, GraphicsPlane& g) {
  for (int i = 1; i <= 75; ++i) Fill(g, 320 - 3 * i, 200 - i, 320 + 3 * i, 200 + i, i % 8);
  for (int x = 0; x < 640; x += 24) Fill(g, x, 0, x + 11, 399, (x / 24) % 8);
  for (int r = 1; r <= kRows; ++r) {
    platform::TextLocate(t, r, 1);
    for (int k = 0; k < 8; ++k) {
      t.colour = (r + k) % 16;
      platform::TextPrint(t, sjis::Sjis(k % 2 ? u8"出力 1 ON " : u8"ｶｳﾝﾀ 時間"));
    }
  }
}

TEST(TerminalScreen, ColoursMapToTheAnsiNumbers) {
  // Machine: black, blue, green, cyan, red, magenta, yellow, white.
  // ANSI:    black, red, green, yellow, blue, magenta, cyan, white.
  const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(AnsiColour(c), ansi[c]) << "colour " << c;

  TextPlane t;
  GraphicsPlane g;
  Fill(g, 0, 0, 639, 399, 1);  // blue behind everything
  for (int c = 0; c < 16; ++c) Put(t, 1, 1 + c, c, u8"A");
  const TermGrid grid = Grid(t, g);
  for (int c = 0; c < 16; ++c) {
    const TermCell& cell = CellAt(grid, 1, 1 + c);
    EXPECT_EQ(cell.fg, ansi[c % 8]) << "colour " << c;
    EXPECT_EQ(cell.reverse, c >= 8) << "colour " << c;
    // Reverse video covers the graphics, as on the screen.
    EXPECT_EQ(cell.bg, c >= 8 ? 0 : 4) << "colour " << c;
  }
  TermScreen s;
  const std::string bytes = DrawChanges(s, grid);
  EXPECT_EQ(bytes.substr(0, 18), "\x1b[1;1H\x1b[27;30;44mA");  // colour 0 over blue
  EXPECT_NE(bytes.find("\x1b[7;30;40mA"), std::string::npos);   // colour 8 after 7
}

TEST(TerminalScreen, BlankCellsShowTheGraphicsAsHalfBlocks) {
  TextPlane t;
  GraphicsPlane g;
  Fill(g, 0, 0, 7, 7, 4);      // cell 1,1: red above
  Fill(g, 0, 8, 7, 15, 1);     //           blue below
  Fill(g, 8, 0, 15, 15, 6);    // cell 1,2: yellow all through
  Fill(g, 16, 0, 23, 4, 2);    // cell 1,3: 40 green pixels above, 24 magenta
  Fill(g, 16, 5, 23, 7, 5);
  Fill(g, 32, 16, 39, 31, 7);  // cell 2,5: white under text
  Fill(g, 32, 16, 39, 19, 3);  //           32 of its 128 pixels cyan
  Put(t, 2, 5, 0, u8"x");
  Put(t, 2, 6, 4, u8" ");  // a blank in any colour shows the graphics

  const TermGrid grid = Grid(t, g);
  const std::string upper = "\u2580";
  EXPECT_EQ(CellAt(grid, 1, 1), (TermCell{upper, 1, 4, false}));
  EXPECT_EQ(CellAt(grid, 1, 2), (TermCell{" ", -1, 3, false}));  // one colour: a plain blank
  EXPECT_EQ(CellAt(grid, 1, 3), (TermCell{upper, 2, 0, false}));
  EXPECT_EQ(CellAt(grid, 2, 5), (TermCell{"x", 0, 7, false}));  // black text on the white block
  EXPECT_EQ(CellAt(grid, 2, 6), (TermCell{" ", -1, 0, false}));
}

TEST(TerminalScreen, ThinLinesAndSmallLampsShowButEdgesDoNotGrow) {
  TextPlane t;
  GraphicsPlane g;
  Fill(g, 0, 0, 639, 399, 7);
  platform::GLine(g, 80, 163, 160, 163, 0);   // a road edge in the upper half of row 11
  platform::GLine(g, 300, 100, 300, 200, 0);  // one across column 38
  // A signal head: a black outline, three lamps, the middle one lit cyan.
  platform::GBox(g, 400, 200, 430, 210, 0);
  for (int i = 0; i < 3; ++i) platform::GCircle(g, 405 + 10 * i, 205, 3, 0);
  platform::GPaint(g, 415, 205, 3, 0);
  // A box whose left edge reaches one pixel into column 20.
  Fill(g, 159, 240, 480, 300, 4);

  const TermGrid grid = Grid(t, g);
  EXPECT_EQ(CellAt(grid, 11, 15), (TermCell{"\u2580", 0, 7, false}));
  EXPECT_EQ(CellAt(grid, 8, 38), (TermCell{" ", -1, 0, false}));
  EXPECT_EQ(CellAt(grid, 8, 37), (TermCell{" ", -1, 7, false}));
  int lamp = 0;
  for (int r = 12; r <= 14; ++r)
    for (int c = 50; c <= 55; ++c) lamp += CellAt(grid, r, c).fg == 6 || CellAt(grid, r, c).bg == 6;
  EXPECT_GE(lamp, 1) << "the lit lamp shows cyan";
  EXPECT_EQ(CellAt(grid, 17, 20), (TermCell{" ", -1, 7, false}));
  EXPECT_EQ(CellAt(grid, 17, 21), (TermCell{" ", -1, 1, false}));
}

TEST(TerminalScreen, WideCharactersTakeTwoColumns) {
  TextPlane t;
  GraphicsPlane g;
  Fill(g, 0, 0, 639, 399, 7);
  Put(t, 1, 1, 0, u8"出ｱ");          // full width, half-width katakana
  Put(t, 2, 1, 0, u8"┏━┓│★");        // box pieces and a symbol the terminal draws narrow
  platform::TextLocate(t, 2, 11);
  platform::TextPrint(t, "\x86\xA2\x86\xB5\x86\xA5");  // the NEC row's ─┓┃
  const TermGrid grid = Grid(t, g);
  auto glyphs = [&](int row, int from, int n) {
    std::string s;
    for (int c = from; c < from + n; ++c) s += "[" + CellAt(grid, row, c).glyph + "]";
    return s;
  };
  EXPECT_EQ(glyphs(1, 1, 3), "[出][][ｱ]");
  EXPECT_EQ(glyphs(2, 1, 10), "[┏][━][━][━][┓][ ][│][ ][★][ ]");
  EXPECT_EQ(glyphs(2, 11, 6), "[─][─][┓][ ][┃][ ]");
  EXPECT_EQ(CellAt(grid, 1, 2).bg, 7);
}

TEST(TerminalScreen, TheLastRowTellsASlowOrStandingClock) {
  EXPECT_EQ(platform::terminal::ClockStatus(0, false), "");
  EXPECT_EQ(platform::terminal::ClockStatus(3, false), " 速度 1/8 ");
  TextPlane t;
  GraphicsPlane g;
  Put(t, 25, 66, 7, u8"出力出力出力");  // a wide character under the status's left edge
  TermGrid grid = Grid(t, g);
  platform::terminal::ShowStatus(grid, " 速度 1/4 ");
  std::string row;
  for (int c = 68; c <= 80; ++c) row += "[" + CellAt(grid, 25, c).glyph + "]";
  EXPECT_EQ(row, "[力][][ ][ ][速][][度][][ ][1][/][4][ ]");
}

TEST(TerminalScreen, FullScreenIsSmallAndOnlyChangesAreSent) {
  TextPlane t;
  GraphicsPlane g;
  BusyScreen(t, g);
  TermScreen s;
  s.origin_row = 3;  // a larger terminal: the screen in its middle
  s.origin_col = 5;
  FakeTerminal term;
  const TermGrid grid = Grid(t, g);
  const std::string full = DrawChanges(s, grid);
  EXPECT_LT(full.size(), 20'000u);
  EXPECT_EQ(full.substr(0, 6), "\x1b[3;5H");
  // The fake terminal has no origin: shift its cursor moves back.
  s = TermScreen{};
  term.Feed(DrawChanges(s, grid));
  ExpectShows(term, grid);

  EXPECT_EQ(DrawChanges(s, grid), "");  // an idle screen sends nothing

  Put(t, 5, 15, 7, u8"Z");  // over an ASCII character
  const std::string one = DrawChanges(s, Grid(t, g));
  EXPECT_EQ(one.substr(0, 7), "\x1b[5;15H");
  EXPECT_EQ(one.back(), 'Z');
  EXPECT_LT(one.size(), 20u);

  // Changes in many places, over wide characters and half blocks: the
  // terminal ends up showing every cell as it should.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    for (int k = 0; k < 30; ++k) {
      const int r = 1 + static_cast<int>(rng() % kRows), c = 1 + static_cast<int>(rng() % (kCols - 1));
      const int colour = static_cast<int>(rng() % 16);
      const std::u8string texts[] = {u8"A", u8"出", u8" ", u8"━", u8"ｶ", u8"　"};
      Put(t, r, c, colour, texts[rng() % 6]);
      Fill(g, static_cast<int>(rng() % 640), static_cast<int>(rng() % 400), static_cast<int>(rng() % 640),
           static_cast<int>(rng() % 400), static_cast<int>(rng() % 8));
    }
    const TermGrid next = Grid(t, g);
    term.Feed(DrawChanges(s, next));
    ExpectShows(term, next);
    if (HasFailure()) return;
  }
}

// A grid built again through its memo, which redoes only the rows near a
// change, is the grid built afresh: a detail's colour depends on the halves
// about it, so a pixel at a row's edge changes the row next to it too.
TEST(TerminalScreen, AGridBuiltAgainFromItsMemoIsTheGridBuiltAfresh) {
  TextPlane t;
  GraphicsPlane g;
  platform::terminal::GridMemo memo;
  TermGrid kept{};
  BuildGrid(t, g, kept, memo);
  struct Change {
    const char* what;
    void (*make)(TextPlane&, GraphicsPlane&);
  };
  const Change changes[] = {
      {"a small lamp at the foot of row 8", [](TextPlane&, GraphicsPlane& gp) { Fill(gp, 404, 126, 408, 127, 4); }},
      // Row 8's lamp is now the edge of the block below it: it shows no more.
      {"a block under it at the top of row 9", [](TextPlane&, GraphicsPlane& gp) { Fill(gp, 400, 128, 415, 135, 4); }},
      {"a small lamp at the top of row 11", [](TextPlane&, GraphicsPlane& gp) { Fill(gp, 500, 160, 504, 161, 2); }},
      {"a block over it at the foot of row 10", [](TextPlane&, GraphicsPlane& gp) { Fill(gp, 496, 152, 511, 159, 2); }},
      {"the block gone again", [](TextPlane&, GraphicsPlane& gp) { Fill(gp, 496, 152, 511, 159, 0); }},
      {"a wide character over two narrow ones", [](TextPlane& tp, GraphicsPlane&) { Put(tp, 12, 30, 6, u8"出"); }},
      {"a narrow one over its left half", [](TextPlane& tp, GraphicsPlane&) { Put(tp, 12, 30, 7, u8"A"); }},
      {"a busy screen", [](TextPlane& tp, GraphicsPlane& gp) { BusyScreen(tp, gp); }},
      {"a box over the whole screen", [](TextPlane&, GraphicsPlane& gp) { Fill(gp, 0, 0, 639, 399, 1); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make(t, g);
    BuildGrid(t, g, kept, memo);
    EXPECT_TRUE(kept == Grid(t, g));
  }
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    const int x = static_cast<int>(rng() % 636), y = static_cast<int>(rng() % 396);
    Fill(g, x, y, x + static_cast<int>(rng() % 5), y + static_cast<int>(rng() % 5), static_cast<int>(rng() % 8));
    const std::u8string texts[] = {u8"A", u8"ｶ", u8"出", u8" "};
    Put(t, 1 + static_cast<int>(rng() % kRows), 1 + static_cast<int>(rng() % (kCols - 1)), static_cast<int>(rng() % 16),
        texts[rng() % 4]);
    BuildGrid(t, g, kept, memo);
    ASSERT_TRUE(kept == Grid(t, g)) << "round " << round;
  }
  // A row changed outside the memo (the clock's status drawn over the last
  // row) is built again when asked.
  kept[static_cast<std::size_t>((kRows - 1) * kCols)] = TermCell{"X", 1, 2, false};
  platform::terminal::RedoRow(memo, kRows);
  BuildGrid(t, g, kept, memo);
  EXPECT_TRUE(kept == Grid(t, g));
}

}  // namespace
