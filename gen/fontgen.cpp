// Writes the screen font as a C++ table: fontgen <unifont .hex> <out.cpp>.
//
// Single bytes: ASCII 20h..7Eh and half-width katakana A1h..DFh (U+FF61..),
// 8 x 16. Double bytes: every Shift-JIS code that has a Unicode code point,
// 16 x 16; shapes that unifont draws only 8 pixels wide are centred. The NEC
// box-drawing codes of row 86h, and the JIS box pieces of row 8, are drawn
// here from their arms, so that neighbouring cells join.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/sjis.h"

namespace {

struct Shape {
  int width = 0;  // 8 or 16
  std::uint16_t rows[16] = {};
};

std::optional<Shape> ParseBitmap(const std::string& hex) {
  Shape s;
  if (hex.size() == 32) {
    s.width = 8;
    for (int r = 0; r < 16; ++r)
      s.rows[r] = static_cast<std::uint16_t>(std::stoul(hex.substr(static_cast<std::size_t>(r) * 2, 2), nullptr, 16) << 8);
  } else if (hex.size() == 64) {
    s.width = 16;
    for (int r = 0; r < 16; ++r)
      s.rows[r] = static_cast<std::uint16_t>(std::stoul(hex.substr(static_cast<std::size_t>(r) * 4, 4), nullptr, 16));
  } else {
    return std::nullopt;
  }
  return s;
}

std::map<char32_t, Shape> ReadHex(const char* path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  std::map<char32_t, Shape> font;
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string bits = line.substr(colon + 1);
    while (!bits.empty() && (bits.back() == '\r' || bits.back() == ' ')) bits.pop_back();
    const auto shape = ParseBitmap(bits);
    if (!shape) continue;
    font[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] = *shape;
  }
  return font;
}

// Box drawing: the weight of each arm, 0 none, 1 light, 2 heavy.
struct Arms {
  int up, down, left, right;
};

// U+250C..U+254B in order (NEC 86AEh..86EDh).
constexpr Arms kBoxArms[64] = {
    {0, 1, 0, 1}, {0, 1, 0, 2}, {0, 2, 0, 1}, {0, 2, 0, 2},  // ┌┍┎┏
    {0, 1, 1, 0}, {0, 1, 2, 0}, {0, 2, 1, 0}, {0, 2, 2, 0},  // ┐┑┒┓
    {1, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 1}, {2, 0, 0, 2},  // └┕┖┗
    {1, 0, 1, 0}, {1, 0, 2, 0}, {2, 0, 1, 0}, {2, 0, 2, 0},  // ┘┙┚┛
    {1, 1, 0, 1}, {1, 1, 0, 2}, {2, 1, 0, 1}, {1, 2, 0, 1},  // ├┝┞┟
    {2, 2, 0, 1}, {2, 1, 0, 2}, {1, 2, 0, 2}, {2, 2, 0, 2},  // ┠┡┢┣
    {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 1, 1, 0}, {1, 2, 1, 0},  // ┤┥┦┧
    {2, 2, 1, 0}, {2, 1, 2, 0}, {1, 2, 2, 0}, {2, 2, 2, 0},  // ┨┩┪┫
    {0, 1, 1, 1}, {0, 1, 2, 1}, {0, 1, 1, 2}, {0, 1, 2, 2},  // ┬┭┮┯
    {0, 2, 1, 1}, {0, 2, 2, 1}, {0, 2, 1, 2}, {0, 2, 2, 2},  // ┰┱┲┳
    {1, 0, 1, 1}, {1, 0, 2, 1}, {1, 0, 1, 2}, {1, 0, 2, 2},  // ┴┵┶┷
    {2, 0, 1, 1}, {2, 0, 2, 1}, {2, 0, 1, 2}, {2, 0, 2, 2},  // ┸┹┺┻
    {1, 1, 1, 1}, {1, 1, 2, 1}, {1, 1, 1, 2}, {1, 1, 2, 2},  // ┼┽┾┿
    {2, 1, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}, {2, 1, 2, 1},  // ╀╁╂╃
    {2, 1, 1, 2}, {1, 2, 2, 1}, {1, 2, 1, 2}, {2, 1, 2, 2},  // ╄╅╆╇
    {1, 2, 2, 2}, {2, 2, 2, 1}, {2, 2, 1, 2}, {2, 2, 2, 2},  // ╈╉╊╋
};

// Light strokes lie on row/column 7, heavy ones on 7 and 8. An arm runs
// from the cell's edge to the far side of the crossing strokes.
Shape DrawBox(const Arms& a) {
  Shape s;
  s.width = 16;
  auto set = [&](int x, int y) { s.rows[y] |= static_cast<std::uint16_t>(0x8000 >> x); };
  auto last = [](int w) { return w == 2 ? 8 : 7; };
  const int horizontal_w = std::max(a.left, a.right);
  const int vertical_w = std::max(a.up, a.down);
  const int h_end = horizontal_w ? last(horizontal_w) : 8;
  const int v_end = vertical_w ? last(vertical_w) : 8;
  auto vertical = [&](int w, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = 7; x <= last(w); ++x) set(x, y);
  };
  auto horizontal = [&](int w, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
      for (int y = 7; y <= last(w); ++y) set(x, y);
  };
  if (a.up) vertical(a.up, 0, h_end);
  if (a.down) vertical(a.down, 7, 15);
  if (a.left) horizontal(a.left, 0, v_end);
  if (a.right) horizontal(a.right, 7, 15);
  return s;
}

// The arms of U+2500..U+2503 and U+250C..U+254B; the dashed lines between
// them are in no Shift-JIS row.
std::optional<Arms> BoxArms(char32_t cp) {
  switch (cp) {
    case U'\u2500': return Arms{0, 0, 1, 1};  // ─
    case U'\u2501': return Arms{0, 0, 2, 2};  // ━
    case U'\u2502': return Arms{1, 1, 0, 0};  // │
    case U'\u2503': return Arms{2, 2, 0, 0};  // ┃
    default: break;
  }
  if (cp >= 0x250C && cp <= 0x254B) return kBoxArms[cp - 0x250C];
  return std::nullopt;
}

// The NEC row 86h box pieces, by their own order.
std::optional<Arms> NecBoxArms(std::uint16_t code) {
  if (code >= 0x86A2 && code <= 0x86A5) return BoxArms(0x2500 + (code - 0x86A2));
  if (code >= 0x86AE && code <= 0x86ED) return BoxArms(0x250C + (code - 0x86AE));
  return std::nullopt;
}

Shape Centred(const Shape& narrow) {
  Shape s;
  s.width = 16;
  for (int r = 0; r < 16; ++r) s.rows[r] = static_cast<std::uint16_t>(narrow.rows[r] >> 4);
  return s;
}

std::map<std::uint16_t, Shape> BuildTable(const std::map<char32_t, Shape>& font) {
  std::map<std::uint16_t, Shape> table;
  auto find = [&](char32_t cp) -> const Shape* {
    const auto it = font.find(cp);
    return it == font.end() ? nullptr : &it->second;
  };
  for (int b = 0x20; b <= 0x7E; ++b)
    if (const Shape* s = find(static_cast<char32_t>(b)); s && s->width == 8) table[static_cast<std::uint16_t>(b)] = *s;
  for (int b = 0xA1; b <= 0xDF; ++b)
    if (const Shape* s = find(static_cast<char32_t>(0xFF61 + b - 0xA1)); s && s->width == 8)
      table[static_cast<std::uint16_t>(b)] = *s;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!sjis::IsLead(static_cast<std::uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
      if (const auto arms = NecBoxArms(code)) {
        table[code] = DrawBox(*arms);
        continue;
      }
      const char32_t cp = sjis::CodePoint(code);
      if (cp == 0xFFFD) continue;
      // unifont draws box pieces half width; centred they would not join.
      if (const auto arms = BoxArms(cp)) {
        table[code] = DrawBox(*arms);
        continue;
      }
      const Shape* s = find(cp);
      if (!s) continue;
      table[code] = s->width == 16 ? *s : Centred(*s);
    }
  }
  return table;
}

void WriteTable(const std::map<std::uint16_t, Shape>& table, const char* path) {
  std::ostringstream out;
  out << "// Generated by tools/fontgen from unifont. Do not edit.\n"
         "#include <algorithm>\n#include <iterator>\n\n#include \"platform/machine/glyphs.h\"\n\n"
         "namespace platform {\nnamespace {\n\nconstexpr std::uint16_t kCodes[] = {\n";
  char buf[32];
  int n = 0;
  for (const auto& [code, shape] : table) {
    std::snprintf(buf, sizeof buf, "0x%04X,", code);
    out << buf << (++n % 12 == 0 ? "\n" : "");
  }
  out << "\n};\n\nconstexpr Glyph kGlyphs[] = {\n";
  for (const auto& [code, shape] : table) {
    out << "{" << shape.width << ",{";
    for (int r = 0; r < 16; ++r) {
      std::snprintf(buf, sizeof buf, "0x%04X%s", shape.rows[r], r < 15 ? "," : "");
      out << buf;
    }
    out << "}},\n";
  }
  out << "};\n\nstatic_assert(std::size(kCodes) == std::size(kGlyphs));\n\n}  // namespace\n\n"
         "const Glyph* FindGlyph(std::uint16_t code) {\n"
         "  const auto* it = std::lower_bound(std::begin(kCodes), std::end(kCodes), code);\n"
         "  if (it == std::end(kCodes) || *it != code) return nullptr;\n"
         "  return &kGlyphs[it - std::begin(kCodes)];\n"
         "}\n\n}  // namespace platform\n";
  // Written through a temporary name so that a failed run leaves no half table.
  const std::string tmp = std::string(path) + ".tmp";
  {
    std::ofstream file(tmp, std::ios::binary);
    file << out.str();
    if (!file.flush()) throw std::runtime_error("cannot write " + tmp);
  }
  if (std::rename(tmp.c_str(), path) != 0) throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fontgen <unifont.hex> <out.cpp>\n";
    return 2;
  }
  try {
    const auto table = BuildTable(ReadHex(argv[1]));
    WriteTable(table, argv[2]);
    std::cout << "fontgen: " << table.size() << " glyphs\n";
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
