#include "platform/host/terminal_screen.h"

#include "platform/machine/clock.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/text/sjis.h"
#include "platform/text/utf8.h"
#include "platform/machine/clock.h"

namespace platform::terminal {
namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;
constexpr char32_t kUpperHalf = U'\u2580';  // ▀

std::string Utf8(char32_t cp) {
  std::string s;
  sjis::AppendUtf8(s, cp);
  return s;
}

// Terminals give East Asian wide and full-width characters two columns and
// the ambiguous ones (box drawing, Greek, ★, ○ ...) one, as wcwidth does.
bool TwoColumns(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0x303E) || (cp >= 0x3041 && cp <= 0x33FF) ||
         (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xA000 && cp <= 0xA4CF) ||
         (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
         (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6);
}

// The second column of a character that fills two cells but that the
// terminal draws in one: the line of a box piece's right arm goes on, so
// that frames stay closed; anything else is followed by a blank.
std::string SecondColumn(char32_t cp) {
  // U+2500..U+254B: 's' the piece itself, 'l' light arm, 'h' heavy arm, '.' none.
  static constexpr std::string_view kRightArm =
      "ss..ss..ss.."   // ─━│┃┄┅┆┇┈┉┊┋
      "lhlh....lhlh...."  // ┌┍┎┏ ┐┑┒┓ └┕┖┗ ┘┙┚┛
      "lhlllhhh........"  // ├┝┞┟┠┡┢┣ ┤..┫
      "llhhllhhllhhllhh"  // ┬┭┮┯┰┱┲┳ ┴┵┶┷┸┹┺┻
      "llhhllllhlhhhlhh";  // ┼┽┾┿╀╁╂╃╄╅╆╇╈╉╊╋
  static_assert(kRightArm.size() == 0x254C - 0x2500);
  if (cp >= 0x2500 && cp <= 0x254B) {
    switch (kRightArm[cp - 0x2500]) {
      case 's': return Utf8(cp);
      case 'l': return Utf8(U'\u2500');
      case 'h': return Utf8(U'\u2501');
      default: break;
    }
  }
  return " ";
}

// Colour counts of each 8 x 8 half of a cell, rows of halves from the top.
using Counts = std::array<int, 8>;
constexpr int kHalfRows = 2 * kTextRows;

// The colour most pixels have; the lower number on a tie.
int Most(const Counts& c) {
  int best = 0;
  for (int k = 1; k < 8; ++k)
    if (c[static_cast<std::size_t>(k)] > c[static_cast<std::size_t>(best)]) best = k;
  return best;
}

struct Halves {
  std::array<Counts, kHalfRows * kTextCols> n{};
  std::array<int, kHalfRows * kTextCols> most{};
  static std::size_t Index(int hr, int hc) { return static_cast<std::size_t>(hr * kTextCols + hc); }
  const Counts& At(int hr, int hc) const { return n[Index(hr, hc)]; }
  int MostAt(int hr, int hc) const { return most[Index(hr, hc)]; }
};

// Counts the colours of one row of halves (8 pixel rows).
void CountHalfRow(const GraphicsPlane& g, int hr, Halves& h) {
  Counts* row = &h.n[Halves::Index(hr, 0)];
  for (int k = 0; k < kTextCols; ++k) row[k].fill(0);
  for (int y = hr * (kCellH / 2); y < (hr + 1) * (kCellH / 2); ++y) {
    const std::uint8_t* p = &g.pixels[static_cast<std::size_t>(y * kScreenW)];
    for (int x = 0; x < kScreenW; ++x) ++row[x / kCellW][p[x] & 7];
  }
  for (int k = 0; k < kTextCols; ++k) h.most[Halves::Index(hr, k)] = Most(row[k]);
}

Counts operator+(Counts a, const Counts& b) {
  for (std::size_t k = 0; k < a.size(); ++k) a[k] += b[k];
  return a;
}

// A detail this small or smaller does not show.
constexpr int kDetailPixels = 4;

// The colour a half shows: the one most of its pixels have. Where that is
// only the background around it (the main colour of the halves about it),
// a detail drawn on the background shows instead, so that thin lines and
// small lamps do not vanish: the colour most concentrated in this half (its
// count here, squared, over its count around). A colour that a neighbouring
// half shows already is no detail but the edge of that area.
int HalfColour(const Halves& h, int hr, int hc) {
  const int most = h.MostAt(hr, hc);
  Counts around{};
  std::array<bool, 8> edge{};  // colours that neighbouring halves show
  for (int r = std::max(0, hr - 1); r <= std::min(kHalfRows - 1, hr + 1); ++r)
    for (int c = std::max(0, hc - 1); c <= std::min(kTextCols - 1, hc + 1); ++c) {
      around = around + h.At(r, c);
      if (r != hr || c != hc) edge[static_cast<std::size_t>(h.MostAt(r, c))] = true;
    }
  const int background = Most(around);
  if (most != background) return most;
  const Counts& here = h.At(hr, hc);
  int best = background;
  double best_score = 0;
  for (int k = 0; k < 8; ++k) {
    const auto n = here[static_cast<std::size_t>(k)];
    if (k == background || n < kDetailPixels || edge[static_cast<std::size_t>(k)]) continue;
    const double score = static_cast<double>(n) * n / around[static_cast<std::size_t>(k)];
    if (score > best_score) {
      best_score = score;
      best = k;
    }
  }
  return best;
}

// The graphics under a blank cell (row and column from 1).
TermCell GraphicsCell(const Halves& h, int r, int c) {
  const int upper = AnsiColour(HalfColour(h, 2 * (r - 1), c - 1));
  const int lower = AnsiColour(HalfColour(h, 2 * (r - 1) + 1, c - 1));
  if (upper == lower) return TermCell{" ", -1, lower, false};  // looks the same, costs less
  return TermCell{Utf8(kUpperHalf), upper, lower, false};
}

// The main colour under a cell holding text, `cells` wide.
int TextBackground(const Halves& h, int r, int c, int cells) {
  Counts sum{};
  for (int k = 0; k < cells; ++k) sum = sum + h.At(2 * (r - 1), c - 1 + k) + h.At(2 * (r - 1) + 1, c - 1 + k);
  return Most(sum);
}

// The character of a cell; 0 when it shows nothing (a blank, a control
// byte, a code without a character).
char32_t Shown(const TextCell& cell) {
  if (cell.code <= ' ' || cell.code == 0x7F) return 0;
  const char32_t cp = sjis::CodePoint(cell.code);
  return cp == 0xFFFD ? 0 : cp;
}

void ShowText(const TextPlane& t, const Halves& h, int r, int c, TermGrid& out) {
  const TextCell& cell = t.At(r, c);
  const std::size_t i = static_cast<std::size_t>((r - 1) * kTextCols + (c - 1));
  const int colour = cell.colour & 15;
  const bool reverse = colour >= 8;
  const bool wide = cell.wide && c < kTextCols;  // the terminal cannot show half of one
  const char32_t cp = Shown(cell);
  if (cp == 0 && !reverse) {
    out[i] = GraphicsCell(h, r, c);
    if (wide) out[i + 1] = GraphicsCell(h, r, c + 1);
    return;
  }
  TermCell shown;
  shown.glyph = cp == 0 || (cell.wide && !wide) ? " " : Utf8(cp);
  shown.fg = AnsiColour(colour & 7);
  // Reverse video hides the graphics, as on the screen itself.
  shown.bg = reverse ? 0 : AnsiColour(TextBackground(h, r, c, wide ? 2 : 1));
  shown.reverse = reverse;
  out[i] = shown;
  if (!wide) return;
  TermCell second = shown;
  second.glyph = cp != 0 && TwoColumns(cp) ? "" : cp == 0 ? " " : SecondColumn(cp);
  out[i + 1] = second;
}

// One text row of the grid, from the text and the colour counts.
void BuildRow(const TextPlane& text, const Halves& h, int r, TermGrid& out) {
  for (int c = 1; c <= kTextCols; ++c) {
    const TextCell& cell = text.At(r, c);
    if (cell.trail) {  // a right half whose character has gone: a blank
      out[static_cast<std::size_t>((r - 1) * kTextCols + (c - 1))] = GraphicsCell(h, r, c);
      continue;
    }
    ShowText(text, h, r, c, out);
    if (cell.wide) ++c;
  }
}

void Cup(std::string& out, int row, int col) {
  out += "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

void Sgr(std::string& out, TermScreen& s, const TermCell& want) {
  std::string parts;
  auto add = [&parts](const std::string& p) { parts += (parts.empty() ? "" : ";") + p; };
  const int reverse = want.reverse ? 1 : 0;
  if (s.reverse != reverse) add(want.reverse ? "7" : "27");
  if (want.fg >= 0 && s.fg != want.fg) add("3" + std::to_string(want.fg));
  if (s.bg != want.bg) add("4" + std::to_string(want.bg));
  if (parts.empty()) return;
  out += "\x1b[" + parts + 'm';
  s.reverse = reverse;
  if (want.fg >= 0) s.fg = want.fg;
  s.bg = want.bg;
}

}  // namespace

int AnsiColour(int colour) {
  // The machine's bits are 1 blue, 2 green, 4 red; ANSI's 1 red, 2 green, 4 blue.
  const int c = colour & 7;
  return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

std::string ClockStatus(int rate_shift, bool paused) {
  if (paused) return " 一時停止 Ctrl+Space ";
  if (rate_shift > 0) return " 速度 " + RateText(rate_shift) + " ";
  return {};
}

void ShowStatus(TermGrid& grid, std::string_view status) {
  // Each character with its cells: the Japanese ones take two.
  std::vector<std::pair<std::string, int>> chars;
  int width = 0;
  for (std::size_t i = 0; i < status.size();) {
    const std::size_t n = utf8::DecodeAt(status, i).length;
    chars.emplace_back(std::string(status.substr(i, n)), n >= 3 ? 2 : 1);
    width += chars.back().second;
    i += n;
  }
  int col = kTextCols - width;
  if (col < 0) return;
  // A wide character cut in half by the status would leave half a glyph.
  TermCell* row = &grid[static_cast<std::size_t>((kTextRows - 1) * kTextCols)];
  if (col > 0 && row[col].glyph.empty()) row[col - 1] = TermCell{" ", -1, 0, false};
  for (const auto& [glyph, cells] : chars) {
    row[col] = TermCell{glyph, AnsiColour(0), AnsiColour(6), false};
    if (cells == 2) row[col + 1] = TermCell{"", AnsiColour(0), AnsiColour(6), false};
    col += cells;
  }
}

struct GridMemo::From {
  TextPlane text;
  GraphicsPlane graphics;
  Halves halves;
  std::array<bool, kTextRows> redo{};
  bool known = false;
};

GridMemo::GridMemo() = default;
GridMemo::~GridMemo() = default;

void RedoRow(GridMemo& memo, int row) {
  if (memo.from) memo.from->redo[static_cast<std::size_t>(row - 1)] = true;
}

void BuildGrid(const TextPlane& text, const GraphicsPlane& graphics, TermGrid& out, GridMemo& memo) {
  static_assert(kScreenW == kTextCols * kCellW && kScreenH == kTextRows * kCellH);
  if (!memo.from) memo.from = std::make_unique<GridMemo::From>();
  GridMemo::From& f = *memo.from;
  // A half's colour depends on the halves about it: a changed row of halves
  // touches the text rows holding it and the halves above and below it.
  constexpr std::size_t kHalfRowPixels = static_cast<std::size_t>(kScreenW * kCellH / 2);
  std::array<bool, kTextRows> redo = f.redo;
  for (int hr = 0; hr < kHalfRows; ++hr) {
    const std::size_t at = static_cast<std::size_t>(hr) * kHalfRowPixels;
    if (f.known && std::memcmp(&graphics.pixels[at], &f.graphics.pixels[at], kHalfRowPixels) == 0) continue;
    std::memcpy(&f.graphics.pixels[at], &graphics.pixels[at], kHalfRowPixels);
    CountHalfRow(graphics, hr, f.halves);
    for (int near = std::max(0, hr - 1); near <= std::min(kHalfRows - 1, hr + 1); ++near)
      redo[static_cast<std::size_t>(near / 2)] = true;
  }
  for (int r = 1; r <= kTextRows; ++r) {
    const auto first = f.text.cells.begin() + (r - 1) * kTextCols;
    const auto wanted = text.cells.begin() + (r - 1) * kTextCols;
    if (!f.known || !std::equal(wanted, wanted + kTextCols, first)) {
      std::copy(wanted, wanted + kTextCols, first);
      redo[static_cast<std::size_t>(r - 1)] = true;
    }
    if (!f.known || redo[static_cast<std::size_t>(r - 1)]) BuildRow(text, f.halves, r, out);
  }
  f.redo = {};
  f.known = true;
}

void BuildGrid(const TextPlane& text, const GraphicsPlane& graphics, TermGrid& out) {
  GridMemo memo;
  BuildGrid(text, graphics, out, memo);
}

std::string DrawChanges(TermScreen& s, const TermGrid& wanted) {
  std::string out;
  for (int r = 1; r <= kTextRows; ++r) {
    for (int c = 1; c <= kTextCols; ++c) {
      const std::size_t i = static_cast<std::size_t>((r - 1) * kTextCols + (c - 1));
      const TermCell& want = wanted[i];
      if (want.glyph.empty()) continue;  // drawn with its left half
      const bool two = c < kTextCols && wanted[i + 1].glyph.empty();
      if (s.known && want == s.shown[i] && (!two || wanted[i + 1] == s.shown[i + 1])) continue;
      if (s.row != r || s.col != c) Cup(out, s.origin_row + r - 1, s.origin_col + c - 1);
      Sgr(out, s, want);
      out += want.glyph;
      s.shown[i] = want;
      if (two) s.shown[i + 1] = wanted[i + 1];
      s.row = r;
      s.col = c + (two ? 2 : 1);
      if (s.col > kTextCols) s.row = s.col = -1;  // at the edge the terminal's cursor stays put
    }
  }
  s.known = true;
  return out;
}

}  // namespace platform::terminal
