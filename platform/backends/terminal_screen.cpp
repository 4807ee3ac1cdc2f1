#include "platform/backends/terminal_screen.h"

#include <cstdint>

#include "common/sjis.h"

namespace platform::terminal {
namespace {

constexpr int kCellW = 8;
constexpr int kCellH = 16;
constexpr char32_t kUpperHalf = U'\u2580';  // ▀

std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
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

// The colour most pixels of the block have; the lower number on a tie.
int MainColour(const GraphicsPlane& g, int x0, int y0, int w, int h) {
  std::array<int, 8> count{};
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) ++count[g.pixels[static_cast<std::size_t>(y * kScreenW + x)] & 7];
  int best = 0;
  for (int c = 1; c < 8; ++c)
    if (count[static_cast<std::size_t>(c)] > count[static_cast<std::size_t>(best)]) best = c;
  return best;
}

// The graphics under a blank cell.
TermCell GraphicsCell(const GraphicsPlane& g, int x0, int y0) {
  const int upper = AnsiColour(MainColour(g, x0, y0, kCellW, kCellH / 2));
  const int lower = AnsiColour(MainColour(g, x0, y0 + kCellH / 2, kCellW, kCellH / 2));
  if (upper == lower) return TermCell{" ", -1, lower, false};  // looks the same, costs less
  return TermCell{Utf8(kUpperHalf), upper, lower, false};
}

// The character of a cell; 0 when it shows nothing (a blank, a control
// byte, a code without a character).
char32_t Shown(const TextCell& cell) {
  if (cell.code <= ' ' || cell.code == 0x7F) return 0;
  const char32_t cp = sjis::CodePoint(cell.code);
  return cp == 0xFFFD ? 0 : cp;
}

void ShowText(const TextPlane& t, const GraphicsPlane& g, int r, int c, TermGrid& out) {
  const TextCell& cell = t.At(r, c);
  const std::size_t i = static_cast<std::size_t>((r - 1) * kTextCols + (c - 1));
  const int x0 = (c - 1) * kCellW;
  const int y0 = (r - 1) * kCellH;
  const int colour = cell.colour & 15;
  const bool reverse = colour >= 8;
  const bool wide = cell.wide && c < kTextCols;  // the terminal cannot show half of one
  const char32_t cp = Shown(cell);
  if (cp == 0 && !reverse) {
    out[i] = GraphicsCell(g, x0, y0);
    if (wide) out[i + 1] = GraphicsCell(g, x0 + kCellW, y0);
    return;
  }
  TermCell shown;
  shown.glyph = cp == 0 || (cell.wide && !wide) ? " " : Utf8(cp);
  shown.fg = AnsiColour(colour & 7);
  // Reverse video hides the graphics, as on the screen itself.
  shown.bg = reverse ? 0 : AnsiColour(MainColour(g, x0, y0, (wide ? 2 : 1) * kCellW, kCellH));
  shown.reverse = reverse;
  out[i] = shown;
  if (!wide) return;
  TermCell second = shown;
  second.glyph = cp != 0 && TwoColumns(cp) ? "" : cp == 0 ? " " : SecondColumn(cp);
  out[i + 1] = second;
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

void BuildGrid(const TextPlane& text, const GraphicsPlane& graphics, TermGrid& out) {
  for (int r = 1; r <= kTextRows; ++r) {
    for (int c = 1; c <= kTextCols; ++c) {
      const TextCell& cell = text.At(r, c);
      if (cell.trail) {  // a right half whose character has gone: a blank
        out[static_cast<std::size_t>((r - 1) * kTextCols + (c - 1))] =
            GraphicsCell(graphics, (c - 1) * kCellW, (r - 1) * kCellH);
        continue;
      }
      ShowText(text, graphics, r, c, out);
      if (cell.wide) ++c;
    }
  }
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
